#pragma once
// The screens of the four payables listings: the period, the supplier or settlement code, which
// titles, and where the listing goes ("Impressora" prints at once, "Video/Impressora" shows the
// print preview). Each hands its choices to the logic of payablelistings.h.
#include "data/session.h"
#include "finance/payablelistings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace orlena {
class OutputChoice;
}

namespace orlena {

class PayableListingScreen : public QDialog {
    Q_OBJECT
public:
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QLineEdit *supplierField() const { return m_supplier; }        // null in the settled listing
    QComboBox *kindChoice() const { return m_kind; }                // the settled listing only
    QRadioButton *openChoice() const { return m_open; }             // the due and by-supplier listings
    QRadioButton *settledChoice() const { return m_settled; }
    QRadioButton *allChoice() const { return m_all; }
    OutputChoice *outputChoice() const { return m_output; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *backButton() const { return m_back; }
    QToolButton *lookupButton() const { return m_lookup; }          // the by-supplier listing only

protected:
    PayableListingScreen(Session &session, PayableListing listing, const QString &caption, const QString &banner,
                         QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void print();
    void lookUpSupplier();
    // The listing made and sent where the output choice says; false when nothing went out.
    bool produceAndSend(const PayableListingChoice &choice);

    Session &m_session;
    PayableListing m_listing;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_supplier = nullptr;
    QComboBox *m_kind = nullptr;
    QRadioButton *m_open = nullptr;
    QRadioButton *m_settled = nullptr;
    QRadioButton *m_all = nullptr;
    OutputChoice *m_output = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_back = nullptr;
    QToolButton *m_lookup = nullptr;
};

// "Listagem de Titulos por Periodo": titles due in the period, open, settled or all.
class DuePayablesScreen : public PayableListingScreen {
    Q_OBJECT
public:
    explicit DuePayablesScreen(Session &session, QWidget *parent = nullptr);
};

// "Listagem de Titulos Emitidos": titles issued in the period.
class IssuedPayablesScreen : public PayableListingScreen {
    Q_OBJECT
public:
    explicit IssuedPayablesScreen(Session &session, QWidget *parent = nullptr);
};

// "Listagem de Titulos  Baixados": titles settled in the period, of one settlement code or all.
// The screen stays open for another listing.
class SettledPayablesScreen : public PayableListingScreen {
    Q_OBJECT
public:
    explicit SettledPayablesScreen(Session &session, QWidget *parent = nullptr);
};

// "Listagem por Fornecedor": one supplier's titles (or every supplier's) due in the period.
class SupplierPayablesScreen : public PayableListingScreen {
    Q_OBJECT
public:
    explicit SupplierPayablesScreen(Session &session, QWidget *parent = nullptr);
};

} // namespace orlena
