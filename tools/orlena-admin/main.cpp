// orlena-admin: the technician's tool for setting up a workstation or a server.
#include "admin.h"
#include "platform/appsetup.h"
#include "platform/firebirdclient.h"

#include <QGuiApplication>

using namespace orlena;
using namespace orlena::admin;

namespace {
// Shown on stdout when help is asked for, and on stderr when no command is given or the command is
// unknown.
const char *const GeneralHelp =
    "Uso: orlena-admin <comando> [opções]\n"
    "\n"
    "Comandos:\n"
    "  init      cria os cinco bancos de dados de uma instalação nova\n"
    "  check     compara bancos de dados existentes com as definições e diz se o programa\n"
    "            pode trabalhar neles (não altera nada)\n"
    "  convert   converte o texto de bancos antigos sem conjunto de caracteres (NONE)\n"
    "  report    escreve um relatório em PDF, suas linhas em CSV, ou uma lista de e-mails\n"
    "  demo      preenche bancos novos com um salão de demonstração, e lança vendas nele\n"
    "  backup    faz uma cópia de segurança dos cinco bancos (gbak), com verificação opcional\n"
    "  restore   restaura uma cópia de segurança em bancos novos e confere as linhas\n"
    "  audit     lista a trilha de auditoria dos atos que mudaram dinheiro ou estoque\n"
    "\n"
    "Use \"orlena-admin <comando> --help\" para ver as opções de cada comando.\n";
} // namespace

// Sets up the process and the database client, then makes a GUI application that runs offscreen.
// It then dispatches on the first argument to the Run function of that command, whose return value
// becomes the exit code.
int main(int argc, char **argv)
{
    PrepareProcessEnvironment();
    // The client's problem text is held until the application and its translations exist. Only
    // then is it printed, and the tool ends with Failed.
    const QString clientProblem = StartFirebirdClient();
    // Reports lay out text with real fonts, which needs a GUI application; the tool never shows a
    // window, so it never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come after QT_QPA_PLATFORM is set, since the platform plugin is chosen when the
    // application is built.
    QGuiApplication app(argc, argv);
    InstallQtTranslations(app);
    if (!clientProblem.isEmpty()) {
        err() << clientProblem << "\n";
        return Failed;
    }
    QCoreApplication::setApplicationName(QStringLiteral("orlena-admin"));
    QStringList args = QCoreApplication::arguments();
    // A bare call is a usage error (help on stderr, exit Usage). An explicit --help, -h or help
    // prints to stdout and exits Ok.
    if (args.size() < 2 || args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")
        || args.at(1) == QLatin1String("help")) {
        (args.size() < 2 ? err() : out()) << QString::fromUtf8(GeneralHelp);
        return args.size() < 2 ? Usage : Ok;
    }
    const QString command = args.at(1);
    // The command word is dropped so each Run function gets the program path followed by its own
    // options. For example, "orlena-admin init --user X" becomes ["orlena-admin", "--user", "X"].
    args.removeAt(1);
    if (command == QLatin1String("init"))
        return RunInit(args);
    if (command == QLatin1String("check"))
        return RunCheck(args);
    if (command == QLatin1String("convert"))
        return RunConvert(args);
    if (command == QLatin1String("report"))
        return RunReport(args);
    if (command == QLatin1String("demo"))
        return RunDemo(args);
    if (command == QLatin1String("backup"))
        return RunBackup(args);
    if (command == QLatin1String("restore"))
        return RunRestore(args);
    if (command == QLatin1String("audit"))
        return RunAudit(args);
    // An unknown command prints the general help after the message and counts as a usage error.
    err() << "Comando desconhecido: " << command << "\n\n" << QString::fromUtf8(GeneralHelp);
    return Usage;
}
