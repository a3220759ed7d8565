#include "app/maintenancescreens.h"

#include "app/maintenance.h"
#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"

#include <QFocusEvent>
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
    ScreenFrame frame(this, QStringLiteral("Cadastro da Empresa"));

    // As wide as the EMPRESA columns of this database: the server refuses longer text, and an
    // older installation may have wider columns than a new one.
    const QSqlDatabase main = m_session.main();
    const auto width = [&main](const char *column, int usual) {
        return TextWidth(main, QStringLiteral("EMPRESA"), QLatin1String(column), usual);
    };
    FormRows rows(this);
    m_fields[Name] = rows.line(QStringLiteral("Empresa"), width("EMPRESA", 40), "empresa");
    m_fields[Address] = rows.line(QStringLiteral("Endereço"), width("ENDERECO", 40), "endereco");
    m_fields[City] = rows.line(QStringLiteral("Cidade"), width("CIDADE", 20), "cidade");
    m_fields[State] = rows.line(QStringLiteral("Estado"), width("ESTADO", 2), "estado");
    m_fields[Cnpj] = rows.line(QStringLiteral("CNPJ"), width("CNPJ", 20), "cnpj");
    m_fields[StateRegistration] = rows.line(QStringLiteral("I Estadual"), width("IESTADUAL", 20), "iestadual");
    m_fields[Phone] = rows.line(QStringLiteral("Telefone"), width("FAX", 20), "telefone");
    for (QLineEdit *edit : m_fields)
        ForceUpperCase(edit);
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();

    m_return = frame.addButton(QStringLiteral("Retornar"), "retornar");
    m_return->setToolTip(QStringLiteral("Confirma e retornar ao menu principal"));
    // Enter walks the fields in screen order; the state registration ends the walk on the button,
    // leaving the telephone to be reached by Tab or the mouse, as the salons are used to.
    rows.enterWalk(m_return);
    EnterMovesTo(m_fields[StateRegistration], m_return);

    connect(m_return, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });

    try {
        const CompanyValues r = LoadCompanyValues(m_session.main());
        m_loaded = r;
        m_fields[Name]->setText(r.CompanyName);
        m_fields[Address]->setText(r.CompanyAddress);
        m_fields[City]->setText(r.CompanyCity);
        m_fields[State]->setText(r.CompanyState);
        m_fields[Cnpj]->setText(r.CompanyCnpj);
        m_fields[StateRegistration]->setText(r.CompanyStateRegistration);
        m_fields[Phone]->setText(r.CompanyPhone);
    } catch (const std::exception &e) {
        // Storing empty fields over a row that could not be read would erase the company data.
        m_loadError = FailureText(e);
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
            ShowFailure(m_loadError, this);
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
        SaveCompanyValues(m_session.main(), m_loaded, r);
        // Read back rather than copy the fields: receipts and reports print what the database holds.
        m_session.company = LoadCompanyValues(m_session.main());
        return true;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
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
    ScreenFrame frame(this, QStringLiteral("Inicializa Arquivos"));

    auto *hint = new QLabel(QStringLiteral("Marque  S para os arquivos que deseja zerar"), this);
    hint->setAlignment(Qt::AlignCenter);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    frame.body()->addWidget(hint);

    static const char *const captions[FieldCount] = {"Arquivo de Produtos",
                                                     "Ficha de Movimento do estoque",
                                                     "Contas a Receber",
                                                     "Contas a Pagar",
                                                     "Controle de Caixa/Faturamento",
                                                     "Arquivo de serviços"};
    static const char *const names[FieldCount] = {"produtos", "estoque", "receber", "pagar", "caixa", "servicos"};
    FormRows rows(this);
    for (int i = 0; i < FieldCount; ++i) {
        // One letter; no forced capitals: only a capital "S" empties a group, so a stray small
        // letter can never wipe a file.
        QLineEdit *edit = rows.line(QString::fromUtf8(captions[i]), 1, names[i]);
        edit->setText(No);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(WidthForChars(edit, 1) + 14);
        edit->installEventFilter(this);
        m_fields[i] = edit;
    }
    // The captions and their letters as one block in the middle, under the centred hint.
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(rows.layout());
    centred->addStretch();
    frame.body()->addLayout(centred);
    frame.body()->addStretch();

    m_confirm = frame.addButton(QStringLiteral("Confirmar"), "confirmar");
    m_return = frame.addButton(QStringLiteral("Retornar"), "retornar");
    rows.enterWalk(m_confirm);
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
            EmptyGroup(*m_session.connections, step.group);
        } catch (const std::exception &e) {
            // Each group is its own transaction: the ones done stay done, this one is untouched,
            // and the rest are not attempted.
            ShowFailure(e, this);
            reject();
            return;
        }
    }
    ShowMessageBox(Attention, QStringLiteral("|       Processo Concluindo       |"), QStringLiteral("1"), QString(), this);
    accept();
}

} // namespace orlena
