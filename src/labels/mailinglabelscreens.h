#pragma once
// ".: Mala Direta - Etiquetas Endereços :." and "::  Gera Etiquetas ::": address labels for the
// mailing list and for the clients due back.
#include "data/session.h"
#include "labels/mailinglabels.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orlena {

// The "Tamanho da Etiqueta (megapixal)" box both screens show: the height of a row of labels,
// read from EtiHist.INI when the screen opens and written to it whenever the field is left.
class LabelHeightBox;

class MailingLabelScreen : public QDialog {
    Q_OBJECT
public:
    explicit MailingLabelScreen(Session &session, QWidget *parent = nullptr);

    QComboBox *filter() const { return m_filter; }
    QLabel *valueCaption() const { return m_valueCaption; }
    QLineEdit *value() const { return m_value; }
    QLineEdit *height() const;
    QPushButton *button(const QString &caption) const;

private:
    void filterChosen(int index);
    void print();
    Session &m_session;
    QComboBox *m_filter = nullptr;
    QLabel *m_valueCaption = nullptr;
    QLineEdit *m_value = nullptr;
    LabelHeightBox *m_height = nullptr;
    QList<QPushButton *> m_buttons;
};

class ReturnLabelScreen : public QDialog {
    Q_OBJECT
public:
    explicit ReturnLabelScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *from() const { return m_from; }
    QLineEdit *to() const { return m_to; }
    QLineEdit *height() const;
    QPushButton *button(const QString &caption) const;

private:
    void print();
    Session &m_session;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    LabelHeightBox *m_height = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace orlena
