/*
 * Dialogs that ask for a period, and on two of them a product code, then preview one of the stock
 * reports. StockReportScreen::print reads the two date fields through ReadPeriod, asks the
 * subclass's produce for the report, previews it and closes the dialog with accept. When produce
 * throws, the refusal or failure is shown and the screen stays open with Imprimir enabled again.
 * The entries and issues screens share their layout through buildScreen. The movement card screen
 * lays out its own rows, fills the product's name when the code field is left or a product is
 * picked, and refuses to produce without a code.
 */
#include "stock/stockreportscreens.h"

#include "common/dates.h"
#include "platform/catalog.h"
#include "platform/sql.h"
#include "report/output.h"
#include "stock/productscreens.h"
#include "stock/products.h"
#include "stock/stockmoves.h"
#include "stock/stockreports.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

namespace {

// The notice of a date field that holds no date: what the conversion says, after the system's
// own words.
QString wrongDateText(QLineEdit *from, QLineEdit *to)
{
    // The start field is checked first, so when both fields are wrong only the start field's text
    // is named.
    for (QLineEdit *f : {from, to})
        if (!FieldDate(f))
            return QStringLiteral("Erro em uma das datas\n\"%1\" não é uma data válida (DD/MM/AA).").arg(f->text());
    // Empty when both fields convert; print builds this text before ReadPeriod runs, from the
    // fields as they stand at that moment.
    return {};
}

} // namespace

StockReportScreen::StockReportScreen(Session &session, const QString &caption, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(caption);
    setModal(true);
}

void StockReportScreen::print()
{
    // The notice text is built on every call, even when both dates are good, and ReadPeriod
    // receives it; an empty result means ReadPeriod refused, and print returns without touching
    // the button.
    const auto period = ReadPeriod(m_from, m_to, wrongDateText(m_from, m_to), this);
    if (!period)
        return;
    // Disabled before the report is built, so a second click cannot start another one; it comes
    // back only after a refusal or failure below, or when either date is edited.
    m_print->setEnabled(false);
    try {
        // period->first is the start date and period->second the end, in that order as produce
        // expects.
        const report::Output out = produce(period->first, period->second);
        report::PreviewOutput(out, this);
        // The dialog closes only after the preview returns; the return also skips re-enabling the
        // button.
        accept();
        return;
    } catch (const InputRefused &e) {
        ShowNotice(e.text, this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // Reached only after a refusal or failure: Imprimir is usable again and focus returns to the
    // start date for another try.
    m_print->setEnabled(true);
    m_from->setFocus();
}

// --- Entries --------------------------------------------------------------------------------

namespace {

// The frame every stock report screen shares: the heading, the rows, the two buttons.
template <typename Screen>
void buildScreen(Screen *s, const QString &header, const QString &banner, FormRows &rows, QLineEdit *&from,
                 QLineEdit *&to, QPushButton *&print, QPushButton *&back, const QString &backCaption,
                 const QString &periodCaption)
{
    // The frame is the shared heading and button bar; the body receives the banner, the form rows
    // and a stretch, in that order.
    ScreenFrame frame(s, header);
    // The banner label is added only when its text is non-empty; it is set bold.
    if (!banner.isEmpty()) {
        auto *b = new QLabel(banner, s);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        frame.body()->addWidget(b);
    }
    // The two period fields are written back through the references, which is how the caller's
    // m_from and m_to get set.
    std::tie(from, to) = AddPeriodRow(rows, periodCaption);
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    back = frame.addButton(backCaption, "retorna");
    back->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    // Back closes with reject, so the caller sees the report screen as cancelled.
    QObject::connect(back, &QPushButton::clicked, s, &QDialog::reject);
    // Typing a date again makes the report available again.
    for (QLineEdit *e : {from, to})
        QObject::connect(e, &QLineEdit::textEdited, print, [print] { print->setEnabled(true); });
}

} // namespace

StockEntriesScreen::StockEntriesScreen(Session &session, QWidget *parent)
    : StockReportScreen(session, QStringLiteral("Listagem de Entrada no estoque"), parent)
{
    FormRows rows(this);
    // The banner and period captions go in exactly as written, trailing spaces included.
    buildScreen(this, QStringLiteral("Entrada no Estoque"), QStringLiteral("Movimento "), rows, m_from, m_to, m_print,
                m_back, QStringLiteral("&Retorna"), QStringLiteral("Periodo de "));
    // Enter in the end date moves to Imprimir, the last stop on this screen.
    EnterMovesTo(m_to, m_print);
    QWidget::setTabOrder(m_to, m_print);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    m_from->setFocus();
    resize(420, 200);
}

report::Output StockEntriesScreen::produce(const QDate &from, const QDate &to)
{
    return StockEntriesReport(m_session.main(), m_session.company, from, to);
}

// --- Issues ---------------------------------------------------------------------------------

StockIssuesScreen::StockIssuesScreen(Session &session, QWidget *parent)
    : StockReportScreen(session, QStringLiteral("Relatorio de Saida"), parent)
{
    FormRows rows(this);
    buildScreen(this, QStringLiteral("Saida no Estoque"), QStringLiteral("Movimento de Saida"), rows, m_from, m_to,
                m_print, m_back, QStringLiteral("&Retorna"), QStringLiteral("Periodo "));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("codigo"));
    // The code's maximum length follows ESTFIC's CODIGO column as TextWidth reports it, and the
    // field is sized to show that many characters.
    const int width = TextWidth(session.main(), QStringLiteral("ESTFIC"), QStringLiteral("CODIGO"), 14);
    m_code->setMaxLength(width);
    m_code->setFixedWidth(WidthForChars(m_code, width));
    ForceUpperCase(m_code);
    TellWhenCut(m_code, QStringLiteral("Cod Produto"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_code);
    row->addWidget(new QLabel(QStringLiteral("(p/todos Cod, não informar)"), this));
    row->addStretch();
    // The code row is added to the same FormRows after the period row.
    rows.add(QStringLiteral("Cod Produto"), row, m_code);
    // Enter walks the period, then the code, then prints.
    EnterMovesTo(m_to, m_code);
    EnterMovesTo(m_code, m_print);
    QWidget::setTabOrder(m_to, m_code);
    QWidget::setTabOrder(m_code, m_print);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    m_from->setFocus();
    resize(460, 230);
}

report::Output StockIssuesScreen::produce(const QDate &from, const QDate &to)
{
    // The code goes through untrimmed; per the report's contract a whole number becomes six digits
    // ("12" -> "000012") and an empty code lists every product.
    return StockIssuesReport(m_session.main(), m_session.company, from, to, m_code->text());
}

// --- Movement card --------------------------------------------------------------------------

MovementCardScreen::MovementCardScreen(Session &session, QWidget *parent)
    : StockReportScreen(session, QStringLiteral("Ficha de Movimento"), parent)
{
    // Built by hand instead of with buildScreen because the code and name rows come before the
    // period and there is a third button.
    ScreenFrame frame(this, QStringLiteral("Ficha de Movimento"));
    FormRows rows(this);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("codigo"));
    // Here the length comes from PRODUTOS.CODIGO, not from ESTFIC as on the issues screen.
    const int width = TextWidth(session.main(), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), 14);
    m_code->setMaxLength(width);
    m_code->setFixedWidth(WidthForChars(m_code, width));
    m_code->setToolTip(QStringLiteral("Codigo do Produto"));
    ForceUpperCase(m_code);
    TellWhenCut(m_code, QStringLiteral("Codigo Produto"));
    rows.add(QStringLiteral("Codigo Produto"), m_code);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nome"));
    // Read-only and never focused: only codeLeft and locate write the product's name.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_name->setFixedWidth(WidthForChars(m_name, 36));
    m_name->setToolTip(QStringLiteral("Nome do produto"));
    rows.add(QStringLiteral("Nome"), m_name);
    std::tie(m_from, m_to) = AddPeriodRow(rows, QStringLiteral("Periodo"));
    m_from->setToolTip(QStringLiteral("Periodo para filtro de data"));
    m_to->setToolTip(QStringLiteral("Periodo para filtro de data"));
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    m_locate = frame.addButton(QStringLiteral("&Localizar"), "localizar");
    m_print = frame.addButton(QStringLiteral("&Imprimir"), "imprimir");
    m_back = frame.addButton(QStringLiteral("&Sair"), "sair");
    m_back->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_locate, &QPushButton::clicked, this, [this] { locate(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    // Leaving the code field runs codeLeft; the code field gets no EnterMovesTo, since codeLeft
    // moves focus itself.
    WhenLeft(m_code, [this] { codeLeft(); });
    EnterMovesTo(m_to, m_print);
    QWidget::setTabOrder(m_code, m_from);
    QWidget::setTabOrder(m_from, m_to);
    QWidget::setTabOrder(m_to, m_print);
    for (QLineEdit *e : {m_from, m_to})
        connect(e, &QLineEdit::textEdited, m_print, [this] { m_print->setEnabled(true); });
    m_code->setFocus();
    resize(480, 240);
}

void MovementCardScreen::codeLeft()
{
    // When focus is still in the code field, codeLeft was reached without focus going elsewhere,
    // and only then is focus moved to the start date; when the user has already tabbed or clicked
    // away, focus stays where it went.
    const bool byEnter = focusWidget() == m_code;
    const QString code = m_code->text().trimmed();
    // The trimmed text is written back, so "  AB " becomes "AB" both in the field and in the
    // query.
    m_code->setText(code);
    // An empty code clears the name without querying the database.
    if (code.isEmpty()) {
        m_name->clear();
        if (byEnter)
            m_from->setFocus();
        return;
    }
    std::optional<QVariant> name;
    try {
        // FIRST 1 with ORDER BY ID: when several products share the code, the name of the lowest
        // ID is shown.
        name = SqlValue(m_session.main(), QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                        {code});
    } catch (const std::exception &e) {
        // On a failed query the name field keeps whatever it held.
        ShowFailure(e, this);
        return;
    }
    // An unknown code clears the name, shows the notice and puts the selected code back under the
    // cursor for retyping.
    if (!name) {
        m_name->clear();
        ShowNotice(ProductNotFoundText(), this);
        m_code->setFocus(Qt::OtherFocusReason);
        m_code->selectAll();
        return;
    }
    m_name->setText(name->toString());
    if (byEnter)
        m_from->setFocus();
}

void MovementCardScreen::locate()
{
    // Whatever the lookup hands back replaces the typed code, even an empty one.
    const QString code = ProductLookup::choose(m_session.main(), this);
    m_code->setText(code);
    // Cleared before the query, so the name stays blank when the query finds nothing or fails.
    m_name->clear();
    if (code.isEmpty())
        return;
    try {
        if (const auto name = SqlValue(m_session.main(),
                                       QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                                       {code}))
            m_name->setText(name->toString());
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    // Focus goes to the start date even after a failed name query.
    m_from->setFocus();
}

report::Output MovementCardScreen::produce(const QDate &from, const QDate &to)
{
    // The code is checked here rather than in print, so a missing code comes back as an
    // InputRefused notice and the screen stays open.
    const QString code = m_code->text().trimmed();
    if (code.isEmpty())
        throw InputRefused(QStringLiteral("Informe o código do produto."));
    return MovementCardReport(m_session.main(), m_session.company, code, from, to);
}

} // namespace orlena
