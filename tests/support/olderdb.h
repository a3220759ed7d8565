#pragma once
// Databases as an older installation left them, built by hand from the table definitions: in
// the character set of the time, maybe with wider columns or file names in capitals, without
// the columns this program adds, with plain passwords and accented names.
#include "platform/connections.h"

#include <QMap>
#include <QTemporaryDir>

namespace orlena::test {

struct OlderStyle {
    QString charset = QStringLiteral("WIN1252"); // the databases' default, taken by every text column
    QMap<QString, int> widths;                   // "TABLE.COLUMN" -> a width other than the definition's
    bool upperCaseFileNames = false;             // AGENDA22.FDB, as copied from Windows
};

// What the older company row and users hold.
inline const QString OlderCompany = QStringLiteral("SALÃO BELEZA & CIA");
inline const QString OlderAddress = QStringLiteral("AV. SÃO JOÃO, 100");
inline const QString OlderCity = QStringLiteral("SÃO PAULO");
inline const QString AccentedUser = QStringLiteral("JOSÉ");
inline const QString AccentedPassword = QStringLiteral("AÇAÍ1");
inline const QString PlainUser = QStringLiteral("ADMIN");
inline const QString PlainPassword = QStringLiteral("ADMIN1");

class OlderDatabases {
public:
    explicit OlderDatabases(const OlderStyle &style = OlderStyle());

    QString folder() const { return m_dir.path(); }
    ConnectionTarget target() const;
    // The file of a database as it is named on disk.
    QString file(Db db) const;

    // The bytes a text column holds, as stored, read through a connection of its own.
    QByteArray storedBytes(Db db, const QString &table, const QString &column, const QString &where = QString()) const;
    // Runs one statement through a connection of its own.
    void run(Db db, const QString &sql) const;

private:
    QTemporaryDir m_dir;
    OlderStyle m_style;
};

} // namespace orlena::test
