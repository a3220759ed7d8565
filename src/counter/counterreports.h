#pragma once
// The page reports of the counter: the reprint of a sale's receipt and the promissory note.
#include "data/session.h"
#include "report/output.h"

#include <QDate>
#include <QSqlDatabase>

namespace orlena {

// The sales the reprint screen lists (FATURA), oldest first.
struct SaleRow {
    int terminal = 0;
    int cash = 0;
    int number = 0;
    int clientCode = 0;
    QString client;
    double value = 0;
};
QList<SaleRow> Sales(const QSqlDatabase &main);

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
