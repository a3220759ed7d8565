// orlena-admin init: the five databases of a new installation.
#include "admin.h"
#include "data/dbcreate.h"
#include "platform/dberror.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"

namespace orlena::admin {

namespace {

// Help text for init; RunInit fills %1 with the connection options from TargetHelp. The exit codes
// listed here match the values RunInit returns: Ok, Usage, AlreadyThere, Failed and Interrupted.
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
    "%1\n"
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
    "Se o programa receber ordem de terminar (SIGTERM, SIGINT ou SIGHUP), ele para e apaga os\n"
    "bancos que já tinha criado.\n"
    "\n"
    "Códigos de saída: 0 criado, 1 opções erradas, 2 bancos já existentes, 3 falha,\n"
    "4 interrompido.\n";

// Told to end during init. Whatever init made goes again, as after any failure; the databases
// were all new, so none of the five may stay. Says which ones could not be removed.
int endInterruptedInit(const ConnectionTarget &target, bool removeFirst)
{
    // Display names of the databases that are still there after the attempt, reported at the end
    // for removal by hand.
    QStringList left;
    // Each database is checked, not only the ones believed made, because a database could be
    // created just before the interruption was noticed.
    for (Db d : AllDatabases) {
        const DbLocation loc = target.location(d);
        // removeFirst is true when CreateDatabases returned normally, so all five exist and must
        // go. It is false after a DbError, where creation has already removed its own work. A
        // failed drop is swallowed so the probe below still decides what gets reported.
        if (removeFirst) {
            try {
                DropDatabaseFile(loc, target.credentials);
            } catch (const DbError &) {
            }
        }
        // Only the probe decides what is listed, whether the drop succeeded, threw or was skipped.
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
    // Both branches end with Interrupted (exit code 4 in the help), even when nothing was left
    // behind.
    return Interrupted;
}

} // namespace

// Parses the options, validates the seed, then creates all five databases in one call. Afterwards
// it checks for an end request before reporting success, so an interrupted run never prints a
// success message.
int RunInit(const QStringList &args)
{
    QCommandLineParser p;
    const QCommandLineOption company(QStringLiteral("company"), {}, QStringLiteral("NOME"));
    const QCommandLineOption address(QStringLiteral("address"), {}, QStringLiteral("TEXTO"));
    const QCommandLineOption city(QStringLiteral("city"), {}, QStringLiteral("NOME"));
    const QCommandLineOption state(QStringLiteral("state"), {}, QStringLiteral("UF"));
    const QCommandLineOption user(QStringLiteral("user"), {}, QStringLiteral("NOME"));
    const QCommandLineOption password(QStringLiteral("password"), {}, QStringLiteral("SENHA"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"));
    p.addOptions({company, address, city, state, user, password, passwordStdin});

    // ParseTargetCommand yields either a finished exit code (help shown or bad options) or the
    // target to create the databases on.
    const auto parsed =
        ParseTargetCommand(p, args, QString::fromUtf8(InitHelp).arg(TargetHelp(QStringLiteral("onde criar"))));
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    const ConnectionTarget &target = std::get<ConnectionTarget>(parsed);

    // Options that are not given keep the SeedOptions defaults, such as ADMIN for the master user
    // and a generated password.
    SeedOptions seed;
    if (p.isSet(company)) seed.companyName = p.value(company);
    if (p.isSet(address)) seed.companyAddress = p.value(address);
    if (p.isSet(city)) seed.companyCity = p.value(city);
    if (p.isSet(state)) seed.companyState = p.value(state);
    if (p.isSet(user)) seed.masterName = p.value(user);
    if (p.isSet(password)) seed.masterPassword = p.value(password);
    // Read after --password, so when both are given the line from standard input wins. Only the
    // first line is taken.
    if (p.isSet(passwordStdin)) {
        QTextStream in(stdin);
        seed.masterPassword = in.readLine();
    }
    // An empty text means the seed passed validation. Anything else is the message to print, and
    // nothing is created.
    if (const QString bad = ValidateSeed(seed); !bad.isEmpty()) {
        err() << bad << "\n";
        return Usage;
    }

    try {
        const CreateResult r = CreateDatabases(target, seed);
        // The end request may arrive while CreateDatabases runs; the call then finishes, and
        // everything it made is dropped here.
        if (EndRequested())
            return endInterruptedInit(target, true);
        out() << "Bancos de dados criados:\n";
        for (const QString &n : r.databases)
            out() << "  " << n << "\n";
        // The name is shown trimmed and upper-cased, the form the user is stored in.
        out() << "Usuário master: " << seed.masterName.trimmed().toUpper() << "\n";
        // A generated password is printed only here and never again.
        if (r.passwordGenerated)
            out() << "Senha do usuário master (anote, ela não será mostrada de novo): " << r.masterPassword << "\n";
        return Ok;
    } catch (const DatabasesExist &e) {
        // DatabasesExist means creation refused before touching anything, so no cleanup is needed.
        err() << "Nada foi alterado: estes bancos de dados já existem:\n";
        for (const QString &n : e.names)
            err() << "  " << n << "\n";
        return AlreadyThere;
    } catch (const DbError &e) {
        // Creation stopped at its next database and removed what it had made.
        if (EndRequested())
            return endInterruptedInit(target, false);
        // A plain failure is reported with the database error text and exit code 3.
        err() << "Não foi possível criar os bancos de dados:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
