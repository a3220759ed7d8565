#pragma once
// What a reader of a PDF sees: its text as pdftotext lays it out, for comparing printed output
// line by line.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace orlena::test {

// The whole text, pages separated by form feeds.
inline QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page.
inline QStringList PdfPages(const QString &pdf)
{
    QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace orlena::test
