#include "app/mainwindow.h"
#include "app/connectionscreens.h"
#include "app/startup.h"
#include "platform/appsetup.h"
#include "platform/firebirdclient.h"
#include "platform/instancelock.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QTimer>
#include "ui/failure.h"
#include <cstdio>

using namespace orlena;

int main(int argc, char **argv)
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Sem tela gráfica: o programa precisa de uma sessão gráfica (DISPLAY vazio).\n", stderr);
        return 1;
    }
#endif
    PrepareProcessEnvironment();
    const QString clientProblem = StartFirebirdClient();
    QApplication app(argc, argv);
    InstallQtTranslations(app);
    // Told to end from outside, the program ends as asked, whatever it was waiting for: every event
    // loop returns (screens and message boxes included; later ones return at once), nothing is
    // asked, and the connections close as main() returns.
    WhenEndRequested(&app, []() { QCoreApplication::exit(0); });
    const auto exitStatus = [](int status) { return EndRequested() ? 0 : status; };
    if (!clientProblem.isEmpty()) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), clientProblem, QStringLiteral("1"));
        return exitStatus(1);
    }

    InstanceLock instance;
    QString problem;
    switch (TakeWorkstation(instance, &problem)) {
    case WorkstationCheck::Ready:
        break;
    case WorkstationCheck::AnotherCopyRuns:
        // Either answer ends this copy; the running one is left alone.
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Ja existe uma copia do programa em execução."),
                       QStringLiteral("2"));
        return 0;
    case WorkstationCheck::Unusable:
        ShowMessageBox(QStringLiteral("ATENÇÃO"), problem, QStringLiteral("1"));
        return exitStatus(1);
    }
    QApplication::setApplicationName(QStringLiteral("Orlena 22 Plus"));

    StartHooks hooks;
    hooks.askUseLocalFiles = [](const QString &address) {
        ConnectionErrorDialog dlg(address);
        return dlg.exec() == QDialog::Accepted;
    };
    hooks.notify = [](const QString &text) { ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1")); };
    hooks.showError = [](const QString &text) { ShowFailure(text, nullptr); };

    ConnectionTarget target;
    try {
        target = WorkstationTarget();
    } catch (const SettingsRefused &refused) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), refused.text(), QStringLiteral("1"));
        return exitStatus(1);
    }
    Connections connections;
    if (ConnectAtStart(connections, target, hooks) != StartOutcome::Ready)
        return exitStatus(1);
    // Back after a lost server: told once the act that reopened the connections is done.
    connections.setRestoredNotice([](const QString &text) {
        QTimer::singleShot(0, qApp, [text] { ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1")); });
    });

    Session session;
    session.connections = &connections;
    session.ServerAddress = connections.target().serverAddress;
    QApplication::setApplicationName(QStringLiteral("Orlena Salão de Beleza"));

    MainWindow window(session);
    if (!window.startSession())
        return 0;
    // QApplication::exec() starts afresh even when an end was asked for before it.
    if (EndRequested())
        return 0;
    window.showMaximized();
    // Ended from outside, the main window is never closed, so it shows no backup reminder.
    return exitStatus(app.exec());
}
