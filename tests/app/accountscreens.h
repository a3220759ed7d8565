#pragma once
// The accounts behind the login, the gate and the user maintenance screen, and the way their
// tests type at them.
#include "app/login.h"
#include "data/accounts.h"
#include "data/identity.h"
#include "data/passwords.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"

#include <QTest>
#include <functional>
#include <memory>

namespace orlena::test {


inline const QString Wrong = QStringLiteral("Usuário ou Senha -> Está Incorreta");
inline const QString Exhausted = QStringLiteral("Número de tentativas esgotadas.");
inline const QString Unauthorized = QStringLiteral("     Usuario não autorizado      ");

// Keys go where the focus is, as on a real keyboard.
inline QWidget *focusIn(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}
inline void type(QWidget *window, const QString &text)
{
    TypeInto(focusIn(window), text);
}
inline void enter(QWidget *window)
{
    QTest::keyClick(focusIn(window), Qt::Key_Return);
}
// Name, Enter, password, Enter: the way the login and the gate are used.
inline void signIn(QWidget *window, const QString &name, const QString &password)
{
    type(window, name);
    enter(window);
    type(window, password);
    enter(window);
}

struct StoredAccount {
    QString name;
    QString password;
    QString profile;
    int rights;
    bool legacy = false; // password in SENHA as typed, as in databases from before hashing
};

class AccountScreens : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session.connections = &conns();
        boxes = std::make_unique<MessageBoxes>();
    }
    void TearDown() override { boxes.reset(); }

    static int addAccount(const StoredAccount &a)
    {
        const int id = AllocateId(conns(), QStringLiteral("ZENTARO"));
        RunSql(mainDb(),
               QStringLiteral("INSERT INTO ZENTARO (ID, NOME, SENHA, MASTER, CHAVE, SENHAHASH) VALUES (?, ?, ?, ?, ?, ?)"),
               {id, a.name, a.legacy ? a.password : QString(), a.profile, a.rights,
                a.legacy ? QVariant() : QVariant(HashPassword(a.password))});
        return id;
    }

    // Runs the login screen modally; `typing` acts on it while it is open.
    int runLogin(const std::function<void(LoginDialog *)> &typing)
    {
        LoginDialog dialog(session, QPixmap());
        ModalWatch watch("orlena::LoginDialog", [&](QWidget *w) { typing(static_cast<LoginDialog *>(w)); });
        return dialog.exec();
    }

    QStringList notices() const { return boxes->notices(); }
    QStringList errors() const { return boxes->failures(); }

    Session session;
    std::unique_ptr<MessageBoxes> boxes;
};


} // namespace orlena::test
