/*
 * Builds the shared name-and-password form into a dialog: a ScreenFrame with the header, an
 * optional centred picture, a wrapped line of text, two unlimited line rows and two buttons. It
 * returns the widgets so the caller can connect them. Enter walks from the name to the password
 * and then presses the confirm button.
 */
#include "ui/credentialsform.h"

#include "ui/fields.h"
#include "ui/form.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

CredentialsForm BuildCredentialsForm(QDialog *dialog, const QString &header, const QString &text,
                                     const QPixmap &picture, const QString &confirmCaption,
                                     const QString &secondCaption)
{
    ScreenFrame frame(dialog, header);
    if (!picture.isNull()) {
        auto *label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("logo"));
        label->setPixmap(picture);
        label->setAlignment(Qt::AlignCenter);
        frame.body()->addWidget(label);
    }
    auto *caption = new QLabel(text, dialog);
    caption->setWordWrap(true);
    frame.body()->addWidget(caption);

    FormRows rows(dialog);
    CredentialsForm f;
    f.name = rows.line(QStringLiteral("USÚARIO"), 0, "usuario");
    f.password = rows.line(QStringLiteral("SENHA"), 0, "senha");
    ForceUpperCase(f.name);
    ForceUpperCase(f.password);
    // Set after ForceUpperCase, so the password is both capitalised as typed and echoed as stars.
    StarPasswordEcho(f.password);
    frame.body()->addLayout(rows.layout());

    f.confirm = frame.addButton(confirmCaption);
    f.second = frame.addButton(secondCaption);
    // Enter from a field only ever presses the confirm button; the second button is pressed by
    // Enter only while it has the focus itself.
    rows.enterWalkPressing(f.confirm);
    return f;
}

} // namespace orlena
