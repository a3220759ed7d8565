#include "app/mainwindow.h"
#include "app/connectionscreens.h"
#include "app/startup.h"
#include "platform/firebird.h"
#include "platform/instancelock.h"
#include "platform/workstation.h"
#include "ui/messagebox.h"

#include <QApplication>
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
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    EnsureWorkstationFolder();

    InstanceLock instance;
    if (!instance.tryLock()) {
        // Either answer ends this copy; the running one is left alone.
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Ja existe uma copia do programa em execução."),
                       QStringLiteral("2"));
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Orlena 22 Plus"));

    StartHooks hooks;
    hooks.askUseLocalFiles = [](const QString &address) {
        ConnectionErrorDialog dlg(address);
        return dlg.exec() == QDialog::Accepted;
    };
    hooks.notify = [](const QString &text) { ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1")); };
    hooks.showError = [](const QString &text) { ShowFailure(text, nullptr); };

    Connections connections;
    if (ConnectAtStart(connections, WorkstationTarget(), hooks) != StartOutcome::Ready)
        return 1;

    Session session;
    session.connections = &connections;
    session.ServerAddress = connections.target().serverAddress;
    QApplication::setApplicationName(QStringLiteral("Orlena Salão de Beleza"));

    MainWindow window(session);
    if (!window.startSession())
        return 0;
    window.showMaximized();
    return app.exec();
}
