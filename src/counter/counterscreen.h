#pragma once
// "Orlena - Controle de Vendas e Serviços": the working screen of the reception. Comandas are
// opened by number (or "N" for the next), each professional launches the services and products
// delivered into them, and "Fechar Pagamento" hands one to the closing screen.
//
// Every comanda lives in the shared database (CABMESA, MESA): what this desk shows is what it
// read last; Alt+A reads again what the other desks wrote.
#include "cash/cashsession.h"
#include "counter/comanda.h"
#include "data/session.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace orlena {

class Ribbon;

class CounterScreen : public QDialog {
    Q_OBJECT
public:
    explicit CounterScreen(Session &session, QWidget *parent = nullptr);
    ~CounterScreen() override;

    // The entry band, left to right.
    QLineEdit *numberField() const { return m_number; }
    QLineEdit *attendantField() const { return m_attendant; }
    QLineEdit *itemField() const { return m_item; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *returnField() const { return m_return; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *itemName() const { return m_itemName; }

    QTableView *comandaList() const { return m_comandaGrid; }
    QTableView *lineList() const { return m_lineGrid; }
    QLabel *linesCaption() const { return m_caption; }
    QPlainTextEdit *clientMemo() const { return m_memo; }
    QListWidget *history() const { return m_history; }
    QLabel *companyLabel() const { return m_company; }
    QLabel *cashFlag() const { return m_cashFlag; }
    QLabel *cashCaption() const { return m_cashCaption; }
    QLabel *totalLabel() const { return m_total; }
    QPushButton *closePaymentButton() const { return m_closePayment; }
    // A command of the ribbon by its caption.
    QToolButton *command(const QString &caption) const;

    // The comanda whose header is current (0 when there is none).
    int currentComanda() const { return m_header ? m_header->number : 0; }
    QStringList comandaNumbers() const;

    // Alt+A: reads again what every desk wrote.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class CaptionForm { Plain, Framed, WithClient };
    static QLabel *captionOver(const QString &text, QWidget *parent);

    void buildRibbon();
    QWidget *buildEntryBand();
    QWidget *buildLeftColumn();
    QWidget *buildRightColumn();

    // The operations of the screen.
    void open();
    void readCash();
    void numberEntered();
    void selectOrOpen();
    // Opens comanda `number` with the client and attendant the two lookups give; the number
    // opened (another one when "N" met a number just taken elsewhere), or none.
    std::optional<int> openNew(int number, bool automatic);
    // The current comanda shown again: its number in the field, its lines, total and plain caption.
    void showCurrentComanda();
    // The entry band (counterentry.cpp).
    void itemEntered();
    void lookUpItem();
    void addLine();
    void changeAttendant();
    void searchProduct();
    void searchKit();
    void showItem(const Item &item);
    // "Produto não Localizado": the cursor back in the item field, no item found.
    void refuseItem();

    // The comanda shown, its lines and client.
    void showComanda(int number);
    void deleteLine();
    void deleteComanda();
    void changeClient();
    void cashCommand();
    // "Imprimir Mov Caixa": the daily closing, for whoever passes the gate with the right to print the cash.
    void printCash();
    void closePayment();

    // Rows and what is shown from them.
    void reloadComandas();
    void makeCurrent(const std::optional<ComandaHeader> &header);
    bool locate(int number);
    void selectLines(int number);
    void showTotal();
    void showCaption(CaptionForm form);
    void showHistory();
    void say(const QString &text);
    bool ask(const QString &text);
    // The number the number field holds; std::nullopt when it is empty or not a number.
    std::optional<int> typedNumber() const;

    Session &m_session;
    CashState m_cash;
    QList<ComandaListEntry> m_comandas;
    std::optional<ComandaHeader> m_header; // the current comanda
    QList<ComandaLine> m_lines;            // the lines selected (of the number typed or shown)

    Ribbon *m_ribbon = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_attendant = nullptr;
    QLineEdit *m_item = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_return = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_itemName = nullptr;
    QTableView *m_comandaGrid = nullptr;
    QStandardItemModel *m_comandaModel = nullptr;
    QTableView *m_lineGrid = nullptr;
    QStandardItemModel *m_lineModel = nullptr;
    QLabel *m_caption = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QListWidget *m_history = nullptr;
    QLabel *m_company = nullptr;
    QLabel *m_cashFlag = nullptr;
    QLabel *m_cashCaption = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_closePayment = nullptr;
    bool m_opened = false;
    bool m_ready = false; // shown and taking keys
    bool m_passingItem = false;
    bool m_quietNumber = false; // the cursor is put back in the number field: no message on entering
    std::optional<Item> m_found; // the item the item field holds, once found
};

} // namespace orlena
