/*
 * Turns exceptions into operator text and shows them in the alert message box. Each database
 * failure shown is counted, so a FailureWatch can tell afterwards whether one was shown while it
 * lived. For a DbError its own text replaces what(), and a lost connection gets the reachability
 * notice first.
 */
#include "ui/failure.h"

#include "platform/dberror.h"
#include "ui/messagebox.h"

namespace orlena {

QString FailureText(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what()).trimmed();
    if (const auto *db = dynamic_cast<const DbError *>(&error)) {
        text = db->text().trimmed();
        if (db->isConnectionLost())
            return QStringLiteral("Não foi possível comunicar com o servidor do banco de dados.\r\n"
                                  "Verifique a rede e se o servidor está ligado.")
                + (text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + text);
    }
    if (text.isEmpty())
        text = QStringLiteral("Erro inesperado, sem descrição.");
    return text;
}

namespace {
// A function-local static shared by every FailureWatch. A watch keeps a snapshot and compares it
// later, so only the difference matters, never the value itself.
int &databaseFailuresShown()
{
    static int count = 0;
    return count;
}
} // namespace

void ShowFailure(const std::exception &error, QWidget *parent)
{
    if (dynamic_cast<const DbError *>(&error))
        ++databaseFailuresShown();
    ShowFailure(FailureText(error), parent);
}

FailureWatch::FailureWatch() : m_start(databaseFailuresShown()) {}

bool FailureWatch::databaseFailed() const
{
    return databaseFailuresShown() != m_start;
}

void ShowFailure(const QString &text, QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QStringLiteral("1"), parent);
}

} // namespace orlena
