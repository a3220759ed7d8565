#pragma once
// The two screens of the connection set-up: the error shown when the configured server does not
// answer at start, and the network set-up that chooses the server.
#include <QDialog>

class QLineEdit;

namespace orlena {

// ".: Problema da Conexão :.": the configured server did not answer. Accepted ("Conectar")
// means work on the local files; rejected ("Abortar") means end the program.
class ConnectionErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionErrorDialog(const QString &serverAddress, QWidget *parent = nullptr);
};

// "..::  Setup da Rede::..": the server address of this workstation. Accepted means the
// address was written and the program must end so that the next start uses it.
class NetworkSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit NetworkSetupDialog(QWidget *parent = nullptr);
    QLineEdit *addressEdit() const { return m_address; }

    // The address shown on opening: the maker library's answer, replaced by the first line
    // of SetupRede.Ini when there is one. This build's stand-in answers "nil", shown empty.
    static QString InitialAddress();

private:
    void confirm();
    QLineEdit *m_address = nullptr;
};

} // namespace orlena
