#include "app/connectionscreens.h"
#include "app/startup.h"
#include "platform/firebird.h"
#include "platform/workstation.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>

using namespace orlena;

int main(int argc, char **argv)
{
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orlena 22 Plus"));
    EnsureWorkstationFolder();

    StartHooks hooks;
    hooks.askUseLocalFiles = [](const QString &address) {
        ConnectionErrorDialog dlg(address);
        return dlg.exec() == QDialog::Accepted;
    };
    hooks.notify = [](const QString &text) { ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1")); };
    hooks.showError = [](const QString &text) { QMessageBox::critical(nullptr, QStringLiteral("Erro"), text); };

    Connections connections;
    if (ConnectAtStart(connections, WorkstationTarget(), hooks) != StartOutcome::Ready)
        return 1;
    ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Bancos de dados prontos."), QStringLiteral("1"));
    return 0;
}
