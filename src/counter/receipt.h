#pragma once
// The receipt ("cupom") of a closing: a text of 38 columns, one string per printed line, built
// from plain values so that it can be checked character by character.
#include "common/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orlena {

struct ReceiptLine {
    QString name;      // NOMEP
    Money price;       // unit price
    double quantity = 0;
    QString staffName; // the professional of the line ("" when none)
};

struct ReceiptSettings {
    QString message1;  // printed when not blank, as written
    QString message2;
    int paperFeed = 7; // empty lines after the receipt
};

struct ReceiptInput {
    int closingNumber = 0;
    QString companyName, companyAddress, companyCity, companyState, companyPhone;
    int comanda = 0;
    QString clientName; // "Nao Declarado" when the comanda's client is not on file
    QDateTime when;
    QList<ReceiptLine> lines;
    Money discount;
    ReceiptSettings settings;
};

// Each line's total is rounded to the cent before it is added, so the paper adds up.
QStringList ReceiptText(const ReceiptInput &input);

} // namespace orlena
