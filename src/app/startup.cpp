#include "app/startup.h"

#include "data/upgrade.h"
#include "platform/dberror.h"
#include "platform/serveraddress.h"
#include "platform/workstation.h"

#include <QDir>
#include <QFileInfo>

namespace orlena {

WorkstationCheck TakeWorkstation(InstanceLock &lock, QString *problem)
{
    if (!EnsureWorkstationFolder(problem))
        return WorkstationCheck::Unusable;
    switch (lock.tryLock()) {
    case InstanceLock::Result::Taken:
        return WorkstationCheck::Ready;
    case InstanceLock::Result::HeldElsewhere:
        return WorkstationCheck::AnotherCopyRuns;
    case InstanceLock::Result::Failed:
        break;
    }
    *problem = QStringLiteral("Não foi possível usar a pasta da estação %1:\r\n%2")
                   .arg(QDir::toNativeSeparators(QFileInfo(lock.path()).absolutePath()), lock.errorString());
    return WorkstationCheck::Unusable;
}

ConnectionTarget WorkstationTarget()
{
    const DatabaseSettings settings = DatabaseSettings::load();
    ConnectionTarget t;
    t.serverAddress = ChooseServerAddress();
    t.localFolder = WorkstationFolder();
    t.serverFolder = settings.serverFolder;
    t.credentials = settings.credentials;
    return t;
}

namespace {
QString missingFilesText(const QStringList &missing)
{
    return QStringLiteral("Banco de dados não encontrado:\r\n") + missing.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\nPara criar os bancos de dados use o comando\r\norlena-admin init");
}
} // namespace

StartOutcome ConnectAtStart(Connections &connections, const ConnectionTarget &target, const StartHooks &hooks)
{
    connections.setTarget(target);
    if (!target.usesServer()) {
        const QStringList missing = connections.missingLocalFiles();
        if (!missing.isEmpty()) {
            hooks.notify(missingFilesText(missing));
            return StartOutcome::EndProgram;
        }
    }
    if (auto failure = connections.open(StartOrder)) {
        if (target.usesServer()) {
            if (!hooks.askUseLocalFiles(target.serverAddress))
                return StartOutcome::EndProgram;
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
    if (!connections.isOpen(Db::Main)) {
        hooks.showError(QStringLiteral("Não foi possível abrir o banco de dados principal %1.")
                            .arg(connections.target().location(Db::Main).displayName()));
        return StartOutcome::EndProgram;
    }
    try {
        RunStructureUpgrade(connections.db(Db::Main));
    } catch (const DbError &e) {
        hooks.showError(e.text());
        return StartOutcome::EndProgram;
    }
    return StartOutcome::Ready;
}

} // namespace orlena
