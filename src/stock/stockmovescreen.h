/*
 * Declares the stock-movement dialog. It owns the form's widgets and the serial code reader, and
 * keeps the product last found so that confirm records against it. The accessors hand out the
 * widgets, letting other code drive the form through its fields. The private handlers run as
 * fields are entered or left and as buttons are pressed.
 */
#pragma once
// "Movimenta Estoque": an entry or an issue of one product typed by the operator, or read by the
// serial code reader, stored with its balance in one go.
#include "data/session.h"
#include "stock/stockmoves.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orlena {

class CodeReader;

class StockMoveScreen : public QDialog {
    Q_OBJECT
public:
    explicit StockMoveScreen(Session &session, QWidget *parent = nullptr);
    ~StockMoveScreen() override;

    QLineEdit *productField() const { return m_code; }
    QToolButton *productLookupButton() const { return m_productLookup; }
    QLabel *productName() const { return m_name; }
    QLineEdit *dateField() const { return m_date; }
    QLineEdit *historyField() const { return m_history; }
    QLineEdit *movementField() const { return m_movement; }
    QLabel *movementLabel() const { return m_movementLabel; }
    QLineEdit *quantityField() const { return m_quantity; }
    // The cost the product carries: kept out of sight, Enter passes through it on an entry.
    QLineEdit *costField() const { return m_cost; }
    QLineEdit *valueField() const { return m_value; }
    QLineEdit *supplierField() const { return m_supplier; }
    QToolButton *supplierLookupButton() const { return m_supplierLookup; }
    QLabel *supplierChange() const { return m_change; }
    QLabel *stockLabel() const { return m_stock; }
    QLabel *readerNote() const { return m_readerNote; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *backButton() const { return m_back; }
    // Whether the serial code reader is reading.
    bool readerOn() const;

protected:
    void showEvent(QShowEvent *event) override;
    // Stops the reader on every close before the dialog ends.
    void done(int result) override;

private:
    void productEntered();
    void productLeft();
    void showProduct(bool byEnter);
    void lookUpProduct();
    void movementLeft();
    void quantityLeft();
    void supplierLeft();
    void lookUpSupplier();
    void confirm();
    void startReader();
    void codesRead();
    void setEntryFields(bool visible);
    void notice(const QString &text);
    void keepFocus(QLineEdit *field);

    Session &m_session;
    // The product found by the last lookup. It is empty before any lookup, after a failed one and
    // after a movement is stored; confirm records only while its code matches the code field.
    std::optional<MovementProduct> m_product;
    QLineEdit *m_code = nullptr;
    QToolButton *m_productLookup = nullptr;
    QLabel *m_name = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_history = nullptr;
    QLineEdit *m_movement = nullptr;
    QLabel *m_movementLabel = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_supplier = nullptr;
    QToolButton *m_supplierLookup = nullptr;
    QLabel *m_change = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_readerNote = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_back = nullptr;
    CodeReader *m_reader = nullptr;
    // Codes from the reader waiting for codesRead; while it holds any, a call is already
    // scheduled.
    QStringList m_codesRead;
    // Set on the first show, so the reader starts once.
    bool m_shown = false;
};

} // namespace orlena
