/*
 * Makes, restores and prunes backups of every database with Firebird's gbak. MakeBackup runs gbak
 * -b for each database into a hidden partial folder, recording each table's row count and each
 * file's SHA-256 in a self-checked manifest. It can restore that copy into a scratch folder to
 * compare the counts, then renames the folder to its final name. RestoreBackup checks the manifest
 * and every file's hash, then checks that no target database exists yet. It restores with gbak -c
 * and reports any row count that differs from the manifest. PruneBackups removes all but the
 * newest folders that carry a valid manifest.
 */
#include "data/backup.h"

#include "data/transaction.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/sql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace orlena {

namespace {

// The manifest's file name inside each backup folder, and the "tipo" value that fromJson requires
// before it trusts anything else.
const char *const ManifestName = "manifest.json";
const char *const ManifestKind = "orlena-backup";

// The database file's name with its last suffix swapped: "dados.fdb" becomes "dados.fbk".
QString BackupFileName(Db db)
{
    return QFileInfo(DatabaseFileName(db)).completeBaseName() + QStringLiteral(".fbk");
}

// The file is read through QCryptographicHash::addData in one call, and the sum is returned as
// lowercase hex, the form kept in the manifest.
QString FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("Não foi possível ler %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw BackupError(QStringLiteral("Não foi possível ler %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}

// A manifest carries the SHA-256 of its own content (keys in order, compact), so a manifest
// edited by hand is refused before a restore writes anything.
QString ContentSum(const QJsonObject &content)
{
    // toJson computes this over the root before "conferencia" is added, and fromJson takes that
    // key out before recomputing. The sum is over a compact re-serialisation, so the file's
    // indentation does not count, only its content.
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(content).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256).toHex());
}

// What one run of gbak said: the rows of each table it wrote or restored, and its error lines.
struct GbakRun {
    // Table name to the rows gbak reported for it; a table named without a count line keeps 0.
    QMap<QString, qint64> rows;
    // Error lines with their "gbak:" prefix removed, in the order gbak printed them.
    QStringList errors;
};

// Runs gbak with its arguments, the database user and password in its environment (never on
// its command line, where every user of the machine could read them), reporting each table as
// it is done. Throws BackupError when gbak fails or the process is told to end.
GbakRun RunGbak(const QStringList &arguments, const DbCredentials &credentials, const BackupProgress &progress)
{
    // gbak -v names each table before its data and then the rows it wrote or restored.
    static const QRegularExpression tableLine(QStringLiteral("^gbak:\\s*(?:writing|restoring) data for table (.+?)\\s*$"));
    // Matches the count line that follows a table line; a count with no table open is ignored.
    static const QRegularExpression rowsLine(QStringLiteral("^gbak:\\s*(\\d+) records? (?:written|restored)\\s*$"));
    static const QRegularExpression errorLine(QStringLiteral("^gbak:\\s*(?:ERROR|Exiting)"), QRegularExpression::CaseInsensitiveOption);

    QProcess gbak;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), credentials.user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), credentials.password);
    gbak.setProcessEnvironment(environment);
    // Errors and progress come through one channel, so one reader sees them in the order gbak
    // wrote them.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(GbakProgram(), arguments, QIODevice::ReadOnly);
    if (!gbak.waitForStarted())
        throw BackupError(QStringLiteral("Não foi possível executar o gbak: %1").arg(gbak.errorString()));

    GbakRun run;
    QString table;
    // Holds the part of a line not yet ended by '\n' between reads.
    QByteArray pending;
    auto readLines = [&] {
        pending += gbak.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            // A table is entered with 0 rows when named, so a table whose count never comes is
            // still listed.
            if (const QRegularExpressionMatch m = tableLine.match(line); m.hasMatch()) {
                table = m.captured(1);
                run.rows.insert(table, 0);
            } else if (const QRegularExpressionMatch r = rowsLine.match(line); r.hasMatch() && !table.isEmpty()) {
                run.rows.insert(table, r.captured(1).toLongLong());
                if (progress)
                    progress(QStringLiteral("    %1: %2 linhas").arg(table).arg(r.captured(1)));
                table.clear();
            } else if (errorLine.match(line).hasMatch() || (!run.errors.isEmpty() && line.startsWith(QLatin1String("gbak:")))) {
                run.errors << line.mid(5).trimmed();
            }
        }
    };
    // Waiting at most 200 ms per read lets the end request be checked while gbak is busy and
    // silent.
    while (gbak.state() != QProcess::NotRunning) {
        if (EndRequested()) {
            // gbak is killed and waited for, so no process is left writing when the error is
            // thrown.
            gbak.kill();
            gbak.waitForFinished();
            throw BackupError(QStringLiteral("Interrompido: o programa foi mandado encerrar."));
        }
        gbak.waitForReadyRead(200);
        readLines();
    }
    // A final newline pushes out a last line gbak did not end.
    pending += '\n';
    readLines();
    // A crash or any non-zero exit code is a failure; the message is gbak's own error lines, or
    // the exit code when there are none.
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
        QString why = run.errors.join(QLatin1Char('\n'));
        if (why.isEmpty())
            why = QStringLiteral("o gbak terminou com o código %1").arg(gbak.exitCode());
        throw BackupError(why);
    }
    return run;
}

void WriteManifest(const QString &folder, const BackupManifest &manifest)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a manifest is
    // there whole or not at all.
    QSaveFile file(QDir(folder).filePath(QString::fromLatin1(ManifestName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(manifest.toJson()) < 0 || !file.commit())
        throw BackupError(QStringLiteral("Não foi possível gravar o manifesto: %1").arg(file.errorString()));
}

BackupManifest ReadManifest(const QString &folder)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(ManifestName)));
    if (!file.exists())
        throw BackupError(QStringLiteral("%1 não tem %2: não é uma cópia de segurança do programa.")
                              .arg(QDir::toNativeSeparators(folder), QString::fromLatin1(ManifestName)));
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("Não foi possível ler %1: %2").arg(file.fileName(), file.errorString()));
    // fromJson checks the kind, the content sum, the file names and that each database is present.
    return BackupManifest::fromJson(file.readAll());
}

// The row counts of the databases of `target`, opened for this alone.
QMap<QString, QMap<QString, qint64>> CountAll(const ConnectionTarget &target)
{
    // A Connections set of its own, opened only for the count and closed before returning on
    // success.
    Connections connections(QStringLiteral("orlena-backup-count/"));
    connections.setTarget(target);
    if (auto failure = connections.open(StartOrder))
        throw BackupError(QStringLiteral("Não foi possível abrir %1:\n%2").arg(target.location(failure->db).displayName(), failure->error));
    QMap<QString, QMap<QString, qint64>> counts;
    try {
        // Keyed by database file name, the same key BackupEntry::database holds, so CompareAll can
        // pair them.
        for (Db db : AllDatabases)
            counts.insert(DatabaseFileName(db), CountTableRows(connections.db(db)));
    } catch (const DbError &e) {
        throw BackupError(QStringLiteral("Não foi possível contar as linhas:\n%1").arg(e.text()));
    }
    connections.closeAll();
    return counts;
}

// Restores every database of the manifest from `folder` into `target` with gbak -c, which never
// writes over an existing file. What was restored before a failure is removed again.
void RestoreFiles(const QString &folder, const BackupManifest &manifest, const ConnectionTarget &target,
                  const BackupProgress &progress)
{
    QList<Db> made;
    try {
        for (Db db : AllDatabases) {
            const BackupEntry *entry = manifest.entry(DatabaseFileName(db));
            const DbLocation where = target.location(db);
            if (progress)
                progress(QStringLiteral("Restaurando %1 em %2").arg(entry->backupFile, where.displayName()));
            // Entered before gbak runs, so a file left half-written by a failed gbak is removed
            // too.
            made << db;
            RunGbak({QStringLiteral("-c"), QStringLiteral("-v"), QDir(folder).filePath(entry->backupFile), where.clientName()},
                    target.credentials, progress);
        }
    } catch (...) {
        for (Db db : made) {
            const DbLocation where = target.location(db);
            // A local file is removed directly; a server database is dropped only when the probe
            // finds it there.
            if (where.isLocal())
                QFile::remove(where.path);
            else if (ProbeDatabase(where, target.credentials) == DbProbe::Exists) {
                try {
                    DropDatabaseFile(where, target.credentials);
                } catch (const DbError &) {
                    // The message of the restore that failed is the one to show.
                }
            }
        }
        // The original exception goes on, so the caller sees why the restore failed.
        throw;
    }
}

QStringList CompareAll(const BackupManifest &manifest, const QMap<QString, QMap<QString, qint64>> &counted)
{
    QStringList differences;
    for (const BackupEntry &entry : manifest.entries)
        differences << CompareRowCounts(entry, counted.value(entry.database));
    return differences;
}

} // namespace

QByteArray BackupManifest::toJson() const
{
    QJsonArray databases;
    for (const BackupEntry &e : entries) {
        QJsonObject rowsObject;
        for (auto it = e.rows.cbegin(); it != e.rows.cend(); ++it)
            rowsObject.insert(it.key(), double(it.value()));
        databases.append(QJsonObject{{QStringLiteral("banco"), e.database},
                                     {QStringLiteral("arquivo"), e.backupFile},
                                     {QStringLiteral("sha256"), e.sha256},
                                     {QStringLiteral("linhas"), rowsObject}});
    }
    QJsonObject root{{QStringLiteral("tipo"), QString::fromLatin1(ManifestKind)},
                     {QStringLiteral("data"), made.toString(Qt::ISODateWithMs)},
                     {QStringLiteral("versao"), programVersion},
                     {QStringLiteral("origem"), source},
                     {QStringLiteral("bancos"), databases}};
    // Inserted last, so the sum covers every other key of the root.
    root.insert(QStringLiteral("conferencia"), ContentSum(root));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

BackupManifest BackupManifest::fromJson(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QString broken = QStringLiteral("O manifesto da cópia está danificado ou foi alterado: %1");
    if (document.isNull())
        throw BackupError(broken.arg(parseError.errorString()));
    QJsonObject root = document.object();
    if (root.value(QStringLiteral("tipo")).toString() != QLatin1String(ManifestKind))
        throw BackupError(broken.arg(QStringLiteral("não é um manifesto de cópia do programa")));
    // take removes the key, so the recomputed sum covers exactly the keys toJson summed.
    const QString sum = root.take(QStringLiteral("conferencia")).toString();
    if (sum != ContentSum(root))
        throw BackupError(broken.arg(QStringLiteral("o conteúdo não confere com a sua soma de verificação")));
    BackupManifest manifest;
    manifest.made = QDateTime::fromString(root.value(QStringLiteral("data")).toString(), Qt::ISODateWithMs);
    manifest.programVersion = root.value(QStringLiteral("versao")).toString();
    manifest.source = root.value(QStringLiteral("origem")).toString();
    for (const QJsonValue &value : root.value(QStringLiteral("bancos")).toArray()) {
        const QJsonObject o = value.toObject();
        BackupEntry e;
        e.database = o.value(QStringLiteral("banco")).toString();
        e.backupFile = o.value(QStringLiteral("arquivo")).toString();
        e.sha256 = o.value(QStringLiteral("sha256")).toString();
        const QJsonObject rowsObject = o.value(QStringLiteral("linhas")).toObject();
        for (auto it = rowsObject.constBegin(); it != rowsObject.constEnd(); ++it) {
            // A count that is not a number, or is negative, is refused rather than read as 0.
            if (!it.value().isDouble() || it.value().toDouble() < 0)
                throw BackupError(broken.arg(QStringLiteral("linhas de %1 não são um número").arg(it.key())));
            e.rows.insert(it.key(), qint64(it.value().toDouble()));
        }
        // A file name with a folder in it could point the restore anywhere on the disk.
        if (e.backupFile.isEmpty() || e.backupFile != QFileInfo(e.backupFile).fileName())
            throw BackupError(broken.arg(QStringLiteral("nome de arquivo inválido para %1").arg(e.database)));
        manifest.entries << e;
    }
    if (!manifest.made.isValid())
        throw BackupError(broken.arg(QStringLiteral("sem a data da cópia")));
    // Every database the program uses must have an entry; a manifest missing one is refused.
    for (Db db : AllDatabases) {
        if (!manifest.entry(DatabaseFileName(db)))
            throw BackupError(broken.arg(QStringLiteral("%1 não está nele").arg(DatabaseFileName(db))));
    }
    return manifest;
}

// Linear search that returns the first match. The pointer points into `entries` and is valid only
// while the manifest lives unchanged.
const BackupEntry *BackupManifest::entry(const QString &database) const
{
    for (const BackupEntry &e : entries) {
        if (e.database == database)
            return &e;
    }
    return nullptr;
}

QString BackupFolderName(const QDateTime &when)
{
    // Minutes are the finest unit, so two backups in one minute would share a name; MakeBackup
    // then adds "-2", "-3" and so on, and PruneBackups' pattern accepts that suffix.
    return QStringLiteral("orlena-backup-") + when.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
}

QString GbakProgram()
{
    // Looked up on the executable search path.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (program.isEmpty())
        throw BackupError(QStringLiteral("O gbak do Firebird não está instalado (pacote firebird3.0-utils)."));
    return program;
}

QMap<QString, qint64> CountTableRows(const QSqlDatabase &db)
{
    // One transaction, so the counts of all tables speak of one moment.
    UnitOfWork unit(db);
    QMap<QString, qint64> counts;
    QStringList tables;
    {
        // User tables only: system relations and views are left out. Names are trimmed because the
        // system table pads them.
        SqlRows rows = RunSql(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
                                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
        while (rows.next())
            tables << rows.text("NAME");
    }
    for (const QString &table : std::as_const(tables)) {
        QString quoted = table;
        // Doubling any quote inside the name keeps it one quoted identifier.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const std::optional<QVariant> n = SqlValue(db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(quoted));
        // A count that comes back empty is taken as 0.
        counts.insert(table, n ? n->toLongLong() : 0);
    }
    unit.commit();
    return counts;
}

// Checks both directions. With T at 5 in the manifest and 4 counted, the line is "T tem 4 linhas,
// a cópia diz 5". A table on only one side gets its own line.
QStringList CompareRowCounts(const BackupEntry &expected, const QMap<QString, qint64> &counted)
{
    QStringList differences;
    for (auto it = expected.rows.cbegin(); it != expected.rows.cend(); ++it) {
        if (!counted.contains(it.key()))
            differences << QStringLiteral("%1: a tabela %2 não está no banco restaurado").arg(expected.database, it.key());
        else if (counted.value(it.key()) != it.value())
            differences << QStringLiteral("%1: %2 tem %3 linhas, a cópia diz %4")
                               .arg(expected.database, it.key())
                               .arg(counted.value(it.key()))
                               .arg(it.value());
    }
    for (auto it = counted.cbegin(); it != counted.cend(); ++it) {
        if (!expected.rows.contains(it.key()))
            differences << QStringLiteral("%1: a tabela %2 não está no manifesto da cópia").arg(expected.database, it.key());
    }
    return differences;
}

QString MakeBackup(const ConnectionTarget &target, const QString &outDir, const BackupOptions &options,
                   const BackupProgress &progress)
{
    const QFileInfo out(outDir);
    if (!out.exists())
        throw BackupError(QStringLiteral("A pasta de destino não existe: %1").arg(QDir::toNativeSeparators(outDir)));
    if (!out.isDir())
        throw BackupError(QStringLiteral("O destino não é uma pasta: %1").arg(QDir::toNativeSeparators(outDir)));
    // Local files are checked up front; for a server, gbak reports a missing database itself.
    if (!target.usesServer()) {
        Connections probe;
        probe.setTarget(target);
        const QStringList missing = probe.missingLocalFiles();
        if (!missing.isEmpty())
            throw BackupError(QStringLiteral("Bancos de dados não encontrados:\n  ") + missing.join(QStringLiteral("\n  ")));
    }

    // One moment names the folder and dates the manifest.
    const QDateTime made = QDateTime::currentDateTime();
    const QDir outFolder(out.absoluteFilePath());
    QString name = BackupFolderName(made);
    // For example, when the name exists already, the name with "-2" is tried, then "-3", until a
    // free one is found.
    for (int n = 2; outFolder.exists(name); ++n)
        name = BackupFolderName(made) + QStringLiteral("-%1").arg(n);
    // Written under a name no reader takes for a backup, and renamed once complete.
    const QString partial = outFolder.filePath(QLatin1Char('.') + name + QStringLiteral(".parcial"));
    // Clears what a failed earlier run with the same name may have left.
    QDir(partial).removeRecursively();
    if (!outFolder.mkdir(QFileInfo(partial).fileName()))
        throw BackupError(QStringLiteral("Não foi possível criar uma pasta em %1 (sem permissão de escrita?).")
                              .arg(QDir::toNativeSeparators(outFolder.path())));
    try {
        BackupManifest manifest;
        manifest.made = made;
        manifest.programVersion = options.programVersion;
        // The manifest names where the copy came from by the main database's display name.
        manifest.source = target.location(Db::Main).displayName();
        for (Db db : AllDatabases) {
            const DbLocation where = target.location(db);
            if (progress)
                progress(QStringLiteral("Copiando %1").arg(where.displayName()));
            BackupEntry entry;
            entry.database = DatabaseFileName(db);
            entry.backupFile = BackupFileName(db);
            const QString file = QDir(partial).filePath(entry.backupFile);
            // -g: a backup leaves the garbage collection to the server's own time, so it reads the
            // databases without writing to them while the desks work.
            entry.rows = RunGbak({QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-g"), where.clientName(), file},
                                 target.credentials, progress)
                             .rows;
            // Hashed after gbak has finished writing the file.
            entry.sha256 = FileSha256(file);
            manifest.entries << entry;
        }
        // Written before verification, so the folder holds its manifest whatever the verification
        // finds.
        WriteManifest(partial, manifest);

        if (options.verify) {
            if (progress)
                progress(QStringLiteral("Verificando: restaurando a cópia numa pasta temporária"));
            // The scratch folder sits in the output folder with a dot name that pruning ignores.
            // QTemporaryDir removes it when it goes out of scope, on success or on throw.
            QTemporaryDir scratch(outFolder.filePath(QStringLiteral(".orlena-verifica-XXXXXX")));
            if (!scratch.isValid())
                throw BackupError(QStringLiteral("Não foi possível criar a pasta temporária da verificação: %1").arg(scratch.errorString()));
            ConnectionTarget restored;
            restored.localFolder = scratch.path();
            restored.credentials = target.credentials;
            // Restores the new copy, not the live databases, so verification compares what gbak
            // wrote with what a restore gives back.
            RestoreFiles(partial, manifest, restored, progress);
            const QStringList differences = CompareAll(manifest, CountAll(restored));
            if (!differences.isEmpty())
                throw BackupError(QStringLiteral("A cópia restaurada não confere com o que foi copiado:\n  ")
                                  + differences.join(QStringLiteral("\n  ")));
            if (progress)
                progress(QStringLiteral("Verificada: a cópia restaurada tem as mesmas linhas em todas as tabelas."));
        }

        const QString final = outFolder.filePath(name);
        // Only a complete, and if asked verified, copy gets a name readers take for a backup.
        if (!QDir().rename(partial, final))
            throw BackupError(QStringLiteral("Não foi possível dar o nome final à cópia: %1").arg(QDir::toNativeSeparators(final)));
        return final;
    } catch (...) {
        // The partial folder is removed on any failure; then the exception goes on.
        QDir(partial).removeRecursively();
        throw;
    }
}

QStringList RestoreBackup(const QString &backupDir, const ConnectionTarget &target, const BackupProgress &progress)
{
    const BackupManifest manifest = ReadManifest(backupDir);
    // Every file is checked against its hash before anything is written.
    for (const BackupEntry &entry : manifest.entries) {
        const QString file = QDir(backupDir).filePath(entry.backupFile);
        if (!QFileInfo::exists(file))
            throw BackupError(QStringLiteral("Falta o arquivo %1 na cópia.").arg(QDir::toNativeSeparators(file)));
        if (FileSha256(file) != entry.sha256)
            throw BackupError(QStringLiteral("O arquivo %1 não é o que a cópia gravou (o conteúdo mudou).").arg(QDir::toNativeSeparators(file)));
    }

    // Every target checked before the first is written: a restore never starts over databases
    // that are there.
    if (!target.usesServer() && !QDir().mkpath(target.localFolder))
        throw BackupError(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(target.localFolder)));
    for (Db db : AllDatabases) {
        const DbLocation where = target.location(db);
        QString why;
        // A local target is checked by file existence; a server target is probed, and `why` gets
        // the reason when it cannot be reached.
        const DbProbe probe = where.isLocal() ? (QFileInfo::exists(where.path) ? DbProbe::Exists : DbProbe::Missing)
                                              : ProbeDatabase(where, target.credentials, &why);
        if (probe == DbProbe::Exists)
            throw BackupError(QStringLiteral("%1 já existe: a restauração só grava bancos novos. Escolha outra pasta.")
                                  .arg(where.displayName()));
        // A target that cannot be queried stops the restore too, since it might already hold a
        // database.
        if (probe == DbProbe::Unreachable)
            throw BackupError(QStringLiteral("Não foi possível consultar %1:\n%2").arg(where.displayName(), why));
    }
    RestoreFiles(backupDir, manifest, target, progress);
    // Counts the restored databases and returns the differences; an empty list means every table
    // matched. The restored databases stay even when differences are returned.
    return CompareAll(manifest, CountAll(target));
}

QStringList PruneBackups(const QString &outDir, int keep)
{
    static const QRegularExpression backupName(QStringLiteral("^orlena-backup-\\d{4}-\\d{2}-\\d{2}-\\d{4}(-\\d+)?$"));
    struct Found {
        QString path;
        QDateTime made;
    };
    QList<Found> found;
    const QDir folder(outDir);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!backupName.match(name).hasMatch())
            continue;
        try {
            // ReadManifest checks the whole manifest, sum included; a folder that fails is
            // skipped, not removed.
            found << Found{folder.filePath(name), ReadManifest(folder.filePath(name)).made};
        } catch (const BackupError &) {
            // Not recognisably one of ours: it is not ours to remove.
        }
    }
    // Newest first by the manifest's date; equal dates fall back to the path, in descending order,
    // so the order is the same on every run.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.made != b.made ? a.made > b.made : a.path > b.path;
    });
    QStringList removed;
    // The first `keep` are kept; with as many folders as `keep`, or fewer, nothing is removed.
    for (qsizetype i = keep; i < found.size(); ++i) {
        // Only folders removed successfully are listed in the result.
        if (QDir(found.at(i).path).removeRecursively())
            removed << found.at(i).path;
    }
    return removed;
}

} // namespace orlena
