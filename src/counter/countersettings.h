#pragma once
// The counter settings of this workstation, setup.INI: exactly 20 lines, each known by its
// position. Lines nothing reads are carried as they are, so the file keeps its 20 positions.
#include "counter/receipt.h"

#include <QString>

namespace orlena {

struct CounterSettings {
    QString serviceCaption;   // 1
    QString servicePercent;   // 2
    QString cover;            // 3
    QString flag4, flag5, flag6;
    QString PrintReceipt;     // 7: "S" outputs the receipt
    QString flag8;
    QString number9;
    QString PaperFeed;        // 10
    QString ReceiptMessage1;  // 11
    QString ReceiptMessage2;  // 12
    QString list13, list14, list15;
    QString ReceiptPrinter;   // 16: a printer, "Visualizar" or "Nao Imprimir"
    QString flag17;
    QString drawerCommand;    // 18
    QString drawer;           // 19
    QString ReceiptFontSize;  // 20

    // What the settings screen shows when there is no file.
    static CounterSettings Defaults();
    // The whole number of a setting, `fallback` when it is not one.
    static int Number(const QString &text, int fallback);
    ReceiptSettings receipt() const;
    // What "Confirmar/Gravar" corrects before writing: a paper feed that is no whole number
    // becomes "7", the numbers of lines 2 and 3 that are no numbers become "0".
    void correctForSaving();
    int fontSize() const { return Number(ReceiptFontSize, 7); }
    // "Imprimir Cupom / Pagamento Serviço" once left: anything but "N" is "S".
    static QString YesUnlessNo(const QString &text);
};

QString CounterSettingsPath();
bool CounterSettingsExist();
// The file's 20 lines; a missing line (or file) reads as empty text.
CounterSettings LoadCounterSettings();
// What "Setup da Comanda" opens with: the defaults without a file; with one, every line as the
// file has it, except the positions of the three lists the screen does not show (lines 13 to
// 15), which keep their default when they are no whole number.
CounterSettings CounterSettingsForScreen();
// The printers the screen offers: the installed ones, then "Nao Imprimir", then "Visualizar".
QStringList ReceiptPrinterChoices(const QStringList &installed);
// Writes all 20 lines, replacing the file. False with the reason in *error.
bool SaveCounterSettings(const CounterSettings &settings, QString *error = nullptr);

// The receipt viewer's font size: the first line of fonte.INI, 7 when missing or not a number.
int ViewerFontSize();

} // namespace orlena
