#pragma once
// Backups of the five databases through Firebird's own gbak, run as a program with its
// arguments (never through a shell), and their restore into new databases.
//
// A backup is one folder "orlena-backup-AAAA-MM-DD-hhmm" with one gbak file per database and
// manifest.json: when it was made, by which program version, from where, and per database the
// backup file, its SHA-256 and the rows of each table. gbak reads each database in one snapshot
// transaction and says how many rows it wrote of each table; those are the counts kept, so the
// manifest speaks of the very moment the backup holds even while desks keep working.
#include "platform/connections.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace orlena {

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct BackupEntry {
    QString database;   // "ZENTSALAO22.FDB"
    QString backupFile; // "ZENTSALAO22.fbk", inside the backup folder
    QString sha256;     // of the backup file, hex
    QMap<QString, qint64> rows; // table -> rows
};

struct BackupManifest {
    QDateTime made;
    QString programVersion;
    QString source;
    QList<BackupEntry> entries;

    QByteArray toJson() const;
    // Throws BackupError when the text is not a manifest of this program.
    static BackupManifest fromJson(const QByteArray &json);
    const BackupEntry *entry(const QString &database) const;
};

// One line of progress for the terminal.
using BackupProgress = std::function<void(const QString &line)>;

// "orlena-backup-" + the date and time: the name a backup folder gets.
QString BackupFolderName(const QDateTime &when);

// Where gbak is; throws BackupError when it is not installed.
QString GbakProgram();

struct BackupOptions {
    bool verify = false;
    QString programVersion;
};

// Backs the five databases of `target` up into a new folder inside outDir and gives its path.
// The folder takes its final name only once every file is written (and, with verify, restored
// and counted): a failure removes what was made, so no half backup ever looks like a good one.
// Throws BackupError.
QString MakeBackup(const ConnectionTarget &target, const QString &outDir, const BackupOptions &options,
                   const BackupProgress &progress);

// The rows of every table of one database, counted in one transaction.
QMap<QString, qint64> CountTableRows(const QSqlDatabase &db);

// Compares what a manifest says of one database with the rows counted; one line per difference.
QStringList CompareRowCounts(const BackupEntry &expected, const QMap<QString, qint64> &counted);

// Restores the backup folder into databases of `target` that do not exist yet (it refuses
// before anything is written when one does), then counts the rows of every table. Gives the
// differences from the manifest: empty when everything matches. Throws BackupError.
QStringList RestoreBackup(const QString &backupDir, const ConnectionTarget &target, const BackupProgress &progress);

// Removes all but the `keep` newest backup folders of outDir (folders named by
// BackupFolderName that hold a manifest); gives the folders removed. keep >= 1.
QStringList PruneBackups(const QString &outDir, int keep);

} // namespace orlena
