#pragma once
// The page reports of the counter: the reprint of a sale's receipt and the promissory note.
#include "data/session.h"
#include "report/output.h"

#include <QDate>
#include <QSqlDatabase>

namespace orlena {

// One sale header (FATURA) as the reprint screen and the cancellation's file list show it.
struct SaleRow {
    int id = 0;
    int cash = 0;
    int number = 0;     // NOTA, the closing number
    int clientCode = 0; // CODCLIENTE (the closing leaves it empty: 0)
    QString client;
    double value = 0;
    QDate date;
    int comanda = 0;
};
// Every sale, in the order of the lists (NOTA, then the order of storing), oldest first.
QList<SaleRow> Sales(const QSqlDatabase &main);
// At most `max` sales that come right before `before` in that order, oldest first; the newest
// `max` when `before` is null. The lists open on their last row and read older sales only as
// the operator scrolls back, so a salon with years of sales gets its list at once.
QList<SaleRow> SalesBefore(const QSqlDatabase &main, const SaleRow *before, int max);

// "Reimpressão do Cupom de Venda" of a sale (A4): the stock rows the closing wrote with its
// number in its cash session.
report::Output ReceiptReprint(const QSqlDatabase &main, const CompanyValues &company, int cash, int number);

struct NoteClient {
    QString name, cnpj, address, city;
};
struct PromissoryInput {
    CompanyValues company;
    double amountDue = 0;
    QDate dueDate;
    QDate today;
    int nextClosingNumber = 0; // the number the closing will take
    NoteClient client;
};
// "NOTA PROMISSÓRIA" for the amount due (Letter); it writes nothing.
report::Output PromissoryNote(const PromissoryInput &input);
// The client of a comanda as the note prints it.
NoteClient NoteClientOf(const QSqlDatabase &main, int clientCode);

} // namespace orlena
