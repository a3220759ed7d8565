/*
 * Keeps the payable titles in PAGARQ and their movements in PAGFIC, which are tied to a title by
 * supplier code and trimmed number rather than by ID. ConfirmTitle checks the typed fields outside
 * any transaction. Then, inside one transaction, it registers, edits, settles or reverses a title:
 * it locks the supplier and title rows, refuses a number the supplier already has, and adds a
 * movement (a debit on register and reversal, a credit on settle). DeleteTitle audits and removes
 * a title together with its movements. SupplierMovements and SupplierCardReport read those
 * movements back as a supplier's card for a period.
 */
#include "finance/payables.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/audit.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orlena {

QString TitleNotFoundQuestion() { return QStringLiteral("Dupolicata nao Localizada, Cadastra?"); }
QString SupplierNotFoundText() { return QStringLiteral("         Fornecedor não Cadastrado            "); }

namespace {

// Every query read through TitleOf selects these columns. The trailing space lets WHERE or ORDER
// BY be appended directly.
const QString TitleColumns = QStringLiteral(
    "SELECT ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO FROM PAGARQ ");

// Null date columns read as invalid QDates, and that is how the code below tells an unsettled
// title: settled.isValid() is false. The number is trimmed here so comparisons with typed numbers
// match.
PayableTitle TitleOf(SqlRows &r)
{
    PayableTitle t;
    t.id = r.integer("ID");
    t.number = r.text("DUPLICATA").trimmed();
    t.supplier = r.integer("CODIGO");
    t.name = r.text("NOME");
    t.issued = r.value("EMISSAO").toDate();
    t.due = r.value("VENCIMENTO").toDate();
    t.settled = r.value("BAIXA").toDate();
    t.value = Money::FromDouble(r.number("VALOR"));
    t.interest = Money::FromDouble(r.number("JUROS"));
    t.type = r.integer("TIPO");
    t.bank = r.text("BANCO");
    return t;
}

// With lock, the row is held for the rest of the transaction, so two desks acting on one title
// take turns. ConfirmTitle and DeleteTitle lock; the plain reads do not.
std::optional<PayableTitle> TitleById(const QSqlDatabase &db, int id, bool lock)
{
    SqlRows r = RunSql(db, TitleColumns + QStringLiteral("WHERE ID = ?") + (lock ? QStringLiteral(" WITH LOCK") : QString()),
                       {id});
    if (!r.next())
        return std::nullopt;
    return TitleOf(r);
}

// " 42 " gives 42; "4x" and an empty text give nothing.
std::optional<int> Whole(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A typed field read once, before anything is stored: empty (left as stored), or its value;
// anything else is refused naming the field.
std::optional<int> WholeField(const QString &text, const QString &caption)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> n = Whole(text);
    if (!n)
        throw AccountRefused(QStringLiteral("\"%1\" não é um número: %2").arg(caption, text.trimmed()));
    return n;
}

std::optional<Money> MoneyField(const QString &text, const QString &caption)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Money> m = Money::Parse(text);
    if (!m)
        throw AccountRefused(QStringLiteral("\"%1\" não é um valor: %2").arg(caption, text.trimmed()));
    return m;
}

// Slashes and underscores are dropped only to test for emptiness. An untouched field such as
// "__/__/__" counts as empty and leaves the column as stored. "12/__/24" is not empty, so it goes
// to ParseDateText as typed and is refused if it does not parse.
std::optional<QDate> DateField(const QString &text, const QString &caption)
{
    QString bare = text;
    bare.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    if (bare.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QDate> d = ParseDateText(text);
    if (!d)
        throw AccountRefused(QStringLiteral("\"%1\" não é uma data válida (DD/MM/AA): %2").arg(caption, text.trimmed()));
    return d;
}

// The typed fields, checked.
struct TitleFields {
    QString number, name, bank;
    std::optional<int> supplier, type;
    std::optional<Money> value, interest;
    std::optional<QDate> issued, due, settled, reversal;
};

// Every field is checked here, before any transaction, so one bad field refuses the whole act and
// nothing is written. Name and bank are cut to 30 and 10 characters without a refusal, while a
// number longer than 15 characters is refused.
TitleFields ReadFields(const TitleInput &in)
{
    TitleFields f;
    f.number = in.number.trimmed();
    if (f.number.isEmpty() || f.number.size() > 15)
        throw AccountRefused(QStringLiteral("O número do título tem de 1 a 15 caracteres."));
    f.name = in.name.trimmed().left(30);
    f.bank = in.bank.trimmed().left(10);
    f.supplier = WholeField(in.supplier, QStringLiteral("Codigo"));
    f.type = WholeField(in.type, QStringLiteral("Tipo"));
    f.value = MoneyField(in.value, QStringLiteral("Valor"));
    f.interest = MoneyField(in.interest, QStringLiteral("Juros"));
    f.issued = DateField(in.issued, QStringLiteral("Emissao"));
    f.due = DateField(in.due, QStringLiteral("Vencimento"));
    f.settled = DateField(in.settled, QStringLiteral("Baixa"));
    f.reversal = DateField(in.reversal, QStringLiteral("Estorno"));
    return f;
}

// The typed values; an empty field leaves its column as stored. BAIXA is the settling act's.
ColumnValues TitleValues(const TitleFields &f)
{
    // Number, name and bank are always written, even when empty after trimming; the other columns
    // are written only when typed.
    ColumnValues v{{"DUPLICATA", f.number}, {"NOME", f.name}, {"BANCO", f.bank}};
    if (f.supplier)
        v << ColumnValue{"CODIGO", *f.supplier};
    if (f.type)
        v << ColumnValue{"TIPO", *f.type};
    if (f.value)
        v << ColumnValue{"VALOR", f.value->toDouble()};
    if (f.interest)
        v << ColumnValue{"JUROS", f.interest->toDouble()};
    if (f.issued)
        v << ColumnValue{"EMISSAO", *f.issued};
    if (f.due)
        v << ColumnValue{"VENCIMENTO", *f.due};
    return v;
}

// The movement of an act, made from the title as the act left it.
void Movement(Connections &c, const QSqlDatabase &db, int titleId, const QString &dc, const QDate &date)
{
    const std::optional<PayableTitle> t = TitleById(db, titleId, false);
    if (!t)
        throw std::logic_error("payable title vanished inside its own transaction");
    ColumnValues v{{"ID", AllocateId(c, QStringLiteral("PAGFIC"))},
                   {"DUPLICATA", t->number},
                   {"CODIGO", t->supplier},
                   {"DATA", date},
                   {"VALOR", t->value.toDouble()},
                   {"JUROS", t->interest.toDouble()},
                   {"DC", dc}};
    if (t->due.isValid())
        v << ColumnValue{"VENCIMENTO", t->due};
    InsertRow(db, QStringLiteral("PAGFIC"), v);
}

// Locks the supplier's row: two desks storing titles of one supplier meet here, the second
// waiting for the first and then seeing its title. False when no supplier has the code.
bool LockSupplier(const QSqlDatabase &db, int supplier)
{
    // FIRST 1 because one row is enough to know the code exists. finish() closes the result set
    // once that is known.
    SqlRows lock = RunSql(db, QStringLiteral("SELECT FIRST 1 ID FROM FORNECEDOR WHERE CODIGO = ? WITH LOCK"), {supplier});
    const bool found = lock.next();
    lock.finish();
    return found;
}

// exceptId keeps the title being edited from matching itself; registering passes 0. Numbers
// compare trimmed, so "A1" and "A1   " count as the same title.
bool SupplierHasNumber(const QSqlDatabase &db, int supplier, const QString &number, int exceptId)
{
    return SqlValue(db,
                    QStringLiteral("SELECT FIRST 1 ID FROM PAGARQ WHERE CODIGO = ? AND TRIM(DUPLICATA) = ? AND ID <> ?"),
                    {supplier, number, exceptId})
        .has_value();
}

QString TakenText(const QString &number) { return QStringLiteral("O fornecedor já tem o título %1 cadastrado.").arg(number); }

} // namespace

// When several titles share the trimmed number, for example under different suppliers, the first
// by DUPLICATA and then ID is returned.
std::optional<PayableTitle> FindTitle(const QSqlDatabase &main, const QString &number)
{
    SqlRows r = RunSql(main, TitleColumns + QStringLiteral("WHERE TRIM(DUPLICATA) = ? ORDER BY DUPLICATA, ID ROWS 1"),
                       {number.trimmed()});
    if (!r.next())
        return std::nullopt;
    return TitleOf(r);
}

std::optional<PayableTitle> TitleWithId(const QSqlDatabase &main, int id) { return TitleById(main, id, false); }

QList<PayableTitle> AllTitles(const QSqlDatabase &main)
{
    QList<PayableTitle> titles;
    SqlRows r = RunSql(main, TitleColumns + QStringLiteral("ORDER BY DUPLICATA, ID"));
    while (r.next())
        titles << TitleOf(r);
    return titles;
}

// Codes are zero-padded to three digits: code 2 named "CHEQUE" becomes "002 CHEQUE", the form
// ReadKindChoice reads back.
QStringList SettlementCodeChoices(const QSqlDatabase &main)
{
    QStringList choices;
    SqlRows r = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM TIPBAIXA ORDER BY CODIGO, ID"));
    while (r.next())
        choices << QString::number(r.integer("CODIGO")).rightJustified(3, QLatin1Char('0')) + QLatin1Char(' ') +
                       r.text("NOME").trimmed();
    return choices;
}

// The date each act needs is checked before the transaction opens and the rest of the work happens
// inside it, so a refusal anywhere leaves nothing written. Returns the ID of the title registered
// or changed.
int ConfirmTitle(Connections &connections, TitleAct act, int foundId, const TitleInput &input)
{
    const TitleFields f = ReadFields(input);
    if (act == TitleAct::Register && !f.issued)
        throw AccountRefused(QStringLiteral("Informe a data de emissão (DD/MM/AA)."));
    if (act == TitleAct::Settle && !f.settled)
        throw AccountRefused(QStringLiteral("Informe a data da baixa (DD/MM/AA)."));
    if (act == TitleAct::Reverse && !f.reversal)
        throw AccountRefused(QStringLiteral("Informe a data do estorno (DD/MM/AA)."));
    return RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        if (act == TitleAct::Register) {
            if (f.settled)
                throw AccountRefused(QStringLiteral("Para baixar o título use \"F6/Baixar\"."));
            // A missing code and a code with no supplier row are refused alike.
            if (!f.supplier || !LockSupplier(db, *f.supplier))
                throw AccountRefused(SupplierNotFoundText());
            if (SupplierHasNumber(db, *f.supplier, f.number, 0))
                throw AccountRefused(TakenText(f.number));
            const int id = AllocateId(connections, QStringLiteral("PAGARQ"));
            ColumnValues v = TitleValues(f);
            v.prepend(ColumnValue{"ID", id});
            InsertRow(db, QStringLiteral("PAGARQ"), v);
            // Registering writes a debit movement on the issue date.
            Movement(connections, db, id, QStringLiteral("D"), *f.issued);
            return id;
        }
        // A foundId of 0 means no title was located. The typed number must still match the located
        // title, so a title's number can't be changed through this path.
        const std::optional<PayableTitle> title = foundId != 0 ? TitleById(db, foundId, true) : std::nullopt;
        if (!title || title->number != f.number)
            throw AccountRefused(QStringLiteral("Localize o título %1 antes de confirmar.").arg(f.number));
        // Moving the title to another supplier needs that supplier to exist and not already have
        // the number; the title's own ID is excluded from the check.
        if (f.supplier && *f.supplier != title->supplier) {
            if (!LockSupplier(db, *f.supplier))
                throw AccountRefused(SupplierNotFoundText());
            if (SupplierHasNumber(db, *f.supplier, f.number, title->id))
                throw AccountRefused(TakenText(f.number));
        }
        ColumnValues v = TitleValues(f);
        switch (act) {
        case TitleAct::Edit:
            // Edit may not change BAIXA. On an unsettled title an empty field gives QDate(), which
            // equals the invalid stored date, so the edit passes. Typing a date there, or clearing
            // a stored one, is refused.
            if (f.settled.value_or(QDate()) != title->settled)
                throw AccountRefused(title->settled.isValid()
                                         ? QStringLiteral("Para desfazer a baixa use \"Limpar Baixa\".")
                                         : QStringLiteral("Para baixar o título use \"F6/Baixar\"."));
            break;
        case TitleAct::Settle:
            if (title->settled.isValid())
                throw AccountRefused(
                    QStringLiteral("O título %1 já foi baixado em %2.").arg(f.number, ShortDateText(title->settled)));
            v << ColumnValue{"BAIXA", *f.settled};
            break;
        case TitleAct::Reverse:
            if (!title->settled.isValid())
                throw AccountRefused(QStringLiteral("O título %1 não está baixado.").arg(f.number));
            // The audit is written before the update, so it keeps the row with its settlement
            // date.
            RecordAudit(db, QStringLiteral("Estorno de baixa de título a pagar"),
                        QStringLiteral("PAGARQ %1").arg(title->id),
                        RowsAsText(db, QStringLiteral("SELECT * FROM PAGARQ WHERE ID = ?"), {title->id}));
            // A null date-typed value, so the update clears the column.
            v << ColumnValue{"BAIXA", QVariant(QMetaType::fromType<QDate>())};
            break;
        case TitleAct::Register: break;
        }
        UpdateRows(db, QStringLiteral("PAGARQ"), v, {{"ID", title->id}});
        // The movements follow their title to its new supplier: they are told by number and
        // supplier, and the card and the deletion find them there.
        if (f.supplier && *f.supplier != title->supplier)
            RunSql(db, QStringLiteral("UPDATE PAGFIC SET CODIGO = ? WHERE CODIGO = ? AND TRIM(DUPLICATA) = ?"),
                   {*f.supplier, title->supplier, title->number});
        // The movement comes after the update and the PAGFIC move, so Movement reads the title as
        // changed. Settle adds a credit on the settlement date, reversal a debit on the reversal
        // date, and edit adds none.
        if (act == TitleAct::Settle)
            Movement(connections, db, title->id, QStringLiteral("C"), *f.settled);
        else if (act == TitleAct::Reverse)
            Movement(connections, db, title->id, QStringLiteral("D"), *f.reversal);
        return title->id;
    });
}

// A foundId of 0 returns false without opening a transaction, and a title already gone when it is
// locked also returns false. The audit text holds the title row and its movements as they were.
// Both are then deleted through the supplier and trimmed number that tie them together.
bool DeleteTitle(Connections &connections, int foundId)
{
    if (foundId == 0)
        return false;
    return RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        const std::optional<PayableTitle> title = TitleById(db, foundId, true);
        if (!title)
            return false;
        const QString before =
            RowsAsText(db, QStringLiteral("SELECT * FROM PAGARQ WHERE ID = ?"), {title->id}) + QLatin1Char('\n') +
            RowsAsText(db, QStringLiteral("SELECT * FROM PAGFIC WHERE CODIGO = ? AND TRIM(DUPLICATA) = ? ORDER BY ID"),
                       {title->supplier, title->number});
        RecordAudit(db, QStringLiteral("Exclusão de título a pagar"), QStringLiteral("PAGARQ %1").arg(title->id), before);
        DeleteRows(db, QStringLiteral("PAGARQ"), {{"ID", title->id}});
        RunSql(db, QStringLiteral("DELETE FROM PAGFIC WHERE CODIGO = ? AND TRIM(DUPLICATA) = ?"),
               {title->supplier, title->number});
        return true;
    });
}

QList<SupplierMovement> SupplierMovements(const QSqlDatabase &main, int supplier, const QDate &from, const QDate &to)
{
    // By date, then as recorded; put in that order here, cheaper than a sort on the server.
    std::vector<std::pair<qint64, SupplierMovement>> rows;
    // Both ends of the period are included.
    SqlRows r = RunSql(main, QStringLiteral("SELECT ID, DATA, DUPLICATA, DC, VALOR FROM PAGFIC WHERE CODIGO = ? AND DATA >= ? "
                                            "AND DATA <= ?"),
                       {supplier, from, to});
    // A DC of "D", in any case or padding, is a debit; every other value counts as a credit.
    while (r.next())
        rows.emplace_back(r.value("ID").toLongLong(),
                          SupplierMovement{r.value("DATA").toDate(), r.text("DUPLICATA").trimmed(),
                                           r.text("DC").trimmed().toUpper() == QLatin1String("D"),
                                           Money::FromDouble(r.number("VALOR"))});
    // Rows of the same date keep ID order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.second.date != b.second.date ? a.second.date < b.second.date : a.first < b.first;
    });
    QList<SupplierMovement> list;
    list.reserve(qsizetype(rows.size()));
    for (auto &row : rows)
        list << std::move(row.second);
    return list;
}

// Refuses a supplier code that SupplierName does not find. Each movement fills one line: a debit
// prints its amount under DEBITO and the zero text under CREDITO, and a credit the other way
// round. out.table gets the same texts as the printed lines.
report::Output SupplierCardReport(const QSqlDatabase &main, const CompanyValues &company, int supplier, const QDate &from,
                                  const QDate &to)
{
    using namespace report;
    const std::optional<QString> name = SupplierName(main, supplier);
    if (!name)
        throw AccountRefused(SupplierNotFoundText());
    Output out;
    Report r;
    r.name = QStringLiteral("Contas a Pagar - Ficha de conta Corrente");
    r.paper = Paper::A4;
    r.pageHeader = {Report::text(QStringLiteral("Contas a Pagar - Ficha de conta Corrente"), true, 1.4),
                    Report::text(QStringLiteral("EMPRESA   ") + company.CompanyName),
                    Report::text(QStringLiteral("FORNECEDOR ") + QString::number(supplier).rightJustified(7) +
                                 QStringLiteral("  -  ") + *name),
                    Report::text(QStringLiteral("PERIODO   ") + ShortDateText(from) + QStringLiteral(" A ") + ShortDateText(to)),
                    Line::ruled()};
    const int cols = r.addLayout({Slot{0, 20}, Slot{24, 90}, Slot{118, 34, Qt::AlignRight}, Slot{156, 34, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("DEBITO"),
                             QStringLiteral("CREDITO")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    const QString zero = FormatNumber(QStringLiteral("#,##0.00"), 0.0);
    for (const SupplierMovement &m : SupplierMovements(main, supplier, from, to)) {
        const QString amount = FormatNumber(QStringLiteral("#,##0.00"), m.value.toDouble());
        const QStringList texts{ShortDateText(m.date), m.number, m.debit ? amount : zero, m.debit ? zero : amount};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    // The summary is only a closing rule; no totals are summed.
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
