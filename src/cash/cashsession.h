#pragma once
// Cash sessions: the one cash register of the installation, open or closed, numbered by the
// control row of CONTCAIXA, with one CONTDATA row (business date, opening amount) per session
// opened. Rules only, free of widgets: the screens show what these functions return.
#include "platform/connections.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orlena {

// The cash register as the database holds it now.
struct CashState {
    int number = 0;          // the open session (CONTCAIXA.CAIXA); 0 when closed
    QDate date;              // business date of the open session (its CONTDATA row); invalid when closed or unknown
    double openingAmount = 0; // cash in the drawer when it was opened
    bool controlRow = false; // false when CONTCAIXA has no row yet (the first opening makes it)

    bool isOpen() const { return number != 0; }
};

// Reads the cash state: number and business date of the open session. This is what every
// posting and the service counter take the session from; read it at the moment of posting, not
// from an earlier copy. Throws DbError.
CashState ReadCashState(const QSqlDatabase &main);
// The same inside the caller's transaction, holding the control row until it ends: a sale posted
// in that transaction and the closing (or reopening) of the register wait for each other, so no
// sale lands in a session that was closed meanwhile. Throws DbError (an update conflict when
// another desk changed the register since the transaction began: run the transaction again).
CashState LockCashState(const QSqlDatabase &db);

// "0000012": a session number as the screens show it; empty for 0 (closed).
QString CashNumberText(int number);
// "Caixa Aberto" or "Caixa Fechado".
QString CashStatusText(const CashState &state);
// The service counter's two lines about the register: "Caixa N. 0000012  15/03/24" (the date
// left out when closed or unknown), and "-- >  Caixa Aberto  <--" or "-- >  Caixa Fechado  <--".
QString CounterCashCaption(const CashState &state);
QString CounterCashFlag(const CashState &state);

enum class CashOutcome {
    Opened,               // a new session was opened
    Closed,               // the open session was closed
    Reopened,             // an earlier session was made the open one again
    AlreadyOpen,          // open or reopen while a session is open: nothing changed
    AlreadyClosed,        // close while closed: nothing changed
    MissingDateOrAmount,  // open without a valid date or amount: nothing changed
    NothingToReopen,      // reopen with 0: the register stays closed
};

struct CashResult {
    CashOutcome outcome;
    CashState state; // the state after the operation
};

// The notice the operator reads for an outcome, exactly as the system has always worded it;
// empty where nothing is said (a reopening is shown by the display alone).
QString CashMessage(CashOutcome outcome);

// Opens a new session with the business date and the opening amount typed (std::nullopt: the
// field held no date or no number). The number is taken from the control row and the CONTDATA
// row written in one transaction, so two desks confirming at the same moment get one session
// between them and the other is told the register is already open. On a CONTCAIXA without
// rows the control row is made and the session is number 1. Throws DbError.
CashResult OpenCashSession(Connections &connections, const std::optional<QDate> &date,
                           const std::optional<double> &amount);

// Closes the open session (CAIXA = 0; the counter of numbers stays). Throws DbError.
CashResult CloseCashSession(const QSqlDatabase &main);

// Makes session `number` the open one again, to post late entries into it. No CONTDATA row is
// written and the counter of numbers is not touched, and the number is not compared with the
// sessions given out so far. 0 (or less) leaves the register closed. Throws DbError.
CashResult ReopenCashSession(Connections &connections, int number);
// What the reopen field's text means: a whole number of 0 or more; anything else reads as 0.
int ReopenNumber(const QString &text);

// The opening amount field's rule, applied before each key typed in it takes effect: an empty
// field becomes "0"; a text that is not a number is refused with a notice, loses its last
// character, and the key is dropped.
struct AmountKeyCheck {
    QString text;    // what the field holds before the key is applied
    bool keyAccepted = true;
    QString message; // the notice to show when the key is dropped
};
AmountKeyCheck CheckAmountBeforeKey(const QString &fieldText);

// One line of the cash picker: a session and a date on which it has stock-card postings.
struct CashPickRow {
    QDate date;
    int number = 0;
    int postings = 0;
};
// The sessions that have ESTFIC rows, one line per date and session, the newest session first,
// at most 90 lines.
QList<CashPickRow> CashSessionsWithPostings(const QSqlDatabase &main);

} // namespace orlena
