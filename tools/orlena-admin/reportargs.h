#pragma once
// The options of `orlena-admin report`, the choices a report's screen offers, read once here so
// that every report takes them the same way.
#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <optional>

namespace orlena::admin {

class ReportArgs {
public:
    // Adds every report option to the parser.
    explicit ReportArgs(QCommandLineParser &parser);
    static QString help();

    bool isSet(const char *option) const;
    QString value(const char *option) const;
    // A whole number, or `fallback` when the option is missing; std::nullopt when it is there but
    // is no whole number (the caller says so).
    std::optional<int> number(const char *option, int fallback) const;
    // A date typed dd/mm/yy; std::nullopt when missing or not a date.
    std::optional<QDate> date(const char *option) const;

private:
    QCommandLineParser &m_parser;
};

} // namespace orlena::admin
