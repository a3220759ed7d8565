/*
 * Shared helpers for the orlena-admin commands: output and error streams, the help text on where
 * the databases are, parsing of the options that choose them, and opening the connections. A
 * command parses with ParseTargetCommand, which yields either an exit code to return at once or a
 * ConnectionTarget. It then hands that target to OpenTarget. Both functions write their complaints
 * to err().
 */
#include "admin.h"

#include "platform/serveraddress.h"
#include "platform/workstation.h"

#include <QDir>

namespace orlena::admin {

QTextStream &out()
{
    // Created on first use and kept for the program's life, so every caller writes through the
    // same stream.
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QString TargetHelp(const QString &what)
{
    // %1 is the caller's description, %2 the workstation folder with native separators, and %3 the
    // default server folder.
    return QStringLiteral("Onde estão os bancos de dados (%1):\n"
                          "  sem --folder nem --server: os bancos desta estação, como o programa os encontra\n"
                          "                          (o servidor de SetupRede.Ini, ou os arquivos locais da pasta\n"
                          "                          da estação, %2)\n"
                          "  --folder PASTA          arquivos locais nesta pasta\n"
                          "  --server IP             no servidor Firebird deste endereço (porta 3050)\n"
                          "  --server-folder PASTA   pasta dos arquivos NO SERVIDOR (padrão: linha 1 de BaseDados.ini,\n"
                          "                          ou %3)\n"
                          "\n"
                          "Acesso ao Firebird: usuário na linha 2 de BaseDados.ini (padrão SYSDBA); a senha vem da\n"
                          "variável ORLENA_DB_PASSWORD, ou da primeira linha de SenhaBanco.ini (só o dono pode\n"
                          "ler: chmod 600), ou é a senha padrão da instalação.\n")
        .arg(what, QDir::toNativeSeparators(WorkstationFolder()), DatabaseSettings::defaultServerFolder());
}

// The parser comes from the caller, which may have added options of its own. Positional arguments
// are refused unless the caller asks for them through positional.
std::variant<int, ConnectionTarget> ParseTargetCommand(QCommandLineParser &parser, const QStringList &args,
                                                       const QString &help, QStringList *positional)
{
    const QCommandLineOption folder(QStringLiteral("folder"), {}, QStringLiteral("PASTA"));
    const QCommandLineOption server(QStringLiteral("server"), {}, QStringLiteral("IP"));
    const QCommandLineOption serverFolder(QStringLiteral("server-folder"), {}, QStringLiteral("PASTA"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({folder, server, serverFolder, helpOption});
    // A single dash also names a long option, so -folder works like --folder.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(args)) {
        err() << parser.errorText() << "\n\n" << help;
        return Usage;
    }
    if (parser.isSet(helpOption)) {
        out() << help;
        // Help ends the command with Ok before any settings are read.
        return Ok;
    }
    if (positional)
        *positional = parser.positionalArguments();
    else if (!parser.positionalArguments().isEmpty()) {
        err() << "Argumento não reconhecido: " << parser.positionalArguments().first() << "\n\n" << help;
        return Usage;
    }
    if (parser.isSet(folder) && parser.isSet(server)) {
        err() << "Use --folder para arquivos locais ou --server para o servidor, não os dois.\n";
        return Usage;
    }
    // Without --folder or --server the databases are this workstation's, found as the program
    // finds them (the server of SetupRede.Ini, else the local files).
    ConnectionTarget target;
    // Reading the workstation settings may throw SettingsRefused. Any CR LF in its text is turned
    // into LF for the terminal.
    try {
        target = WorkstationTarget();
    } catch (const SettingsRefused &refused) {
        err() << refused.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
        return Failed;
    }
    // --folder drops any server the settings named, which makes the target local. A relative
    // folder is resolved against the current directory.
    if (parser.isSet(folder)) {
        target.serverAddress.clear();
        target.localFolder = QDir(parser.value(folder)).absolutePath();
    }
    if (parser.isSet(serverFolder))
        target.serverFolder = parser.value(serverFolder);
    if (parser.isSet(server)) {
        // A --server given blank or as only spaces is refused rather than falling back to local
        // files.
        target.serverAddress = parser.value(server).trimmed();
        if (target.serverAddress.isEmpty()) {
            err() << "Informe o endereço IP do servidor em --server.\n";
            return Usage;
        }
    }
    return target;
}

bool OpenTarget(Connections &connections, const ConnectionTarget &target)
{
    // For local files, every missing database is listed at once, before any open is tried.
    connections.setTarget(target);
    if (!target.usesServer()) {
        const QStringList missing = connections.missingLocalFiles();
        if (!missing.isEmpty()) {
            err() << "Bancos de dados não encontrados:\n";
            for (const QString &m : missing)
                err() << "  " << m << "\n";
            return false;
        }
    }
    // open returns a failure naming the database and its error, or nothing when every database
    // opened.
    if (auto failure = connections.open(StartOrder)) {
        err() << "Não foi possível abrir " << target.location(failure->db).displayName() << ":\n"
              << failure->error << "\n";
        return false;
    }
    return true;
}

} // namespace orlena::admin
