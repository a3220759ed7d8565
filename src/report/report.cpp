/*
 * Builds page reports as plain data. Report holds the layouts and lines, and the helpers here add
 * layouts and return finished lines for callers to put in the page header or body. The index
 * returned by addLayout is what a Line's layout field refers to.
 */
#include "report/report.h"

#include "common/dates.h"

#include <QDateTime>

namespace orlena::report {

Report::Report()
{
    // The renderer reads a slot width of 0 as reaching the right margin, so layout 0 is the
    // full-width text that Report::text uses.
    layouts.push_back({Slot{0, 0, Qt::AlignLeft}}); // full width; the renderer stretches it
}

int Report::addLayout(Layout layout)
{
    layouts.push_back(std::move(layout));
    // Indexes start at 1, since the constructor already made layout 0.
    return int(layouts.size() - 1);
}

Line Report::text(const QString &t, bool bold, double scale)
{
    Line l;
    l.layout = 0;
    l.texts = {t};
    l.bold = bold;
    l.scale = scale;
    return l;
}

double Report::usableWidth() const
{
    // Letter portrait gives 215.9 − 2 × 10 = 195.9 mm; A4 landscape gives 297 − 20 = 277 mm.
    const double page = landscape ? (paper == Paper::A4 ? 297.0 : 279.4) : (paper == Paper::A4 ? 210.0 : 215.9);
    return page - 2 * PageMarginMm;
}

QList<QStringList> Report::detailTexts() const
{
    QList<QStringList> out;
    // Only group details are walked; headers, footers, the summary and rule lines are left out.
    for (const Group &g : groups)
        for (const Block &b : g.details)
            for (const Line &l : b.lines)
                if (!l.rule)
                    out << l.texts;
    return out;
}

QList<Line> ShortHeader(Report &report, const QString &title, const CompanyValues &company)
{
    // Four slots, at 0, 20, 150 and 164 mm, hold a label, the company name, a label and the date.
    const int head = report.addLayout({Slot{0, 20}, Slot{20, 120}, Slot{150, 14}, Slot{164, 26}});
    return {Report::text(title, true, 1.4),
            Line::of(head, {QStringLiteral("EMPRESA"), company.CompanyName, QStringLiteral("DATA"), ReportDate()}),
            Line::ruled()};
}

QList<Line> CompanyBlock(Report &report, const CompanyValues &company)
{
    const int layout = report.addLayout({Slot{0, 22, Qt::AlignLeft}, Slot{22, 120, Qt::AlignLeft}});
    const auto line = [layout](const char *label, const QString &value) {
        Line l;
        l.layout = layout;
        l.texts = {QString::fromUtf8(label), value};
        return l;
    };
    return {line("EMPRESA", company.CompanyName), line("ENDEREÇO", company.CompanyAddress),
            line("CIDADE", company.CompanyCity), line("ESTADO", company.CompanyState), line("CNPJ", company.CompanyCnpj)};
}

QString ReportDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    return ShortDateText(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString ReportDate()
{
    return ShortDateText(QDate::currentDate());
}

} // namespace orlena::report
