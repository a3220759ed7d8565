/*
 * Turns typed voucher fields into a Voucher, stores it as one VALES row, sums a professional's
 * balance, and builds the statement and receipt reports. StoreVoucher and ReadStaffStatement both
 * call StaffNameOrThrow first, so an unknown code throws StaffNotFound before anything is written
 * or listed. ReadStaffStatement reads the movements once in date order: movements before the
 * period, or with no date, go into the opening balance, and the rest carry a running balance.
 * StaffStatementReport lays that result out twice, as a printed report and as rows of text.
 * VoucherReceipt reads nothing from the database.
 */
#include "staff/vouchers.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

namespace orlena {

using namespace report;

// The message always comes from StaffNotFoundText. The code is kept on the exception so a caller
// can tell which professional was missing.
StaffNotFound::StaffNotFound(int c) : DbError(StaffNotFoundText()), code(c) {}

QString StaffNotFoundText()
{
    return QStringLiteral("|      Funcionario Não Localizado...        |");
}

QString VoucherErrorText()
{
    return QStringLiteral("|   Erro no preenchimento...    |");
}

QString VoucherKindText(const QString &typed)
{
    // The text is trimmed and upper-cased first, so " c" is a credit. An empty text or any other
    // letter, such as "X", becomes "D".
    return typed.trimmed().toUpper() == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("D");
}

QString VoucherKindCaption(const QString &kindText)
{
    return VoucherKindText(kindText) == QLatin1String("C") ? QStringLiteral("Credito") : QStringLiteral("Debito");
}

std::optional<Voucher> ReadVoucher(const QString &code, const QString &date, const QString &history,
                                   const QString &amount, const QString &kind)
{
    // Only the code, the date and the amount can fail. The history is taken as typed and its
    // length is not checked here, so a history that is too long only fails in StoreVoucher.
    bool isCode = false;
    const int staff = code.trimmed().toInt(&isCode);
    const std::optional<QDate> day = ParseDateText(date);
    const std::optional<Money> value = Money::Parse(amount);
    if (!isCode || !day || !value)
        return std::nullopt;
    Voucher v;
    v.staffCode = staff;
    v.date = *day;
    v.history = history;
    v.amount = *value;
    // The kind can never fail to read: anything but "C" is a debit.
    v.kind = VoucherKindText(kind) == QLatin1String("C") ? VoucherKind::Credit : VoucherKind::Debit;
    return v;
}

QString StaffNameOrThrow(const QSqlDatabase &main, int code)
{
    // The code treats an empty result as no professional with that code. FIRST 1 takes a single
    // name even if the code appears on several rows.
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO = ?"), {code});
    if (!name)
        throw StaffNotFound(code);
    return name->toString();
}

void StoreVoucher(Connections &connections, const Voucher &voucher)
{
    // The lookup runs inside the same transaction as the insert, so a StaffNotFound thrown from
    // the lambda leaves no row behind.
    RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        StaffNameOrThrow(db, voucher.staffCode);
        // Only one of the two amount columns is written. The balance sums skip the empty one.
        const char *column = voucher.kind == VoucherKind::Credit ? "CREDITO" : "DEBITO";
        InsertRow(db, QStringLiteral("VALES"),
                  {{"ID", AllocateId(connections, QStringLiteral("VALES"))},
                   {"CODIGO", voucher.staffCode},
                   {"DATA", voucher.date},
                   {"HISTORICO", voucher.history},
                   {column, voucher.amount.toDouble()}});
    });
}

QString StaffBalanceQuery()
{
    // Two plain sums: a fifth cheaper than one sum of a difference worked out row by row.
    return QStringLiteral("SELECT COALESCE(SUM(DEBITO), 0) - COALESCE(SUM(CREDITO), 0) FROM VALES WHERE CODIGO = ?");
}

Money StaffBalanceOf(const QVariant &sum)
{
    return sum.isNull() ? Money() : Money::FromDouble(sum.toDouble());
}

Money StaffBalance(const QSqlDatabase &main, int staffCode)
{
    // Example: debits of 100.00 and 20.00 and a credit of 30.00 give 90.00 owed. A negative result
    // means the professional has more credit than debit.
    return StaffBalanceOf(SqlValue(main, StaffBalanceQuery(), {staffCode}).value_or(QVariant()));
}

QString BalanceText(Money balance)
{
    return FormatNumberRight(QStringLiteral("0.00"), 12, balance.toDouble());
}

StaffStatement ReadStaffStatement(const QSqlDatabase &main, int staffCode, const QDate &from, const QDate &to)
{
    StaffStatement s;
    s.staffCode = staffCode;
    s.staffName = StaffNameOrThrow(main, staffCode);
    s.from = from;
    s.to = to;
    // Date order, and within a day the order the movements were recorded in: a voucher typed
    // days late still stands on its own date.
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT DATA, HISTORICO, DEBITO, CREDITO FROM VALES WHERE CODIGO = ? "
                                         "ORDER BY DATA NULLS FIRST, ID"),
                          {staffCode});
    // The running balance starts at zero and is reset to the opening after every early row, so the
    // first line in the period builds on the whole opening.
    Money running;
    while (rows.next()) {
        const QVariant day = rows.value("DATA");
        const Money debit = Money::FromDouble(rows.number("DEBITO"));
        const Money credit = Money::FromDouble(rows.number("CREDITO"));
        // Example with from on the 1st of March: an undated debit of 50 and a debit of 100 in
        // February make an opening of 150. A credit of 30 on the 5th then shows 120, and a debit
        // of 20 on the 10th shows 140, which is the total.
        const QDate date = day.isNull() ? QDate() : day.toDate();
        // A movement without a date belongs to no period: it counts in the opening balance, so
        // that the statement always ends on the professional's whole balance.
        if (!date.isValid() || date < from) {
            s.opening += debit - credit;
            running = s.opening;
            continue;
        }
        // The rows are in date order, so once one is past `to`, every later row is too. Those
        // movements are left out of the lines and of the total.
        if (to.isValid() && date > to)
            break;
        running += debit - credit;
        s.lines << StaffStatementLine{date, rows.text("HISTORICO"), debit, credit, running};
    }
    // With no movement in the period, the total is the opening, 150 in the example above.
    s.total = s.lines.isEmpty() ? s.opening : s.lines.last().balance;
    return s;
}

Output StaffStatementReport(const QSqlDatabase &main, const CompanyValues &company, int staffCode, const QDate &from,
                            const QDate &to)
{
    const StaffStatement s = ReadStaffStatement(main, staffCode, from, to);
    const auto amount = [](Money m) { return FormatNumber(QStringLiteral("##0.00"), m.toDouble()); };
    Output out;
    Report r;
    r.name = QStringLiteral("Ficha de Controle de Funcionário");
    r.paper = Paper::Letter;
    // The page header uses label and value pairs: company name then print date, and on the next
    // line the professional's code and name.
    const int head = r.addLayout({Slot{0, 26}, Slot{26, 120}, Slot{150, 14}, Slot{164, 32}});
    r.pageHeader = {Report::text(r.name, true, 1.4),
                    Line::of(head, {QStringLiteral("EMPRESA"), company.CompanyName, QStringLiteral("DATA"), ReportDateTime()}),
                    Line::of(head, {QStringLiteral("Funcionario"),
                                    QString::number(s.staffCode) + QStringLiteral(" - ") + s.staffName}),
                    Line::ruled()};
    const double right = r.usableWidth();
    // The last slot takes whatever width is left after 170, so the balance column ends at the
    // right margin whatever the paper's usable width.
    const int cols = r.addLayout({Slot{0, 18}, Slot{20, 96}, Slot{118, 24, Qt::AlignRight}, Slot{144, 24, Qt::AlignRight},
                                  Slot{170, right - 170, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("Data"), QStringLiteral("Historico"), QStringLiteral("Débito"),
                             QStringLiteral("Crédito"), QStringLiteral("Saldo")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;

    // The balance the running balance starts from, so that the reader can follow it from the
    // first line.
    const QStringList opening{ShortDateText(s.from), QStringLiteral("Saldo anterior"), QString(), QString(),
                              amount(s.opening)};
    // One group holds everything: the opening row as its header and one block per movement.
    Group all;
    all.header.lines = {Line::of(cols, opening)};
    // The table gets the same rows as the printout, in the same order: opening, each movement,
    // then the total. An export therefore holds the same figures.
    out.table.rows << opening;
    for (const StaffStatementLine &l : s.lines) {
        const QStringList texts{ShortDateText(l.date), l.history, amount(l.debit), amount(l.credit), amount(l.balance)};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    const int totals = r.addLayout({Slot{118, 50}, Slot{170, right - 170, Qt::AlignRight}});
    const QString total = FormatNumber(QStringLiteral("#0.00"), s.total.toDouble());
    r.summary.lines = {Line::ruled(), Line::of(totals, {QStringLiteral("Total"), total}, true)};
    out.table.rows << QStringList{QString(), QStringLiteral("Total"), QString(), QString(), total};
    out.report = r;
    return out;
}

Output VoucherReceipt(const CompanyValues &company, const QString &staffName, Money amount, const QString &history,
                      const QString &typedDate)
{
    Output out;
    Report r;
    r.name = QStringLiteral("R E C I B O");
    r.paper = Paper::A4;
    r.fontPt = 12;
    const double width = r.usableWidth();
    // The title line gives its last 60 units to the amount, right-aligned, opposite "R E C I B O".
    const int title = r.addLayout({Slot{0, width - 60}, Slot{width - 60, 60, Qt::AlignRight}});
    const int field = r.addLayout({Slot{0, 34}, Slot{34, width - 34}});
    // The place, the signature rule and the name stack centred on the right half of the page.
    const int place = r.addLayout({Slot{width / 2, width / 2, Qt::AlignHCenter}});
    const QString value = QStringLiteral("R$ ") + FormatNumber(QStringLiteral("0.00"), amount.toDouble());
    Line heading = Line::of(title, {r.name, value}, true);
    heading.scale = 1.6;
    // The date is used as typed, not reformatted, after city and state.
    const QString where = company.CompanyCity + QLatin1Char('-') + company.CompanyState + QLatin1Char(' ') + typedDate;
    // Each gap is an empty text line for vertical spacing.
    const auto gap = [] { return Report::text(QString()); };
    Group receipt;
    receipt.details << Block{{heading, gap(), gap(), Line::of(field, {QStringLiteral("Recebemos da"), company.CompanyName}),
                              gap(), Line::of(field, {QStringLiteral("Referente a"), history}), gap(), gap(),
                              Line::of(place, {where}), gap(), gap(), gap(),
                              Line::of(place, {QStringLiteral("________________________________________")}),
                              Line::of(place, {staffName})}};
    r.groups << receipt;
    // One table row with six columns holds the same values as the printed receipt.
    out.table.headers = {QStringLiteral("RECIBO"), QStringLiteral("VALOR"), QStringLiteral("EMPRESA"),
                         QStringLiteral("REFERENTE"), QStringLiteral("LOCAL E DATA"), QStringLiteral("FUNCIONARIO")};
    out.table.rows << QStringList{r.name, value, company.CompanyName, history, where, staffName};
    out.report = r;
    return out;
}

} // namespace orlena
