/*
 * Locates the workstation folder for each platform and reads and writes the positional line files
 * kept in it. load decodes a whole file into a list of lines, tolerating either encoding and any
 * line ending. line() indexes that list from 1 and falls back to a default. write rebuilds the
 * file from a list and replaces it in one step, so a reader sees either the old file or the new
 * one.
 */
#include "platform/workstation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <filesystem>
#include <system_error>

namespace orlena {

QString WorkstationFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/zentaro/salao");
#else
    const QString home = qEnvironmentVariable("ZENTARO_HOME");
    // An environment variable that is set but holds only blanks counts as unset.
    if (!home.trimmed().isEmpty())
        return QDir::cleanPath(home);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share/zentaro/salao"));
#endif
}

QString ZentaroRoot()
{
    QDir dir(WorkstationFolder());
    dir.cdUp();
    // Cleaned, so the result carries no trailing separator or "..".
    return QDir::cleanPath(dir.absolutePath());
}

QString WorkstationFile(const QString &name)
{
    return WorkstationFolder() + QLatin1Char('/') + name;
}

bool EnsureWorkstationFolder(QString *error)
{
    const QString folder = WorkstationFolder();
    std::error_code ec;
    // The error_code overload reports failure in ec instead of throwing. Missing parent folders
    // are created too.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), ec);
    // isDir also catches the case where no error was reported but the path is not a folder; that
    // case gets the fixed reason below.
    if (!ec && QFileInfo(folder).isDir())
        return true;
    if (error) {
        const QString reason = ec ? QString::fromLocal8Bit(ec.message()) : QStringLiteral("não é uma pasta");
        *error = QStringLiteral("A pasta da estação %1 não existe e não pôde ser criada:\r\n%2")
                     .arg(QDir::toNativeSeparators(folder), reason);
    }
    return false;
}

LineFile LineFile::load(const QString &path)
{
    LineFile file;
    QFile f(path);
    // A missing or unreadable file gives exists() false and no lines, so every line() falls back
    // to its default.
    if (!f.open(QIODevice::ReadOnly))
        return file;
    const QByteArray bytes = f.readAll();
    file.m_exists = true;
    // Files written on older workstations are in the Windows code page; a text that is not
    // valid UTF-8 is read as Latin-1 so that accented letters survive.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CR LF must become LF before lone CRs are converted; otherwise each CR LF would turn into two
    // breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // For example, "a\r\nb\r\n" becomes "a\nb\n", which splits into "a", "b" and "" before the
    // trailing empty line is dropped.
    file.m_lines = text.split(QLatin1Char('\n'));
    // A final line break does not start another line.
    if (!file.m_lines.isEmpty() && file.m_lines.last().isEmpty())
        file.m_lines.removeLast();
    return file;
}

QString LineFile::line(int n, const QString &def) const
{
    if (n < 1 || n > m_lines.size())
        return def;
    return m_lines.at(n - 1);
}

bool LineFile::write(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QByteArray bytes;
    // Every line, the last included, ends in CR LF; load drops the resulting final empty line, so
    // a write then load gives back the same line count.
    for (const QString &l : lines)
        bytes += l.toUtf8() + "\r\n";
    f.write(bytes);
    // Until commit, the original file is untouched. commit also reports a failure of the earlier
    // write.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace orlena
