#include "cash/cashsession.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/audit.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

namespace orlena {

namespace {

// The control row is the first one (lowest ID): every operation reads and changes that one,
// even in a database where a second row slipped in.
const QString ControlRow = QStringLiteral("(SELECT MIN(ID) FROM CONTCAIXA)");

struct ControlRowValues {
    int id = 0;
    int number = 0;
    int lastNumber = 0;
};

// `lock`: the row is held until the caller's transaction ends (see LockCashState).
std::optional<ControlRowValues> readControlRow(const QSqlDatabase &db, bool lock = false)
{
    SqlRows rows = RunSql(db, lock ? QStringLiteral("SELECT FIRST 1 ID, CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID WITH LOCK")
                                   : QStringLiteral("SELECT FIRST 1 ID, CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID"));
    if (!rows.next())
        return std::nullopt;
    // Empty columns read as 0, as they always have.
    return ControlRowValues{rows.integer("ID"), rows.integer("CAIXA"), rows.integer("NUMEDADOR")};
}

// A CONTCAIXA without rows has no row to hold while its first row is made. The one row of
// GeraID, which every main database has, stands in: two desks making the control row at the same
// moment both change it, so the second waits, gets the update conflict and starts again, this
// time finding the row the first one made.
void createControlRow(Connections &connections, const QSqlDatabase &db, int number, int lastNumber)
{
    RunSql(db, QStringLiteral("UPDATE GeraID SET LINHA = LINHA"));
    const int id = AllocateId(connections, QStringLiteral("CONTCAIXA"));
    InsertRow(db, QStringLiteral("CONTCAIXA"),
              {{"ID", id}, {"CAIXA", number}, {"NUMEDADOR", lastNumber}, {"FECHATEMPO", QStringLiteral("N")}});
}

} // namespace

namespace {
CashState cashState(const QSqlDatabase &main, bool lock)
{
    CashState state;
    const std::optional<ControlRowValues> control = readControlRow(main, lock);
    if (!control)
        return state;
    state.controlRow = true;
    state.number = control->number;
    if (state.number == 0)
        return state;
    // Numbers start again from 1 after the movement is cleared; should an older row with the
    // same number have stayed behind, the latest opening is the session that is open now.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 1 DATA, ABERTURA FROM CONTDATA WHERE CAIXA = ? "
                                               "ORDER BY ID DESC"),
                          {state.number});
    if (rows.next()) {
        state.date = rows.value("DATA").toDate();
        state.openingAmount = rows.number("ABERTURA");
    }
    return state;
}
} // namespace

CashState ReadCashState(const QSqlDatabase &main)
{
    return cashState(main, false);
}

CashState LockCashState(const QSqlDatabase &db)
{
    return cashState(db, true);
}

QString CashNumberText(int number)
{
    return number == 0 ? QString() : FormatNumber(QStringLiteral("0000000"), number);
}

QString CashStatusText(const CashState &state)
{
    return state.isOpen() ? QStringLiteral("Caixa Aberto") : QStringLiteral("Caixa Fechado");
}

QString CounterCashCaption(const CashState &state)
{
    return QStringLiteral("Caixa N. ") + FormatNumber(QStringLiteral("0000000"), state.number) + QStringLiteral("  ")
        + (state.date.isValid() ? ShortDateText(state.date) : QString());
}

QString CounterCashFlag(const CashState &state)
{
    return state.isOpen() ? QStringLiteral("-- >  Caixa Aberto  <--") : QStringLiteral("-- >  Caixa Fechado  <--");
}

QString CashMessage(CashOutcome outcome)
{
    switch (outcome) {
    case CashOutcome::Opened: return QStringLiteral("|             Foi Aberto Novo Caixa             |");
    case CashOutcome::Closed: return QStringLiteral("|             O Caixa foi Fechado             |");
    case CashOutcome::AlreadyOpen: return QStringLiteral("|         Caixa ja aberto...          |");
    case CashOutcome::AlreadyClosed: return QStringLiteral("|         Caixa ja Fechado...          |");
    case CashOutcome::MissingDateOrAmount: return QStringLiteral("|        Preencha os Campos Data e Valor       |");
    case CashOutcome::Reopened:
    case CashOutcome::NothingToReopen: return QString();
    }
    return QString();
}

CashResult OpenCashSession(Connections &connections, const std::optional<QDate> &date,
                           const std::optional<double> &amount)
{
    const QSqlDatabase main = connections.db(Db::Main);
    if (!date || !date->isValid() || !amount)
        return {CashOutcome::MissingDateOrAmount, ReadCashState(main)};

    // Generators stand outside transactions: the ID is taken once, before the work that may be
    // run again.
    const int dataId = AllocateId(connections, QStringLiteral("CONTDATA"));
    const bool opened = RunInTransaction(main, [&](const QSqlDatabase &db) {
        // The number is taken on the row itself, inside the transaction that writes the session:
        // a desk that read the row a moment ago cannot hand out the same number again.
        SqlRows taken = RunSql(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = COALESCE(NUMEDADOR, 0) + 1, "
                                                  "NUMEDADOR = COALESCE(NUMEDADOR, 0) + 1 "
                                                  "WHERE ID = %1 AND COALESCE(CAIXA, 0) = 0 RETURNING CAIXA")
                                       .arg(ControlRow));
        int number = taken.next() ? taken.integer("CAIXA") : 0;
        taken.finish();
        if (number == 0) {
            if (readControlRow(db))
                return false; // open already
            createControlRow(connections, db, 1, 1);
            number = 1;
        }
        InsertRow(db, QStringLiteral("CONTDATA"),
                  {{"ID", dataId}, {"CAIXA", number}, {"DATA", *date}, {"ABERTURA", *amount}});
        return true;
    });
    return {opened ? CashOutcome::Opened : CashOutcome::AlreadyOpen, ReadCashState(main)};
}

CashResult CloseCashSession(const QSqlDatabase &main)
{
    const int closed = RunInTransaction(main, [&](const QSqlDatabase &db) {
        // Taken as a sale being posted takes it: a closing in flight is waited for and stays in
        // the session it was posted to, and a closing that comes after finds the register closed.
        const std::optional<ControlRowValues> control = readControlRow(db, true);
        if (!control || control->number == 0)
            return 0;
        return RunSql(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0 WHERE ID = ?"), {control->id}).rowsAffected();
    });
    return {closed > 0 ? CashOutcome::Closed : CashOutcome::AlreadyClosed, ReadCashState(main)};
}

CashResult ReopenCashSession(Connections &connections, int number)
{
    const QSqlDatabase main = connections.db(Db::Main);
    const CashOutcome outcome = RunInTransaction(main, [&](const QSqlDatabase &db) {
        const std::optional<ControlRowValues> control = readControlRow(db, true);
        if (control && control->number != 0)
            return CashOutcome::AlreadyOpen;
        if (number <= 0)
            return CashOutcome::NothingToReopen;
        const QString audited = QStringLiteral("CAIXA %1").arg(number);
        if (!control) {
            createControlRow(connections, db, number, 0);
            RecordAudit(db, QStringLiteral("Reabertura de caixa"), audited, QStringLiteral("(sem linha de controle)"));
            return CashOutcome::Reopened;
        }
        const QString before = RowsAsText(db, QStringLiteral("SELECT * FROM CONTCAIXA WHERE ID = ?"), {control->id});
        // Another desk opening in the meantime makes this update conflict; the retry then finds
        // the register open.
        const int changed =
            RunSql(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ? WHERE ID = ? AND COALESCE(CAIXA, 0) = 0"),
                   {number, control->id})
                .rowsAffected();
        if (changed == 0)
            return CashOutcome::AlreadyOpen;
        RecordAudit(db, QStringLiteral("Reabertura de caixa"), audited, before);
        return CashOutcome::Reopened;
    });
    return {outcome, ReadCashState(main)};
}

int ReopenNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

AmountKeyCheck CheckAmountBeforeKey(const QString &fieldText)
{
    AmountKeyCheck check;
    check.text = fieldText.trimmed().isEmpty() ? QStringLiteral("0") : fieldText;
    if (ParseNumberText(check.text))
        return check;
    check.message = QStringLiteral("|    erro no preencimento    -> ") + check.text + QStringLiteral("  |");
    check.text = check.text.trimmed();
    check.text.chop(1);
    check.keyAccepted = false;
    return check;
}

QList<CashPickRow> CashSessionsWithPostings(const QSqlDatabase &main)
{
    QList<CashPickRow> list;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 90 DATA, CAIXA, COUNT(*) AS LANCAMENTOS FROM ESTFIC "
                                               "WHERE CAIXA <> 0 GROUP BY DATA, CAIXA ORDER BY CAIXA DESC, DATA DESC"));
    while (rows.next())
        list.push_back({rows.value("DATA").toDate(), rows.integer("CAIXA"), rows.integer("LANCAMENTOS")});
    return list;
}

} // namespace orlena
