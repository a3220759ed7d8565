#pragma once
// The workstation's small settings files, declared once each: which line holds which value,
// what it is when the file or the line is missing, and how a bad value reads. Line N always
// means the same thing, whatever the other lines hold.
#include "platform/workstation.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orlena {

template <class Values>
class SettingsFile {
public:
    // A file of the workstation folder, or any path when `absolute` is true.
    explicit SettingsFile(const QString &fileName, bool absolute = false)
        : m_path(absolute ? fileName : WorkstationFile(fileName))
    {
    }

    // A text line, trimmed; missing or blank: `def`.
    SettingsFile &text(int line, QString Values::*field, const QString &def = QString())
    {
        return declare(
            line, [field, def](Values &v, const QString &s) { v.*field = s.isEmpty() ? def : s; },
            [field](const Values &v) { return v.*field; });
    }
    // A line exactly as written, blanks kept; missing: empty.
    SettingsFile &raw(int line, QString Values::*field)
    {
        return declare(
            line, [field](Values &v, const QString &s) { v.*field = s; }, [field](const Values &v) { return v.*field; },
            false);
    }
    // A whole number; missing or not a whole number: `def`.
    SettingsFile &integer(int line, int Values::*field, int def)
    {
        return declare(
            line,
            [field, def](Values &v, const QString &s) {
                bool ok = false;
                const int n = s.toInt(&ok);
                v.*field = ok ? n : def;
            },
            [field](const Values &v) { return QString::number(v.*field); });
    }
    // A decimal number with the decimal comma (a point is taken too); missing or not a number: `def`.
    SettingsFile &decimal(int line, double Values::*field, double def)
    {
        return declare(
            line,
            [field, def](Values &v, const QString &s) {
                bool ok = false;
                QString t = s;
                const double n = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                v.*field = ok ? n : def;
            },
            [field](const Values &v) { return QString::number(v.*field, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); });
    }

    QString path() const { return m_path; }
    bool exists() const { return LineFile::load(m_path).exists(); }

    // The values of the file; every value the file lacks, or holds in a bad form, is its default.
    Values read() const
    {
        const LineFile file = LineFile::load(m_path);
        Values v{};
        for (const Line &l : m_lines)
            l.parse(v, l.trimmed ? file.line(l.number).trimmed() : file.line(l.number));
        return v;
    }

    // Writes every declared line (a line nobody declared is left empty). The file is replaced in
    // one step. False with the system's reason in *error.
    bool write(const Values &v, QString *error = nullptr) const
    {
        int last = 0;
        for (const Line &l : m_lines)
            last = qMax(last, l.number);
        QStringList lines(last);
        for (const Line &l : m_lines)
            lines[l.number - 1] = l.format(v);
        return LineFile::write(m_path, lines, error);
    }

private:
    struct Line {
        int number;
        std::function<void(Values &, const QString &)> parse;
        std::function<QString(const Values &)> format;
        bool trimmed;
    };
    SettingsFile &declare(int line, std::function<void(Values &, const QString &)> parse,
                          std::function<QString(const Values &)> format, bool trimmed = true)
    {
        m_lines.push_back({line, std::move(parse), std::move(format), trimmed});
        return *this;
    }
    QString m_path;
    std::vector<Line> m_lines;
};

} // namespace orlena
