#pragma once
// The name-and-password form the login screen and the access gate share.
#include <QPixmap>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;

namespace orlena {

// A header strip, an optional picture, a line of text, "USÚARIO" and "SENHA" (capitals, "*"),
// and two buttons. Enter walks from the name to the password and from the password presses the
// first button.
struct CredentialsForm {
    QLineEdit *name = nullptr;
    QLineEdit *password = nullptr;
    QPushButton *confirm = nullptr;
    QPushButton *second = nullptr;
};
CredentialsForm BuildCredentialsForm(QDialog *dialog, const QString &header, const QString &text,
                                     const QPixmap &picture, const QString &confirmCaption,
                                     const QString &secondCaption);

} // namespace orlena
