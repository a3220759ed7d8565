/*
 * Holds the mailing list and return list dialogs, each with a LabelHeightBox that shows and saves
 * the row height in EtiHist.INI. The height is saved whenever its field is left or Restaurar
 * Padrão is pressed, apart from any print, and it is put right again when the print takes it. The
 * mailing screen shows a value field for the birthday and client filters. The return screen takes
 * a period of two dates. Both preview AddressLabels and close only on success.
 */
#include "labels/mailinglabelscreens.h"

#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

// The height group shared by both screens. Its field starts with ReadLabelHeight(), so it shows
// 100 when there is no file.
class LabelHeightBox : public QGroupBox {
public:
    explicit LabelHeightBox(QWidget *parent) : QGroupBox(QStringLiteral("Tamanho da Etiqueta (megapixal)"), parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Coordenadas informadas em Pixels"), this));
        layout->addWidget(new QLabel(QStringLiteral("Somente informar numeros inteiros"), this));
        auto *row = new QHBoxLayout;
        field = new QLineEdit(this);
        field->setMaxLength(6);
        field->setFixedWidth(WidthForChars(field, 6));
        field->setText(QString::number(ReadLabelHeight()));
        restore = new QPushButton(QStringLiteral("Restaurar Padrão"), this);
        restore->setObjectName(QStringLiteral("restaurar"));
        // With autoDefault off, focusing the button does not make it the dialog's default, so
        // Enter elsewhere does not restore the height.
        restore->setAutoDefault(false);
        EnterPresses(restore, restore);
        row->addWidget(field);
        row->addWidget(restore);
        row->addStretch();
        layout->addLayout(row);
        // Leaving the field saves it at once, so a height typed and left is kept even if the
        // dialog then closes with Retornar.
        WhenLeft(field, [this] { store(); });
        connect(restore, &QPushButton::clicked, this, [this] {
            field->setText(QString::number(DefaultLabelHeight));
            // The default is back for the next time too, as the operator meant.
            store();
        });
    }

    // The field as the print takes it: a bad height is put right in the field first.
    int height()
    {
        field->setText(LabelHeightText(field->text()));
        return field->text().toInt();
    }

    void store()
    {
        // The field keeps its corrected text even when the write fails and the failure is shown.
        field->setText(LabelHeightText(field->text()));
        QString error;
        if (!WriteLabelHeight(field->text(), &error))
            ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(LabelHeightPath(), error), window());
    }

    QLineEdit *field = nullptr;
    QPushButton *restore = nullptr;
};

namespace {

// The same lookup as the one in the barcode screens: exact caption, or nullptr.
QPushButton *Find(const QList<QPushButton *> &buttons, const QString &caption)
{
    for (QPushButton *b : buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Enter in the filter list goes where the chosen filter needs the operator next.
class FilterEnter : public QObject {
public:
    FilterEnter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

MailingLabelScreen::MailingLabelScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Mala Direta - Etiquetas Endereços :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Mala Direta"));

    auto *filterBox = new QGroupBox(QStringLiteral("Filtro para impressão"), this);
    auto *filterLayout = new QVBoxLayout(filterBox);
    m_filter = new QComboBox(filterBox);
    m_filter->addItems({QStringLiteral("00 - Todos os Clientes"), QStringLiteral("01 - Filtrar por aniversario"),
                        QStringLiteral("02 - Filtrar por cliente (Cod)")});
    filterLayout->addWidget(m_filter);
    auto *valueRow = new QHBoxLayout;
    m_valueCaption = new QLabel(filterBox);
    m_value = new QLineEdit(filterBox);
    // Up to nine characters, hidden until filter 01 or 02 is chosen.
    m_value->setMaxLength(9);
    m_value->setFixedWidth(WidthForChars(m_value, 9));
    valueRow->addWidget(m_valueCaption);
    valueRow->addWidget(m_value);
    valueRow->addStretch();
    filterLayout->addLayout(valueRow);
    m_valueCaption->hide();
    m_value->hide();
    frame.body()->addWidget(filterBox);

    m_height = new LabelHeightBox(this);
    frame.body()->addWidget(m_height);
    frame.body()->addStretch();

    for (const char *caption : {"Confirmar", "Retornar"})
        m_buttons << frame.addButton(QString::fromUtf8(caption));
    QPushButton *confirm = button(QStringLiteral("Confirmar"));

    // activated is emitted only for a choice made by the operator, so setting the index from code
    // does not show or hide the value field.
    connect(m_filter, &QComboBox::activated, this, [this](int index) { filterChosen(index); });
    // The filter object is parented to the combo and deleted with it.
    m_filter->installEventFilter(new FilterEnter(m_filter, [this, confirm] {
        if (m_filter->currentIndex() == 0)
            confirm->setFocus();
        else
            m_value->setFocus();
    }));
    EnterMovesTo(m_value, confirm);
    EnterMovesTo(m_height->field, confirm);
    connect(confirm, &QPushButton::clicked, this, [this] { print(); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, &QDialog::reject);
    m_filter->setFocus();
    resize(460, sizeHint().height());
}

QLineEdit *MailingLabelScreen::height() const
{
    return m_height->field;
}

QPushButton *MailingLabelScreen::button(const QString &caption) const
{
    return Find(m_buttons, caption);
}

// Filter 01 starts at month "01" and filter 02 at code "0". The text is selected so typing
// replaces it.
void MailingLabelScreen::filterChosen(int index)
{
    if (index == 0) {
        m_valueCaption->hide();
        m_value->hide();
        return;
    }
    m_valueCaption->setText(index == 1 ? QStringLiteral("Aniversariante do mes ") : QStringLiteral("Codigo do Cliente "));
    m_value->setText(index == 1 ? QStringLiteral("01") : QStringLiteral("0"));
    m_valueCaption->show();
    m_value->show();
    m_value->setFocus();
    m_value->selectAll();
}

// The value is written back normalized: month 3 shows "03", client 45 shows "45", and text that is
// no number becomes 1. Only the month is range-checked, before any query; a client code, the
// default 0 included, goes straight to the query, and with filter 00 the value is ignored.
void MailingLabelScreen::print()
{
    const int value = MailingValue(m_value->text());
    m_value->setText(QString::number(value).rightJustified(m_filter->currentIndex() == 1 ? 2 : 1, QLatin1Char('0')));
    const int height = m_height->height();
    const MailingFilter filter = m_filter->currentIndex() == 1   ? MailingFilter::BirthdayMonth
                                 : m_filter->currentIndex() == 2 ? MailingFilter::Client
                                                                 : MailingFilter::All;
    if (filter == MailingFilter::BirthdayMonth && (value < 1 || value > 12)) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("|   Informe o mês do aniversário de 01 a 12   |"),
                       QStringLiteral("1"), QString(), this);
        m_value->setFocus();
        m_value->selectAll();
        return;
    }
    try {
        report::PreviewOutput(AddressLabels(MailingClients(m_session.main(), filter, value), height,
                                            QStringLiteral("Mala Direta")),
                              this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    accept();
}

ReturnLabelScreen::ReturnLabelScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("::  Gera Etiquetas ::"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Gerar Etiquetas"));

    auto *periodBox = new QGroupBox(QStringLiteral("Informe o período de retorno"), this);
    auto *periodLayout = new QHBoxLayout(periodBox);
    m_from = new QLineEdit(periodBox);
    m_to = new QLineEdit(periodBox);
    for (QLineEdit *f : {m_from, m_to}) {
        // Eight characters wide for the masked date.
        DateMask(f);
        f->setFixedWidth(WidthForChars(f, 8));
    }
    periodLayout->addWidget(new QLabel(QStringLiteral("Periodo"), periodBox));
    periodLayout->addWidget(m_from);
    periodLayout->addWidget(new QLabel(QStringLiteral("a"), periodBox));
    periodLayout->addWidget(m_to);
    periodLayout->addStretch();
    frame.body()->addWidget(periodBox);

    m_height = new LabelHeightBox(this);
    frame.body()->addWidget(m_height);
    frame.body()->addStretch();

    // The captions carry '&' mnemonics, so the lookups below must include them.
    for (const char *caption : {"&Confirme", "&Retorno"})
        m_buttons << frame.addButton(QString::fromUtf8(caption));
    QPushButton *confirm = button(QStringLiteral("&Confirme"));
    EnterMovesTo(m_from, m_to);
    EnterMovesTo(m_to, confirm);
    EnterMovesTo(m_height->field, confirm);
    setTabOrder(m_from, m_to);
    connect(confirm, &QPushButton::clicked, this, [this] { print(); });
    connect(button(QStringLiteral("&Retorno")), &QPushButton::clicked, this, &QDialog::reject);
    m_from->setFocus();
    resize(420, sizeHint().height());
}

QLineEdit *ReturnLabelScreen::height() const
{
    return m_height->field;
}

QPushButton *ReturnLabelScreen::button(const QString &caption) const
{
    return Find(m_buttons, caption);
}

// The height is put right before the dates are checked, so the field is corrected even when a date
// is rejected. When both dates are bad, the first one is focused.
void ReturnLabelScreen::print()
{
    const int height = m_height->height();
    const std::optional<QDate> from = FieldDate(m_from);
    const std::optional<QDate> to = FieldDate(m_to);
    if (!from || !to) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("|        Data Incorreta....       |"), QStringLiteral("1"),
                       QString(), this);
        QLineEdit *bad = from ? m_to : m_from;
        bad->setFocus();
        bad->selectAll();
        return;
    }
    try {
        // The due dates come from the history database and the addresses from the main one.
        report::PreviewOutput(AddressLabels(ReturnClients(m_session.connections->db(Db::History), m_session.main(), *from, *to),
                                            height, QStringLiteral("Gerar Etiquetas")),
                              this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    accept();
}

} // namespace orlena
