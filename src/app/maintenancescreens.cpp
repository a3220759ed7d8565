#include "app/maintenancescreens.h"

#include "app/maintenance.h"
#include "platform/dberror.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orlena {

namespace {

const QString Attention = QStringLiteral("ATENÇÃO");

// Room for `chars` capitals, so that a full field shows its whole text.
int widthForChars(const QWidget *w, int chars)
{
    const QFontMetrics fm(w->font());
    return fm.horizontalAdvance(QString(chars, QLatin1Char('N'))) * 9 / 10 + 14;
}

QLabel *fieldLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

// The wait cursor while the server works: emptying a large stock card takes a moment.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// ---------------------------------------------------------------------------------------------

CompanyDialog::CompanyDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    setModal(true);

    struct FieldDef {
        const char *caption;
        int maxLength;
    };
    // The widths of the EMPRESA columns: the server refuses longer text, so the fields do too.
    static constexpr FieldDef fieldDefs[FieldCount] = {{"Empresa", 40},   {"Endereço", 40},  {"Cidade", 20},
                                               {"Estado", 2},     {"CNPJ", 20},      {"I Estadual", 20},
                                               {"Telefone", 20}};

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    outer->setSpacing(12);
    outer->addWidget(MakeHeader(QStringLiteral("Cadastro da Empresa"), this));

    auto *grid = new QGridLayout;
    grid->setContentsMargins(18, 0, 18, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < FieldCount; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setMaxLength(fieldDefs[i].maxLength);
        edit->setFixedWidth(widthForChars(edit, fieldDefs[i].maxLength));
        ForceUpperCase(edit);
        m_fields[i] = edit;
        grid->addWidget(fieldLabel(QString::fromUtf8(fieldDefs[i].caption), edit, this), i, 0);
        grid->addWidget(edit, i, 1, Qt::AlignLeft);
    }
    grid->setColumnStretch(1, 1);
    m_fields[Name]->setObjectName(QStringLiteral("empresa"));
    m_fields[Address]->setObjectName(QStringLiteral("endereco"));
    m_fields[City]->setObjectName(QStringLiteral("cidade"));
    m_fields[State]->setObjectName(QStringLiteral("estado"));
    m_fields[Cnpj]->setObjectName(QStringLiteral("cnpj"));
    m_fields[StateRegistration]->setObjectName(QStringLiteral("iestadual"));
    m_fields[Phone]->setObjectName(QStringLiteral("telefone"));
    outer->addLayout(grid);
    outer->addStretch();

    m_return = new QPushButton(QStringLiteral("Retornar"), this);
    m_return->setObjectName(QStringLiteral("retornar"));
    m_return->setToolTip(QStringLiteral("Confirma e retornar ao menu principal"));
    m_return->setMinimumWidth(110);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 0, 18, 0);
    buttons->addStretch();
    buttons->addWidget(m_return);
    outer->addLayout(buttons);

    // Enter walks the fields in screen order; the state registration ends the walk on the button,
    // leaving the telephone to be reached by Tab or the mouse, as the salons are used to.
    for (int i = Name; i < StateRegistration; ++i)
        EnterMovesTo(m_fields[i], m_fields[i + 1]);
    EnterMovesTo(m_fields[StateRegistration], m_return);
    EnterMovesTo(m_fields[Phone], m_return);
    for (int i = Name; i < Phone; ++i)
        setTabOrder(m_fields[i], m_fields[i + 1]);
    setTabOrder(m_fields[Phone], m_return);

    connect(m_return, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });

    try {
        const CompanyValues r = LoadCompanyValues(m_session.main());
        m_fields[Name]->setText(r.CompanyName);
        m_fields[Address]->setText(r.CompanyAddress);
        m_fields[City]->setText(r.CompanyCity);
        m_fields[State]->setText(r.CompanyState);
        m_fields[Cnpj]->setText(r.CompanyCnpj);
        m_fields[StateRegistration]->setText(r.CompanyStateRegistration);
        m_fields[Phone]->setText(r.CompanyPhone);
    } catch (const DbError &e) {
        // Storing empty fields over a row that could not be read would erase the company data.
        m_loadError = e.text();
        for (QLineEdit *edit : m_fields)
            edit->setEnabled(false);
        m_return->setEnabled(false);
    }
    m_fields[Name]->setFocus();
    resize(sizeHint().expandedTo(QSize(480, 0)));
}

void CompanyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loadError.isEmpty())
        QTimer::singleShot(0, this, [this] {
            ShowMessageBox(Attention, m_loadError, QStringLiteral("1"), QStringLiteral("1"), this);
            QDialog::reject();
        });
}

bool CompanyDialog::store()
{
    CompanyValues r;
    r.CompanyName = m_fields[Name]->text();
    r.CompanyAddress = m_fields[Address]->text();
    r.CompanyCity = m_fields[City]->text();
    r.CompanyState = m_fields[State]->text();
    r.CompanyCnpj = m_fields[Cnpj]->text();
    r.CompanyStateRegistration = m_fields[StateRegistration]->text();
    r.CompanyPhone = m_fields[Phone]->text();
    try {
        SaveCompanyValues(m_session, r);
        return true;
    } catch (const DbError &e) {
        ShowMessageBox(Attention, e.text(), QStringLiteral("1"), QStringLiteral("1"), this);
        return false;
    }
}

void CompanyDialog::reject()
{
    if (!m_loadError.isEmpty()) {
        QDialog::reject();
        return;
    }
    // "Retornar" keeps the screen open after a failed store so the typing can be retried; leaving
    // by Escape or the close box must stay possible even with the server gone, so after the
    // message the screen closes and the operator knows the change was not kept.
    if (store())
        accept();
    else
        QDialog::reject();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Screen order of the fields. The work runs in another order (services before the cash), see
// confirm().
constexpr int ProductsField = 0;
constexpr int StockCardField = 1;
constexpr int ReceivablesField = 2;
constexpr int PayablesField = 3;
constexpr int CashField = 4;
constexpr int ServicesField = 5;
// Only these fields put "N" back when left with anything else; the services field keeps what was
// typed, and Confirmar ignores whatever is not exactly "S".
constexpr int CheckedFields = 5;

const QString Yes = QStringLiteral("S");
const QString No = QStringLiteral("N");

} // namespace

CleanupDialog::CleanupDialog(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Reorganiza todos os Arquivos"));
    setModal(true);

    static const char *const captions[FieldCount] = {"Arquivo de Produtos",
                                                     "Ficha de Movimento do estoque",
                                                     "Contas a Receber",
                                                     "Contas a Pagar",
                                                     "Controle de Caixa/Faturamento",
                                                     "Arquivo de serviços"};
    static const char *const names[FieldCount] = {"produtos", "estoque", "receber", "pagar", "caixa", "servicos"};

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    outer->setSpacing(12);
    outer->addWidget(MakeHeader(QStringLiteral("Inicializa Arquivos"), this));

    auto *hint = new QLabel(QStringLiteral("Marque  S para os arquivos que deseja zerar"), this);
    hint->setAlignment(Qt::AlignCenter);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    outer->addWidget(hint);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < FieldCount; ++i) {
        auto *edit = new QLineEdit(No, this);
        edit->setObjectName(QLatin1String(names[i]));
        // One letter; no forced capitals: only a capital "S" empties a group, so a stray small
        // letter can never wipe a file.
        edit->setMaxLength(1);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(widthForChars(edit, 1) + 14);
        edit->installEventFilter(this);
        m_fields[i] = edit;
        grid->addWidget(fieldLabel(QString::fromUtf8(captions[i]), edit, this), i, 0);
        grid->addWidget(edit, i, 1, Qt::AlignLeft);
    }
    // The captions and their letters as one block in the middle, under the centred hint.
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(grid);
    centred->addStretch();
    outer->addLayout(centred);
    outer->addStretch();

    m_confirm = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirm->setObjectName(QStringLiteral("confirmar"));
    m_return = new QPushButton(QStringLiteral("Retornar"), this);
    m_return->setObjectName(QStringLiteral("retornar"));
    m_confirm->setMinimumWidth(110);
    m_return->setMinimumWidth(110);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_return);
    outer->addLayout(buttons);

    for (int i = 0; i + 1 < FieldCount; ++i) {
        EnterMovesTo(m_fields[i], m_fields[i + 1]);
        setTabOrder(m_fields[i], m_fields[i + 1]);
    }
    EnterMovesTo(m_fields[FieldCount - 1], m_confirm);
    setTabOrder(m_fields[FieldCount - 1], m_confirm);
    setTabOrder(m_confirm, m_return);

    connect(m_confirm, &QPushButton::clicked, this, &CleanupDialog::confirm);
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);

    m_fields[0]->setFocus();
    resize(sizeHint().expandedTo(QSize(420, 0)));
}

bool CleanupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (int i = 0; i < FieldCount; ++i) {
            QLineEdit *edit = m_fields[i];
            if (watched != edit)
                continue;
            if (event->type() == QEvent::FocusIn) {
                // The one letter is selected on entry so that typing replaces it.
                edit->selectAll();
                if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                    QTimer::singleShot(0, edit, &QLineEdit::selectAll); // after the click placed the cursor
            } else if (i < CheckedFields && edit->text() != Yes && edit->text() != No) {
                edit->setText(No);
            }
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CleanupDialog::confirm()
{
    m_confirm->setEnabled(false);

    struct Step {
        int field;
        CleanupGroup group;
    };
    // Services go before the cash group although the screen lists them after it.
    static constexpr Step steps[] = {{ProductsField, CleanupGroup::Products},
                                     {StockCardField, CleanupGroup::StockCard},
                                     {ReceivablesField, CleanupGroup::Receivables},
                                     {PayablesField, CleanupGroup::Payables},
                                     {ServicesField, CleanupGroup::Services},
                                     {CashField, CleanupGroup::CashAndSales}};
    for (const Step &step : steps) {
        if (m_fields[step.field]->text() != Yes)
            continue;
        // The product registry is the one group a salon cannot rebuild from its papers.
        if (step.group == CleanupGroup::Products
            && ShowMessageBox(Attention, QStringLiteral("Tem Certeza que deseja Excluir cadastro de Produtos ?"),
                              QStringLiteral("2"), QStringLiteral("1"), this)
                   != Yes)
            continue;
        try {
            BusyCursor busy;
            EmptyGroup(m_session, step.group);
        } catch (const DbError &e) {
            // Each group is its own transaction: the ones done stay done, this one is untouched,
            // and the rest are not attempted.
            ShowMessageBox(Attention, e.text(), QStringLiteral("1"), QStringLiteral("1"), this);
            reject();
            return;
        }
    }
    ShowMessageBox(Attention, QStringLiteral("|       Processo Concluindo       |"), QStringLiteral("1"), QString(), this);
    accept();
}

} // namespace orlena
