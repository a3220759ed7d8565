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
