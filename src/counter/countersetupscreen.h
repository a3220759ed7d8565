#pragma once
// "Setup da Comanda": how this workstation puts its receipts out (setup.INI).
#include "counter/countersettings.h"
#include "data/session.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orlena {

class CounterSetupScreen : public QDialog {
    Q_OBJECT
public:
    explicit CounterSetupScreen(Session &session, QWidget *parent = nullptr);

    QComboBox *printerField() const { return m_printer; }
    QComboBox *fontSizeField() const { return m_fontSize; }
    QLineEdit *drawerField() const { return m_drawer; }
    QLineEdit *paperFeedField() const { return m_paperFeed; }
    QLineEdit *printReceiptField() const { return m_printReceipt; }
    QLineEdit *message1Field() const { return m_message1; }
    QLineEdit *message2Field() const { return m_message2; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void save();

    Session &m_session;
    // Every line of the file, the ones the screen does not show included: they are written
    // back as they were read.
    CounterSettings m_settings;
    QComboBox *m_printer = nullptr;
    QComboBox *m_fontSize = nullptr;
    QLineEdit *m_drawer = nullptr;
    QLineEdit *m_paperFeed = nullptr;
    QLineEdit *m_printReceipt = nullptr;
    QLineEdit *m_message1 = nullptr;
    QLineEdit *m_message2 = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace orlena
