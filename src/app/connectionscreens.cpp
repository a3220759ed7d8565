/*
 * Builds the two connection screens on the shared ScreenFrame. One reports that the server did not
 * answer and offers two buttons. The other edits the server address and writes it with
 * SaveSetupRedeAddress. Both give their result only through accept and reject, and the caller
 * decides what each result means.
 */
#include "app/connectionscreens.h"

#include "platform/serveraddress.h"
#include "platform/workstation.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

ConnectionErrorDialog::ConnectionErrorDialog(const QString &serverAddress, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Problema da Conexão :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Erro ao Conectar com o servidor"));
    // The first line carries the address the caller passed, so the operator sees which server was
    // tried.
    for (const QString &line : QStringList{QStringLiteral("IP do servidor : ") + serverAddress,
                                QStringLiteral("Verificar se o computador esta conectado a rede local "),
                                QStringLiteral("Se esse computador for o servidor click em Conectar"),
                                QStringLiteral("Se for um terminal aborte e verifique as conexão /hub e tente novamente")})
        frame.body()->addWidget(new QLabel(line, this));
    QPushButton *abort = frame.addButton(QStringLiteral("Abortar"), "abortar");
    // This local named connect hides QObject::connect inside the constructor, which is why the
    // wiring below spells out QObject::connect.
    QPushButton *connect = frame.addButton(QStringLiteral("Conectar"), "conectar");
    // Abortar is the safe answer for a terminal, so it is the one Enter gives.
    abort->setAutoDefault(true);
    abort->setDefault(true);
    QObject::connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(connect, &QPushButton::clicked, this, &QDialog::accept);
    abort->setFocus();
}

QString NetworkSetupDialog::InitialAddress()
{
    QString address = kvz(6);
    const QString configured = SetupRedeAddress();
    // The configured address replaces the first answer only when both are non-empty. When the
    // first answer is empty, the result stays empty whatever the file holds.
    if (!address.isEmpty() && !configured.isEmpty())
        address = configured;
    // Compared trimmed and case-insensitively, so " NIL " from either source also shows as an
    // empty field.
    if (address.trimmed().compare(QStringLiteral("nil"), Qt::CaseInsensitive) == 0)
        address.clear();
    return address;
}

NetworkSetupDialog::NetworkSetupDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("..::  Setup da Rede::.."));
    ScreenFrame frame(this, QStringLiteral("Configura Rede"));
    frame.body()->addWidget(new QLabel(QStringLiteral("Informe o Endereco IP do Servidor"), this));
    FormRows rows(this);
    m_address = rows.line(QStringLiteral("Endereco IP"), 60, "enderecoIp");
    m_address->setText(InitialAddress());
    frame.body()->addLayout(rows.layout());

    auto *box = new QLabel(QStringList{QStringLiteral("=======   SOMENTE NO SERVIDOR  ======="),
                                       QStringLiteral("Se esse computador for o SERVIDOR"),
                                       QStringLiteral("- Não esquecer de instalar o Firebird"),
                                       QStringLiteral("- Abrir a porte no FIREWALL do windows 3050"),
                                       QStringLiteral("- Excluir os arquivos na pasta"),
                                       QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                                       QStringLiteral("     - aliases.conf,  firebird.conf ,  gds32.dll")}
                               .join(QLatin1Char('\n')),
                           this);
    // Plain text keeps the application path, which varies from install to install, from being read
    // as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setFrameShape(QFrame::StyledPanel);
    box->setMargin(8);
    frame.body()->addWidget(box);

    QPushButton *confirm = frame.addButton(QStringLiteral("&C-Confirmar"));
    QPushButton *back = frame.addButton(QStringLiteral("&R-Retornar"));
    rows.enterWalkPressing(confirm);
    QObject::connect(confirm, &QPushButton::clicked, this, &NetworkSetupDialog::confirm);
    QObject::connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void NetworkSetupDialog::confirm()
{
    QString error;
    // When the write fails, the dialog stays open with the typed address, so the operator can
    // correct it or try again.
    if (!SaveSetupRedeAddress(m_address->text(), &error)) {
        ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2")
                        .arg(QDir::toNativeSeparators(SetupRedePath()), error),
                    this);
        return;
    }
    ShowMessageBox(QStringLiteral("ATENÇÃO"),
                   QStringLiteral("** IP do Servidor Gravado com sucesso...\r\n** O sistema precisa ser reiniciado "
                                  "para reconhecer o novo IP"),
                   QStringLiteral("1"), QString(), this);
    // Accept comes only after the success message is dismissed, so the caller learns of the saved
    // address after the operator has read the restart notice.
    accept();
}

} // namespace orlena
