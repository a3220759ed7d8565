/*
 * Declares the range print, adjustment and page print dialogs. Each one exposes its widgets
 * through getters, so the fields can be read or set from outside, and keeps its print or confirm
 * step private, run only by its button. The two print screens hold a reference to the session, so
 * the session must outlive them.
 */
#pragma once
// "Etiquetas Codigo de Barra" with its two companions: ".: Ajustar Etiqueta :." (the label
// geometry of this workstation) and ".: Imprmir Pagina :." (up to fifteen typed codes).
#include "data/session.h"
#include "labels/barcodelabels.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orlena {

class BarcodeLabelScreen : public QDialog {
    Q_OBJECT
public:
    explicit BarcodeLabelScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *firstCode() const { return m_first; }
    QLineEdit *lastCode() const { return m_last; }
    QLineEdit *company() const { return m_company; }
    QCheckBox *noPrice() const { return m_noPrice; }
    QComboBox *perRow() const { return m_perRow; }
    QComboBox *copies() const { return m_copies; }
    QRadioButton *letterPaper() const { return m_letter; }
    QRadioButton *a4Paper() const { return m_a4; }
    // Null when no button has exactly that caption.
    QPushButton *button(const QString &caption) const;

    // The choices as the fields stand.
    RangeChoice choice() const;

private:
    void print();
    // A reference, not a copy: the dialog reads the session's databases and company at each print.
    Session &m_session;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QLineEdit *m_company = nullptr;
    QCheckBox *m_noPrice = nullptr;
    QComboBox *m_perRow = nullptr;
    QComboBox *m_copies = nullptr;
    QRadioButton *m_letter = nullptr;
    QRadioButton *m_a4 = nullptr;
    QList<QPushButton *> m_buttons;
};

class LabelAdjustmentScreen : public QDialog {
    Q_OBJECT
public:
    explicit LabelAdjustmentScreen(QWidget *parent = nullptr);

    // Counts from 1; any other number gives nullptr.
    QLineEdit *field(int line) const { return m_fields.value(line - 1); } // lines 1 to 6
    QPushButton *button(const QString &caption) const;

private:
    void confirm();
    QList<QLineEdit *> m_fields;
    QList<QPushButton *> m_buttons;
};

class LabelPageScreen : public QDialog {
    Q_OBJECT
public:
    explicit LabelPageScreen(Session &session, QWidget *parent = nullptr);

    // Counts from 1; outside 1 to 15 it gives nullptr.
    QLineEdit *line(int n) const { return m_lines.value(n - 1); } // lines 1 to 15
    QPushButton *printButton() const { return m_print; }

private:
    void print();
    Session &m_session;
    QList<QLineEdit *> m_lines;
    QPushButton *m_print = nullptr;
};

} // namespace orlena
