/*
 * Dialogs that gather the choices for the client card and the return list and preview the reports
 * built from them. ClientCardScreen checks each field as it is left: the client code is looked up
 * and its name shown, a session field falls back to "0" and a blank item becomes "0". Lookup
 * buttons fill the fields from search dialogs. Printing runs these checks again, builds a
 * ClientCardChoice and previews it, while ReturnListScreen reads a period and previews the returns
 * due. Either dialog is accepted only after a preview succeeded and stays open on any failure.
 */
#include "clients/clientcardscreens.h"

#include "cash/cashscreens.h"
#include "clients/clientcard.h"
#include "clients/clientscreens.h"
#include "report/output.h"
#include "stock/productscreens.h"
#include "stock/products.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Bold label shown above the return list's period row.
QLabel *banner(const QString &text, QWidget *parent)
{
    auto *b = new QLabel(text, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// A session field: a whole number, "0" when it holds anything else.
void wholeOrZero(QLineEdit *field)
{
    // Any text CodeNumber rejects is replaced by "0".
    if (!CodeNumber(field->text().trimmed()))
        field->setText(QStringLiteral("0"));
}

} // namespace

// --- Client card ----------------------------------------------------------------------------

ClientCardScreen::ClientCardScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Movimento de Produto por clientes"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Relatório produto por Cliente"));
    FormRows rows(this);

    m_client = new QLineEdit(this);
    m_client->setObjectName(QStringLiteral("cliente"));
    m_client->setMaxLength(9);
    m_client->setFixedWidth(WidthForChars(m_client, 8));
    m_clientSearch = LookupButton("pesquisaCliente", QStringLiteral("Pesquisa Cliente"), this);
    m_clientName = new QLabel(this);
    m_clientName->setObjectName(QStringLiteral("nomeCliente"));
    m_clientName->setMinimumWidth(WidthForChars(m_clientName, 30));
    auto *clientRow = new QHBoxLayout;
    clientRow->addWidget(m_client);
    clientRow->addWidget(m_clientSearch);
    clientRow->addSpacing(8);
    clientRow->addWidget(m_clientName);
    clientRow->addStretch();
    rows.add(QStringLiteral("Codigo do Cliente"), clientRow, m_client);

    // Both session fields start at "0" and take up to nine characters.
    auto sessionField = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(9);
        e->setFixedWidth(WidthForChars(e, 7));
        e->setText(QStringLiteral("0"));
        return e;
    };
    m_first = sessionField("caixaInicial");
    m_firstPicker = LookupButton("escolheCaixaInicial", QStringLiteral("Escolher o caixa"), this);
    m_last = sessionField("caixaFinal");
    m_lastPicker = LookupButton("escolheCaixaFinal", QStringLiteral("Escolher o caixa"), this);
    auto *sessionRow = new QHBoxLayout;
    sessionRow->addWidget(m_first);
    sessionRow->addWidget(m_firstPicker);
    sessionRow->addSpacing(8);
    sessionRow->addWidget(new QLabel(QStringLiteral("a"), this));
    sessionRow->addSpacing(8);
    sessionRow->addWidget(m_last);
    sessionRow->addWidget(m_lastPicker);
    sessionRow->addStretch();
    rows.add(QStringLiteral("do Caixa Numero"), sessionRow, m_first);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("tipo"));
    m_kind->addItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    // Index 1 is "Sintético", matching ClientCardKind's default; print maps index 0 to Detailed
    // and any other to Summed.
    m_kind->setCurrentIndex(1);
    m_kind->setFixedWidth(WidthForChars(m_kind, 14));
    rows.add(QStringLiteral("Tipo de Relatório"), m_kind);

    m_item = new QLineEdit(this);
    m_item->setObjectName(QStringLiteral("produto"));
    m_item->setMaxLength(14);
    m_item->setFixedWidth(WidthForChars(m_item, 14));
    // "0" is the item value ClientCardLines reads as every item.
    m_item->setText(QStringLiteral("0"));
    ForceUpperCase(m_item);
    m_itemLookup = LookupButton("pesquisaProduto", QStringLiteral("Pesquisa Produto"), this);
    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(m_item);
    itemRow->addWidget(m_itemLookup);
    itemRow->addSpacing(8);
    itemRow->addWidget(new QLabel(QStringLiteral("(0 = todos os produtos)"), this));
    itemRow->addStretch();
    rows.add(QStringLiteral("Cod Produto"), itemRow, m_item);
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();

    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    m_back = frame.addButton(QStringLiteral("&Sair"), "sair");
    m_back->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });

    WhenLeft(m_client, [this] {
        // Whether focus is still on the field is read before clientLeft, which can move focus back
        // after a failed lookup; only in that case does focus jump on, so a Tab or click keeps its
        // own destination.
        const bool byEnter = focusWidget() == m_client;
        if (clientLeft() && byEnter)
            m_first->setFocus();
    });
    for (QLineEdit *s : {m_first, m_last}) {
        // The first session field leads to the last, and the last leads to the report kind.
        QWidget *next = s == m_first ? static_cast<QWidget *>(m_last) : static_cast<QWidget *>(m_kind);
        WhenLeft(s, [this, s, next] {
            const bool byEnter = focusWidget() == s;
            wholeOrZero(s);
            if (byEnter)
                next->setFocus();
        });
    }
    EnterMovesTo(m_kind, m_item);
    WhenLeft(m_item, [this] {
        const bool byEnter = focusWidget() == m_item;
        // A blank item is put back to "0", so the field shows what will be used.
        if (m_item->text().trimmed().isEmpty())
            m_item->setText(QStringLiteral("0"));
        if (byEnter)
            m_print->setFocus();
    });
    QWidget::setTabOrder(m_client, m_first);
    QWidget::setTabOrder(m_first, m_last);
    QWidget::setTabOrder(m_last, m_kind);
    QWidget::setTabOrder(m_kind, m_item);
    QWidget::setTabOrder(m_item, m_print);

    connect(m_clientSearch, &QToolButton::clicked, this, [this] {
        // A chosen client also goes through clientLeft, so the name label is filled; a cancelled
        // search leaves the field as it was.
        if (const std::optional<int> code = ClientSearch::ChooseClient(this, m_session.main())) {
            m_client->setText(QString::number(*code));
            clientLeft();
        }
        m_client->setFocus();
    });
    for (auto [picker, field] : {std::pair{m_firstPicker, m_first}, std::pair{m_lastPicker, m_last}}) {
        connect(picker, &QToolButton::clicked, this, [this, field] {
            try {
                // A failed pick shows the failure and leaves the field's text unchanged.
                field->setText(QString::number(PickCashSession(m_session.main(), this)));
            } catch (const std::exception &e) {
                ShowFailure(e, this);
            }
            field->setFocus();
        });
    }
    connect(m_itemLookup, &QToolButton::clicked, this, [this] {
        const QString code = ProductLookup::choose(m_session.main(), this);
        // A kit is no item of the card: only product codes are taken.
        if (!code.isEmpty() && !code.startsWith(QLatin1Char('*')))
            m_item->setText(code);
        m_item->setFocus();
    });
    m_client->setFocus();
    resize(560, 280);
}

bool ClientCardScreen::clientLeft()
{
    // Text that is no whole number gives no code, so there is no lookup and the not-located notice
    // follows.
    const std::optional<int> code = CodeNumber(m_client->text().trimmed());
    std::optional<QString> name;
    try {
        if (code)
            name = ClientNameByCode(m_session.main(), *code);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    if (!name) {
        m_clientName->clear();
        ShowNotice(ClientNotLocatedText(), this);
        m_client->setFocus(Qt::OtherFocusReason);
        m_client->selectAll();
        return false;
    }
    // The field is rewritten from the parsed number, so it holds the plain code.
    m_client->setText(QString::number(*code));
    m_clientName->setText(*name);
    return true;
}

void ClientCardScreen::print()
{
    // The client lookup runs again, so printing without a known client stops here with the notice.
    if (!clientLeft())
        return;
    // A session that is no whole number makes both "0".
    if (!CodeNumber(m_first->text().trimmed()) || !CodeNumber(m_last->text().trimmed())) {
        m_first->setText(QStringLiteral("0"));
        m_last->setText(QStringLiteral("0"));
    }
    if (m_item->text().trimmed().isEmpty())
        m_item->setText(QStringLiteral("0"));
    ClientCardChoice choice;
    // These dereferences hold because the client passed clientLeft and both session fields were
    // made whole numbers just above.
    choice.client = *CodeNumber(m_client->text().trimmed());
    choice.firstSession = *CodeNumber(m_first->text().trimmed());
    choice.lastSession = *CodeNumber(m_last->text().trimmed());
    choice.kind = m_kind->currentIndex() == 0 ? ClientCardKind::Detailed : ClientCardKind::Summed;
    // Anything but "0" is passed on as is, and ClientCardLines filters by it as an item code.
    choice.item = m_item->text().trimmed();
    try {
        // The dialog is accepted only after the preview returns; a failure keeps it open with the
        // choices intact.
        report::PreviewOutput(ClientCardReport(m_session.main(), m_session.company, choice), this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    accept();
}

// --- Return list ----------------------------------------------------------------------------

ReturnListScreen::ReturnListScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Visualiza Retorno Cliente"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Relatório Retorno Cliente"));
    frame.body()->addWidget(banner(QStringLiteral("Informe o período de retorno"), this));
    FormRows rows(this);
    // The period row gives the two date fields that confirm reads.
    std::tie(m_from, m_to) = AddPeriodRow(rows, QStringLiteral("Periodo"));
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    m_confirm = frame.addButton(QStringLiteral("&Confirme"), "confirme");
    m_back = frame.addButton(QStringLiteral("&Retorno"), "retorno");
    m_back->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    EnterMovesTo(m_to, m_confirm);
    QWidget::setTabOrder(m_to, m_confirm);
    m_from->setFocus();
    resize(420, 200);
}

void ReturnListScreen::confirm()
{
    // Without a period nothing is built; the boxed text is handed to ReadPeriod.
    const auto period = ReadPeriod(m_from, m_to, QStringLiteral("|        Data Incorreta....       |"), this);
    if (!period)
        return;
    try {
        // Returns come from the history database, client details from the main one.
        report::PreviewOutput(ReturnListReport(m_session.main(), m_session.connections->db(Db::History),
                                               m_session.company, period->first, period->second),
                              this);
    } catch (const InputRefused &e) {
        ShowNotice(e.text, this);
        m_from->setFocus();
        return;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    accept();
}

} // namespace orlena
