#pragma once
#include <QDialog>

namespace orlena {

// ".: Problema da Conexão :.": the configured server did not answer. Accepted ("Conectar")
// means work on the local files; rejected ("Abortar") means end the program.
class ConnectionErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionErrorDialog(const QString &serverAddress, QWidget *parent = nullptr);
};

} // namespace orlena
