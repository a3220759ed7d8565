// orlena-admin: the technician's tool for setting up a workstation or a server.
#include "data/dbcreate.h"
#include "platform/dberror.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"
#include "platform/workstation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

using namespace orlena;

namespace {

enum ExitCode { Ok = 0, Usage = 1, AlreadyThere = 2, Failed = 3, Interrupted = 4 };

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

const char *const GeneralHelp =
    "Uso: orlena-admin <comando> [opções]\n"
    "\n"
    "Comandos:\n"
    "  init    cria os cinco bancos de dados de uma instalação nova\n"
    "\n"
    "Use \"orlena-admin init --help\" para ver as opções de cada comando.\n";

const char *const InitHelp =
    "Uso: orlena-admin init [opções]\n"
    "\n"
    "Cria os cinco bancos de dados do sistema (ZENTSALAO22.FDB, ZENTHISTOR22.FDB, Agenda22.FDB,\n"
    "ZENTCHEQUES22.FDB e ZENTFOTOS22.FDB) com todas as tabelas, e grava o que a primeira\n"
    "execução precisa: os dados da empresa, o controle de caixa (fechado), a forma de pagamento\n"
    "01 DINHEIRO e o primeiro usuário MASTER com todos os direitos.\n"
    "\n"
    "Se algum dos cinco arquivos já existir, nada é alterado e o comando termina com erro.\n"
    "\n"
    "Onde criar:\n"
    "  --folder PASTA          pasta local dos arquivos (padrão: a pasta da estação,\n"
    "                          %1)\n"
    "  --server IP             cria no servidor Firebird deste endereço (porta 3050)\n"
    "  --server-folder PASTA   pasta dos arquivos NO SERVIDOR (padrão: linha 1 de BaseDados.ini,\n"
    "                          ou %2); a pasta precisa existir e o Firebird\n"
    "                          precisa poder gravar nela\n"
    "\n"
    "Dados da empresa (podem ser alterados depois no programa):\n"
    "  --company NOME          nome da empresa (até 40 letras)\n"
    "  --address TEXTO         endereço (até 40 letras)\n"
    "  --city NOME             cidade (até 20 letras)\n"
    "  --state UF              estado (2 letras)\n"
    "\n"
    "Primeiro usuário:\n"
    "  --user NOME             nome do usuário master (padrão ADMIN, até 15 letras)\n"
    "  --password SENHA        senha do usuário master (até 10 letras). Sem ela, uma senha\n"
    "                          aleatória é criada e mostrada UMA vez: anote-a\n"
    "  --password-stdin        lê a senha da primeira linha da entrada padrão (não fica\n"
    "                          visível na lista de processos)\n"
    "\n"
    "Acesso ao Firebird: usuário na linha 2 de BaseDados.ini (padrão SYSDBA); a senha vem da\n"
    "variável ORLENA_DB_PASSWORD, ou da primeira linha de SenhaBanco.ini, ou é a senha padrão\n"
    "da instalação.\n"
    "\n"
    "Se o programa receber ordem de terminar (SIGTERM, SIGINT ou SIGHUP), ele para e apaga os\n"
    "bancos que já tinha criado.\n"
    "\n"
    "Códigos de saída: 0 criado, 1 opções erradas, 2 bancos já existentes, 3 falha,\n"
    "4 interrompido.\n";

// Told to end during init. Whatever init made goes again, as after any failure; the databases
// were all new, so none of the five may stay. Says which ones could not be removed.
int endInterruptedInit(const ConnectionTarget &target, bool removeFirst)
{
    QStringList left;
    for (Db d : AllDatabases) {
        const DbLocation loc = target.location(d);
        if (removeFirst) {
            try {
                DropDatabaseFile(loc, target.credentials);
            } catch (const DbError &) {
            }
        }
        if (ProbeDatabase(loc, target.credentials) == DbProbe::Exists)
            left << loc.displayName();
    }
    if (left.isEmpty()) {
        err() << "Interrompido: nenhum banco de dados foi criado.\n";
    } else {
        err() << "Interrompido. Estes bancos de dados não puderam ser apagados; apague-os à mão:\n";
        for (const QString &n : left)
            err() << "  " << n << "\n";
    }
    return Interrupted;
}

int runInit(const QStringList &args)
{
    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption folder(QStringLiteral("folder"), {}, QStringLiteral("PASTA"));
    const QCommandLineOption server(QStringLiteral("server"), {}, QStringLiteral("IP"));
    const QCommandLineOption serverFolder(QStringLiteral("server-folder"), {}, QStringLiteral("PASTA"));
    const QCommandLineOption company(QStringLiteral("company"), {}, QStringLiteral("NOME"));
    const QCommandLineOption address(QStringLiteral("address"), {}, QStringLiteral("TEXTO"));
    const QCommandLineOption city(QStringLiteral("city"), {}, QStringLiteral("NOME"));
    const QCommandLineOption state(QStringLiteral("state"), {}, QStringLiteral("UF"));
    const QCommandLineOption user(QStringLiteral("user"), {}, QStringLiteral("NOME"));
    const QCommandLineOption password(QStringLiteral("password"), {}, QStringLiteral("SENHA"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"));
    p.addOptions({help, folder, server, serverFolder, company, address, city, state, user, password, passwordStdin});

    const DatabaseSettings settings = DatabaseSettings::load();
    const QString initHelp = QString::fromUtf8(InitHelp).arg(QDir::toNativeSeparators(WorkstationFolder()),
                                                             DatabaseSettings::defaultServerFolder());
    if (!p.parse(args)) {
        err() << p.errorText() << "\n\n" << initHelp;
        return Usage;
    }
    if (p.isSet(help)) {
        out() << initHelp;
        return Ok;
    }
    if (!p.positionalArguments().isEmpty()) {
        err() << "Argumento não reconhecido: " << p.positionalArguments().first() << "\n\n" << initHelp;
        return Usage;
    }
    if (p.isSet(folder) && p.isSet(server)) {
        err() << "Use --folder para arquivos locais ou --server para o servidor, não os dois.\n";
        return Usage;
    }

    ConnectionTarget target;
    target.credentials = settings.credentials;
    target.localFolder = p.isSet(folder) ? QDir(p.value(folder)).absolutePath() : WorkstationFolder();
    target.serverFolder = p.isSet(serverFolder) ? p.value(serverFolder) : settings.serverFolder;
    if (p.isSet(server)) {
        target.serverAddress = p.value(server).trimmed();
        if (target.serverAddress.isEmpty()) {
            err() << "Informe o endereço IP do servidor em --server.\n";
            return Usage;
        }
    }

    SeedOptions seed;
    if (p.isSet(company)) seed.companyName = p.value(company);
    if (p.isSet(address)) seed.companyAddress = p.value(address);
    if (p.isSet(city)) seed.companyCity = p.value(city);
    if (p.isSet(state)) seed.companyState = p.value(state);
    if (p.isSet(user)) seed.masterName = p.value(user);
    if (p.isSet(password)) seed.masterPassword = p.value(password);
    if (p.isSet(passwordStdin)) {
        QTextStream in(stdin);
        seed.masterPassword = in.readLine();
    }
    if (const QString bad = ValidateSeed(seed); !bad.isEmpty()) {
        err() << bad << "\n";
        return Usage;
    }

    try {
        const CreateResult r = CreateDatabases(target, seed);
        if (EndRequested())
            return endInterruptedInit(target, true);
        out() << "Bancos de dados criados:\n";
        for (const QString &n : r.databases)
            out() << "  " << n << "\n";
        out() << "Usuário master: " << seed.masterName.trimmed().toUpper() << "\n";
        if (r.passwordGenerated)
            out() << "Senha do usuário master (anote, ela não será mostrada de novo): " << r.masterPassword << "\n";
        return Ok;
    } catch (const DatabasesExist &e) {
        err() << "Nada foi alterado: estes bancos de dados já existem:\n";
        for (const QString &n : e.names)
            err() << "  " << n << "\n";
        return AlreadyThere;
    } catch (const DbError &e) {
        // Creation stopped at its next database and removed what it had made.
        if (EndRequested())
            return endInterruptedInit(target, false);
        err() << "Não foi possível criar os bancos de dados:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QString clientProblem = StartFirebirdClient();
    QCoreApplication app(argc, argv);
    if (!clientProblem.isEmpty()) {
        err() << clientProblem << "\n";
        return Failed;
    }
    QCoreApplication::setApplicationName(QStringLiteral("orlena-admin"));
    QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")
        || args.at(1) == QLatin1String("help")) {
        (args.size() < 2 ? err() : out()) << QString::fromUtf8(GeneralHelp);
        return args.size() < 2 ? Usage : Ok;
    }
    const QString command = args.at(1);
    args.removeAt(1);
    if (command == QLatin1String("init"))
        return runInit(args);
    err() << "Comando desconhecido: " << command << "\n\n" << QString::fromUtf8(GeneralHelp);
    return Usage;
}
