#include "app/connectionscreens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

ConnectionErrorDialog::ConnectionErrorDialog(const QString &serverAddress, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Problema da Conexão :."));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Erro ao Conectar com o servidor"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("IP do servidor : ") + serverAddress, this));
    layout->addWidget(new QLabel(QStringLiteral("Verificar se o computador esta conectado a rede local "), this));
    layout->addWidget(new QLabel(QStringLiteral("Se esse computador for o servidor click em Conectar"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Se for um terminal aborte e verifique as conexão /hub e tente novamente"), this));
    auto *buttons = new QHBoxLayout;
    auto *abort = new QPushButton(QStringLiteral("Abortar"), this);
    auto *connect = new QPushButton(QStringLiteral("Conectar"), this);
    abort->setObjectName(QStringLiteral("abortar"));
    connect->setObjectName(QStringLiteral("conectar"));
    buttons->addStretch();
    buttons->addWidget(abort);
    buttons->addWidget(connect);
    layout->addLayout(buttons);
    QObject::connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(connect, &QPushButton::clicked, this, &QDialog::accept);
    abort->setDefault(true);
    abort->setFocus();
}

} // namespace orlena

#include "platform/serveraddress.h"
#include "platform/workstation.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>

namespace orlena {

QString NetworkSetupDialog::InitialAddress()
{
    QString address = kvz(6);
    const LineFile file = LineFile::load(SetupRedePath());
    if (!address.isEmpty() && file.exists() && !file.line(1).trimmed().isEmpty())
        address = file.line(1).trimmed();
    if (address.trimmed().compare(QStringLiteral("nil"), Qt::CaseInsensitive) == 0)
        address.clear();
    return address;
}

NetworkSetupDialog::NetworkSetupDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("..::  Setup da Rede::.."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeHeader(QStringLiteral("Configura Rede"), this));

    layout->addWidget(new QLabel(QStringLiteral("Informe o Endereco IP do Servidor"), this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Endereco IP"), this));
    m_address = new QLineEdit(InitialAddress(), this);
    m_address->setObjectName(QStringLiteral("enderecoIp"));
    m_address->setMaxLength(60);
    row->addWidget(m_address, 1);
    layout->addLayout(row);

    auto *box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto *boxLayout = new QVBoxLayout(box);
    const QStringList lines{QStringLiteral("=======   SOMENTE NO SERVIDOR  ======="),
                            QStringLiteral("Se esse computador for o SERVIDOR"),
                            QStringLiteral("- Não esquecer de instalar o Firebird"),
                            QStringLiteral("- Abrir a porte no FIREWALL do windows 3050"),
                            QStringLiteral("- Excluir os arquivos na pasta"),
                            QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                            QStringLiteral("     - aliases.conf,  firebird.conf ,  gds32.dll")};
    for (const QString &l : lines)
        boxLayout->addWidget(new QLabel(l, box));
    layout->addWidget(box);

    auto *buttons = new QHBoxLayout;
    auto *confirm = new QPushButton(QStringLiteral("&C-Confirmar"), this);
    auto *back = new QPushButton(QStringLiteral("&R-Retornar"), this);
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    EnterPresses(m_address, confirm);
    QObject::connect(confirm, &QPushButton::clicked, this, &NetworkSetupDialog::confirm);
    QObject::connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

void NetworkSetupDialog::confirm()
{
    QString error;
    if (!LineFile::write(SetupRedePath(), {m_address->text()}, &error)) {
        QMessageBox::critical(this, QStringLiteral("Erro"),
                              QStringLiteral("Não foi possível gravar %1:\n%2")
                                  .arg(QDir::toNativeSeparators(SetupRedePath()), error));
        return;
    }
    ShowMessageBox(QStringLiteral("ATENÇÃO"),
                   QStringLiteral("** IP do Servidor Gravado com sucesso...\r\n** O sistema precisa ser reiniciado "
                                  "para reconhecer o novo IP"),
                   QStringLiteral("1"), QString(), this);
    accept();
}

} // namespace orlena
