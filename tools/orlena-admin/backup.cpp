// orlena-admin backup and restore: Firebird's own backups of the five databases, and their
// restore into new databases, each checked against the rows the backup holds.
#include "admin.h"
#include "data/backup.h"

#include <QDir>

namespace orlena::admin {

namespace {

// Help for backup; %1 receives TargetHelp's lines about which databases are copied.
const char *const BackupHelp =
    "Uso: orlena-admin backup --to PASTA [--verify] [--keep N] [opções]\n"
    "\n"
    "Faz uma cópia de segurança dos cinco bancos de dados com o gbak do Firebird, numa pasta nova\n"
    "orlena-backup-AAAA-MM-DD-hhmm dentro de PASTA, com um manifesto (data, bancos, linhas de cada\n"
    "tabela, versão do programa). Cada banco é copiado como estava num mesmo instante; no servidor\n"
    "as estações podem continuar trabalhando. Uma cópia que falhar não deixa pasta com o nome final.\n"
    "Bancos locais só podem ser copiados com o programa fechado.\n"
    "\n"
    "  --to PASTA   pasta onde a cópia é criada (precisa existir)\n"
    "  --verify     depois da cópia, restaura-a numa pasta temporária e confere as linhas de todas\n"
    "               as tabelas com o manifesto; só termina com 0 quando tudo confere\n"
    "  --keep N     depois de uma cópia boa, mantém só as N cópias mais novas da PASTA (N >= 1)\n"
    "\n"
    "%1\n"
    "Códigos de saída: 0 cópia feita (e verificada, com --verify), 1 opções erradas, 3 falha.\n";

// Help for restore. Here the target options say where the new databases are created, not where
// existing ones are.
const char *const RestoreHelp =
    "Uso: orlena-admin restore --from PASTA_DA_COPIA (--folder PASTA_NOVA | --server IP --server-folder PASTA_NOVA)\n"
    "\n"
    "Restaura uma cópia feita por \"orlena-admin backup\" em bancos de dados novos: nunca grava sobre\n"
    "bancos que já existem. Depois conta as linhas de todas as tabelas e diz se conferem com o\n"
    "manifesto da cópia.\n"
    "\n"
    "  --from PASTA   a pasta orlena-backup-... da cópia\n"
    "\n"
    "%1\n"
    "Códigos de saída: 0 restaurada e conferida, 1 opções erradas, 3 falha ou linhas que não conferem.\n";

// Progress callback handed to MakeBackup and RestoreBackup, and also used for the final lines.
// Qt::endl flushes after each line, so a long copy shows its steps as they happen.
void Say(const QString &line)
{
    out() << line << Qt::endl;
}

} // namespace

// Checks --to and --keep before touching any database. It then makes the backup and reports the
// folder made; only after that does it remove the older copies that --keep allows to go.
int RunBackup(const QStringList &args)
{
    QCommandLineParser p;
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("PASTA"));
    const QCommandLineOption verify(QStringLiteral("verify"));
    const QCommandLineOption keep(QStringLiteral("keep"), {}, QStringLiteral("N"));
    p.addOptions({to, verify, keep});
    const QString help = QString::fromUtf8(BackupHelp).arg(TargetHelp(QStringLiteral("os bancos a copiar")));
    const auto parsed = ParseTargetCommand(p, args, help);
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    // A --to of spaces only counts as missing, and the help follows the message.
    if (!p.isSet(to) || p.value(to).trimmed().isEmpty()) {
        err() << "Informe em --to a pasta onde a cópia deve ser criada.\n\n" << help;
        return Usage;
    }
    // 0 stands for "no --keep": nothing is pruned.
    int keepCount = 0;
    if (p.isSet(keep)) {
        bool ok = false;
        keepCount = p.value(keep).toInt(&ok);
        // toInt refuses text that is not a number and numbers outside the int range; "0" or a
        // negative count is refused as well, so --keep 0 ends with Usage.
        if (!ok || keepCount < 1) {
            err() << "--keep precisa de um número inteiro de 1 em diante (quantas cópias manter): \""
                  << p.value(keep) << "\".\n";
            return Usage;
        }
    }
    const ConnectionTarget &target = std::get<ConnectionTarget>(parsed);
    try {
        BackupOptions options;
        options.verify = p.isSet(verify);
        // ORLENA_VERSION is a build-time macro; it travels in the options as programVersion.
        options.programVersion = QStringLiteral(ORLENA_VERSION);
        // MakeBackup returns the path of the folder it created and reports each step through Say.
        // It throws BackupError on failure, so reaching the next line means it finished without
        // error.
        const QString made = MakeBackup(target, p.value(to), options, Say);
        Say(QStringLiteral("Cópia feita em %1").arg(QDir::toNativeSeparators(made)));
        // Pruning runs only after MakeBackup returned, so a failed copy leaves the older ones in
        // place.
        if (keepCount > 0) {
            // PruneBackups returns the paths it removed; each is reported with native separators.
            for (const QString &removed : PruneBackups(p.value(to), keepCount))
                Say(QStringLiteral("Cópia antiga removida: %1").arg(QDir::toNativeSeparators(removed)));
        }
        return Ok;
    } catch (const BackupError &e) {
        err() << "A cópia de segurança NÃO foi feita:\n" << e.text() << "\n";
        return Failed;
    }
}

// Refuses to run without --from, and without an explicit --folder or --server. It then restores
// and compares the counted rows with the manifest; a mismatch leaves the restored databases in
// place but ends with Failed.
int RunRestore(const QStringList &args)
{
    QCommandLineParser p;
    const QCommandLineOption from(QStringLiteral("from"), {}, QStringLiteral("PASTA"));
    p.addOption(from);
    const QString help = QString::fromUtf8(RestoreHelp).arg(TargetHelp(QStringLiteral("onde criar os bancos restaurados")));
    const auto parsed = ParseTargetCommand(p, args, help);
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    // Same blank check as --to in RunBackup.
    if (!p.isSet(from) || p.value(from).trimmed().isEmpty()) {
        err() << "Informe em --from a pasta da cópia a restaurar.\n\n" << help;
        return Usage;
    }
    // The workstation's own folder is never taken by default: a restore names where it goes.
    if (!p.isSet(QStringLiteral("folder")) && !p.isSet(QStringLiteral("server"))) {
        err() << "Informe onde criar os bancos restaurados: --folder PASTA_NOVA, ou --server IP com "
                 "--server-folder PASTA_NOVA.\n";
        return Usage;
    }
    const ConnectionTarget &target = std::get<ConnectionTarget>(parsed);
    try {
        // --from is made absolute against the current directory before RestoreBackup receives it.
        // The returned list holds one text per disagreement with the manifest and is empty when
        // all tables agree.
        const QStringList differences = RestoreBackup(QDir(p.value(from)).absolutePath(), target, Say);
        if (!differences.isEmpty()) {
            err() << "Os bancos foram restaurados, mas as linhas NÃO conferem com o manifesto da cópia:\n";
            for (const QString &d : differences)
                err() << "  " << d << "\n";
            // Failed (3), which the help also gives for rows that do not agree.
            return Failed;
        }
        Say(QStringLiteral("Restaurada: as linhas de todas as tabelas conferem com o manifesto da cópia."));
        return Ok;
    } catch (const BackupError &e) {
        err() << "A cópia NÃO foi restaurada:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
