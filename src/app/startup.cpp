/*
 * Prepares the workstation and the database connections before anyone logs in. TakeWorkstation
 * makes sure of the folder and then takes the instance lock, turning the lock's three results into
 * a WorkstationCheck. ConnectAtStart opens the databases in StartOrder and falls back to local
 * files when the server fails and the operator agrees. It ends the start without the main database
 * or when a database keeps text without a character set, and otherwise runs the structure upgrade
 * on the main and agenda databases. A DbError raised by the check or the upgrade is caught here
 * and turned into EndProgram.
 */
#include "app/startup.h"

#include "data/dbcheck.h"
#include "data/upgrade.h"
#include "platform/catalog.h"
#include "platform/dberror.h"
#include "platform/serveraddress.h"
#include "platform/workstation.h"

#include <QDir>
#include <QFileInfo>

namespace orlena {

WorkstationCheck TakeWorkstation(InstanceLock &lock, QString *problem)
{
    // The folder is ensured before the lock, since the lock's file is in it; `problem` is passed
    // on to be filled on failure.
    if (!EnsureWorkstationFolder(problem))
        return WorkstationCheck::Unusable;
    switch (lock.tryLock()) {
    case InstanceLock::Result::Taken:
        return WorkstationCheck::Ready;
    case InstanceLock::Result::HeldElsewhere:
        return WorkstationCheck::AnotherCopyRuns;
    // Only Failed falls through: the message gives the folder of the lock file in native
    // separators and the lock's own error text.
    case InstanceLock::Result::Failed:
        break;
    }
    *problem = QStringLiteral("Não foi possível usar a pasta da estação %1:\r\n%2")
                   .arg(QDir::toNativeSeparators(QFileInfo(lock.path()).absolutePath()), lock.errorString());
    return WorkstationCheck::Unusable;
}

namespace {
// The command that converts this workstation's databases, as the technician types it.
QString convertCommand(const ConnectionTarget &t)
{
    // A server target gives the trimmed address and the folder as stored; a local target gives its
    // folder with native separators.
    if (t.usesServer())
        return QStringLiteral("orlena-admin convert --server %1 --server-folder %2").arg(t.serverAddress.trimmed(), t.serverFolder);
    return QStringLiteral("orlena-admin convert --folder %1").arg(QDir::toNativeSeparators(t.localFolder));
}

// Databases whose text carries no character set: reading them would turn every accented letter
// into "?" and storing would mix encodings in one column, so the program does not start on them.
QString rawTextProblem(Connections &connections)
{
    QStringList names;
    // Only open databases are checked, and each one with a raw-text column adds its name, so the
    // operator sees every database to convert at once.
    for (Db d : StartOrder) {
        if (!connections.isOpen(d))
            continue;
        if (!RawTextColumns(CatalogOf(connections.db(d))).isEmpty())
            names << connections.target().location(d).displayName();
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("Estes bancos de dados guardam o texto sem conjunto de caracteres (NONE), e as letras "
                          "acentuadas se perderiam:\r\n%1\r\n\r\nFeche o programa em todas as estações e converta-os "
                          "uma vez com o comando\r\n%2")
        .arg(names.join(QStringLiteral("\r\n")), convertCommand(connections.target()));
}

QString missingFilesText(const QStringList &missing)
{
    return QStringLiteral("Banco de dados não encontrado:\r\n") + missing.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\nPara criar os bancos de dados use o comando\r\norlena-admin init");
}
} // namespace

StartOutcome ConnectAtStart(Connections &connections, const ConnectionTarget &target, const StartHooks &hooks)
{
    // Local files are checked before any open, so a missing file ends the start with the init hint
    // instead of a database error.
    connections.setTarget(target);
    if (!target.usesServer()) {
        const QStringList missing = connections.missingLocalFiles();
        if (!missing.isEmpty()) {
            hooks.notify(missingFilesText(missing));
            return StartOutcome::EndProgram;
        }
    }
    // A failed open on a local target falls through to the main-database check below.
    if (auto failure = connections.open(StartOrder)) {
        if (target.usesServer()) {
            if (!hooks.askUseLocalFiles(target.serverAddress))
                return StartOutcome::EndProgram;
            // The same connections are pointed at the local files, which are checked again because
            // the local copy may be missing. A failure in the local retry is shown, but the start
            // goes on with what opened.
            connections.setTarget(target.asLocal());
            const QStringList missing = connections.missingLocalFiles();
            if (!missing.isEmpty()) {
                hooks.notify(missingFilesText(missing));
                return StartOutcome::EndProgram;
            }
            if (auto local = connections.open(LocalRetryOrder))
                hooks.showError(local->error);
        }
        // With local files the start goes on with what did open; the upgrade below reports a
        // main database that could not be opened.
    }
    // Whichever way led here, the main database must be open: for example, server failed, operator
    // chose local files, agenda failed but main opened, and the start goes on; had main failed, it
    // ends here.
    if (!connections.isOpen(Db::Main)) {
        hooks.showError(QStringLiteral("Não foi possível abrir o banco de dados principal %1.")
                            .arg(connections.target().location(Db::Main).displayName()));
        return StartOutcome::EndProgram;
    }
    try {
        // Runs before the upgrade, so the program ends before any structure change is written to a
        // database it will refuse.
        const QString rawText = rawTextProblem(connections);
        if (!rawText.isEmpty()) {
            hooks.notify(rawText);
            return StartOutcome::EndProgram;
        }
        UpgradeResult all;
        // Only the main and agenda databases are upgraded, each only when open.
        for (Db d : {Db::Main, Db::Agenda}) {
            if (!connections.isOpen(d))
                continue;
            const UpgradeResult upgrade = RunStructureUpgrade(connections.db(d), d);
            // The catalog read for the check above is still true unless the upgrade added something.
            if (!upgrade.added.isEmpty())
                ForgetCatalog(connections.db(d));
            // Results are gathered so repeated codes from both databases come in one message, and
            // that message is only a notice: the start still ends Ready.
            all << upgrade;
        }
        const QString repeated = RepeatedCodesText(all);
        if (!repeated.isEmpty())
            hooks.notify(repeated);
    } catch (const DbError &e) {
        hooks.showError(e.text());
        return StartOutcome::EndProgram;
    }
    return StartOutcome::Ready;
}

} // namespace orlena
