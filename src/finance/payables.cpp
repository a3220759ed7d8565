#include "finance/payables.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

namespace orlena {

QString TitleNotFoundQuestion() { return QStringLiteral("Dupolicata nao Localizada, Cadastra?"); }
QString SupplierNotFoundText() { return QStringLiteral("         Fornecedor não Cadastrado            "); }

namespace {

const QString TitleColumns = QStringLiteral(
    "SELECT ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO FROM PAGARQ ");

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

std::optional<PayableTitle> TitleById(const QSqlDatabase &db, int id, bool lock)
{
    SqlRows r = RunSql(db, TitleColumns + QStringLiteral("WHERE ID = ?") + (lock ? QStringLiteral(" WITH LOCK") : QString()),
                       {id});
    if (!r.next())
        return std::nullopt;
    return TitleOf(r);
}

std::optional<int> Whole(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The typed values that are numbers and dates; the others are left as stored.
ColumnValues TitleValues(const TitleInput &in)
{
    ColumnValues v{{"DUPLICATA", in.number.trimmed()}, {"NOME", in.name.trimmed().left(30)},
                   {"BANCO", in.bank.trimmed().left(10)}};
    if (const auto code = Whole(in.supplier))
        v << ColumnValue{"CODIGO", *code};
    if (const auto type = Whole(in.type))
        v << ColumnValue{"TIPO", *type};
    if (const auto value = Money::Parse(in.value))
        v << ColumnValue{"VALOR", value->toDouble()};
    if (const auto interest = Money::Parse(in.interest))
        v << ColumnValue{"JUROS", interest->toDouble()};
    if (const auto d = ParseDateText(in.issued))
        v << ColumnValue{"EMISSAO", *d};
    if (const auto d = ParseDateText(in.due))
        v << ColumnValue{"VENCIMENTO", *d};
    if (const auto d = ParseDateText(in.settled))
        v << ColumnValue{"BAIXA", *d};
    return v;
}

void Movement(Connections &c, const QSqlDatabase &db, const TitleInput &in, const QString &dc, const QString &dateText)
{
    ColumnValues v{{"ID", AllocateId(c, QStringLiteral("PAGFIC"))}, {"DUPLICATA", in.number.trimmed()}, {"DC", dc}};
    if (const auto code = Whole(in.supplier))
        v << ColumnValue{"CODIGO", *code};
    if (const auto d = ParseDateText(dateText))
        v << ColumnValue{"DATA", *d};
    if (const auto d = ParseDateText(in.due))
        v << ColumnValue{"VENCIMENTO", *d};
    if (const auto value = Money::Parse(in.value))
        v << ColumnValue{"VALOR", value->toDouble()};
    if (const auto interest = Money::Parse(in.interest))
        v << ColumnValue{"JUROS", interest->toDouble()};
    InsertRow(db, QStringLiteral("PAGFIC"), v);
}

} // namespace

std::optional<PayableTitle> FindTitle(const QSqlDatabase &main, const QString &number)
{
    SqlRows r = RunSql(main, TitleColumns + QStringLiteral("WHERE TRIM(DUPLICATA) = ? ORDER BY DUPLICATA, ID ROWS 1"),
                       {number.trimmed()});
    if (!r.next())
        return std::nullopt;
    return TitleOf(r);
}

QList<PayableTitle> AllTitles(const QSqlDatabase &main)
{
    QList<PayableTitle> titles;
    SqlRows r = RunSql(main, TitleColumns + QStringLiteral("ORDER BY DUPLICATA, ID"));
    while (r.next())
        titles << TitleOf(r);
    return titles;
}

std::optional<QString> SupplierName(const QSqlDatabase &main, int supplier)
{
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = ?"), {supplier});
    if (!name)
        return std::nullopt;
    return name->toString().trimmed();
}

int ConfirmTitle(Connections &connections, TitleAct act, int foundId, const TitleInput &input)
{
    const QString number = input.number.trimmed();
    if (number.isEmpty() || number.size() > 15)
        throw AccountRefused(QStringLiteral("O número do título tem de 1 a 15 caracteres."));
    if (act == TitleAct::Settle && !ParseDateText(input.settled))
        throw AccountRefused(QStringLiteral("Informe a data da baixa (DD/MM/AA)."));
    return RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        if (act == TitleAct::Register) {
            const std::optional<int> supplier = Whole(input.supplier);
            // The supplier's row is the lock two desks registering for it meet at: the second
            // waits for the first, then sees its title.
            SqlRows lock = RunSql(db, QStringLiteral("SELECT FIRST 1 ID FROM FORNECEDOR WHERE CODIGO = ? WITH LOCK"),
                                  {supplier.value_or(-1)});
            if (!supplier || !lock.next())
                throw AccountRefused(SupplierNotFoundText());
            lock.finish();
            if (SqlValue(db, QStringLiteral("SELECT FIRST 1 ID FROM PAGARQ WHERE CODIGO = ? AND TRIM(DUPLICATA) = ?"),
                         {*supplier, number}))
                throw AccountRefused(QStringLiteral("O fornecedor já tem o título %1 cadastrado.").arg(number));
            const int id = AllocateId(connections, QStringLiteral("PAGARQ"));
            ColumnValues v = TitleValues(input);
            v.prepend(ColumnValue{"ID", id});
            InsertRow(db, QStringLiteral("PAGARQ"), v);
            Movement(connections, db, input, QStringLiteral("D"), input.issued);
            return id;
        }
        const std::optional<PayableTitle> title = foundId != 0 ? TitleById(db, foundId, true) : std::nullopt;
        if (!title || title->number != number)
            throw AccountRefused(QStringLiteral("Localize o título %1 antes de confirmar.").arg(number));
        if (act == TitleAct::Settle && title->settled.isValid())
            throw AccountRefused(QStringLiteral("O título %1 já foi baixado em %2.").arg(number, ShortDateText(title->settled)));
        UpdateRows(db, QStringLiteral("PAGARQ"), TitleValues(input), {{"ID", title->id}});
        if (act == TitleAct::Settle)
            Movement(connections, db, input, QStringLiteral("C"), input.settled);
        return title->id;
    });
}

bool DeleteTitle(Connections &connections, int foundId)
{
    if (foundId == 0)
        return false;
    return RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        const std::optional<PayableTitle> title = TitleById(db, foundId, true);
        if (!title)
            return false;
        DeleteRows(db, QStringLiteral("PAGARQ"), {{"ID", title->id}});
        RunSql(db, QStringLiteral("DELETE FROM PAGFIC WHERE CODIGO = ? AND TRIM(DUPLICATA) = ?"),
               {title->supplier, title->number});
        return true;
    });
}

QList<SupplierMovement> SupplierMovements(const QSqlDatabase &main, int supplier, const QDate &from, const QDate &to)
{
    QList<SupplierMovement> list;
    SqlRows r = RunSql(main, QStringLiteral("SELECT DATA, DUPLICATA, DC, VALOR FROM PAGFIC WHERE CODIGO = ? AND DATA >= ? "
                                            "AND DATA <= ? ORDER BY DATA, ID"),
                       {supplier, from, to});
    while (r.next())
        list << SupplierMovement{r.value("DATA").toDate(), r.text("DUPLICATA").trimmed(),
                                 r.text("DC").trimmed().toUpper() == QLatin1String("D"),
                                 Money::FromDouble(r.number("VALOR"))};
    return list;
}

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
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
