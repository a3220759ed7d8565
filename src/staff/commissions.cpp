/*
 * Reads a staff member's service rows over a range of cash sessions and works out each row's net
 * and commission from its payment type, the card fee and a percentage. The result becomes a
 * printable report and a spreadsheet table. The reads run in one transaction, with client names
 * and product costs fetched in batches after the rows. The correction functions below change,
 * delete or toggle single SERVICO rows, each in a transaction that saves the row's earlier text to
 * the audit trail and then reads the row back. A row that is gone raises ServiceRowRefused.
 */
#include "staff/commissions.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/audit.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"
#include "staff/vouchers.h"

#include <QHash>

#include <algorithm>

#include <stdexcept>

namespace orlena {

using namespace report;

double TypedNumber(const QString &text)
{
    // Dots become commas before parsing, so 12.5 and 12,5 read the same; text that cannot be read
    // gives 0.
    return ParseNumberText(QString(text.trimmed()).replace(QLatin1Char('.'), QLatin1Char(','))).value_or(0);
}

QString StaffEntry(int code, const QString &name)
{
    return FormatNumber(QStringLiteral("00000"), code) + QLatin1Char(' ') + name;
}

QStringList StaffEntries(const QSqlDatabase &main)
{
    QStringList entries;
    // Ordering by ID after CODIGO keeps rows that share a code in a steady order.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY CODIGO, ID"));
    while (rows.next())
        entries << StaffEntry(rows.integer("CODIGO"), rows.text("NOME"));
    return entries;
}

QString PaymentText(int type)
{
    if (type == ReleasedCommission)
        return QStringLiteral("Din/Ch/Out");
    if (type == HeldCommission)
        return QStringLiteral("Pend C/C");
    // Any type other than released and held reads as a card payment.
    return QStringLiteral("Cart Deb/Cre");
}

// There are three cases by type. A released row takes the gross as its net and its commission on
// the full 100. A held row takes its net after the fee and no commission. Any other type figures
// both net and commission on 100 less the fee. For example, with a fee of 3 a card row's figures
// are taken on 97, and a released row's on 100.
void ComputeCommission(CommissionLine &l, double fee)
{
    l.payment = PaymentText(l.type);
    // A fee or percentage beyond any that makes sense (a stored COMISSAO of millions) counts as
    // one that cannot be read: the net is the gross, the commission 0.
    l.net = l.gross;
    if (l.type != ReleasedCommission) {
        try {
            l.net = l.gross.percentOf(100 - fee);
        } catch (const std::domain_error &) {
            // With the fee cleared, the commission below is figured on the full 100.
            fee = 0;
        }
    }
    // Reset first, so that a failed percentage below leaves 0 and not an earlier value.
    l.commission = Money();
    if (l.type == HeldCommission)
        return;
    try {
        l.commission = l.gross.percentOf(l.type == ReleasedCommission ? 100 : 100 - fee, l.percent);
    } catch (const std::domain_error &) {
    }
}

namespace {

QString typeCondition(PaymentFilter payments)
{
    switch (payments) {
    // Card keeps type 9 only, Cash keeps types 1 and 7, and All keeps all three.
    case PaymentFilter::Card: return QStringLiteral("s.TIPO = 9");
    case PaymentFilter::Cash: return QStringLiteral("s.TIPO IN (1, 7)");
    case PaymentFilter::All: break;
    }
    return QStringLiteral("s.TIPO IN (1, 7, 9)");
}

// A money column of a row as a person reads it; an empty one is 0.
Money amountOf(SqlRows &rows, const char *column)
{
    return Money::FromDouble(rows.number(column));
}

} // namespace

CommissionSheet ReadCommissions(const QSqlDatabase &main, const CommissionChoice &choice)
{
    // One transaction: the rows, the names, the balance and the rent are read as they stood at
    // one moment, and the statements share its start.
    return RunInTransaction(main, [&choice](const QSqlDatabase &db) {
        CommissionSheet sheet;
        sheet.choice = choice;
        {
            // The code is bound twice, in the order its placeholders appear: first in the balance
            // subquery, then in WHERE. FIRST 1 keeps a single row when codes repeat.
            SqlRows staff = RunSql(db,
                                   QStringLiteral("SELECT FIRST 1 NOME, ALUGUEL, (%1) AS SALDO FROM VENDEDOR WHERE CODIGO = ?")
                                       .arg(StaffBalanceQuery()),
                                   {choice.staffCode, choice.staffCode});
            if (!staff.next())
                throw StaffNotFound(choice.staffCode);
            sheet.staffEntry = StaffEntry(choice.staffCode, staff.text("NOME"));
            sheet.rent = amountOf(staff, "ALUGUEL");
            sheet.vouchers = StaffBalanceOf(staff.value("SALDO"));
        }

        // The rows first, on their own: the names and costs they point to are few and are read
        // once each afterwards, instead of once per row. They are put in order here: the server
        // would sort them apart, after walking the index, for a fifth of the whole read.
        SqlRows rows = RunSql(db,
                              QStringLiteral("SELECT s.ID, s.CAIXA, s.DATA, s.CONTROLE, s.COMANDA, s.CLIENTE, s.SERVICO, "
                                             "s.SERVICONOME, s.VALOR, s.COMISSAO, s.TIPO FROM SERVICO s "
                                             "WHERE s.CODIGO = ? AND s.CAIXA >= ? AND s.CAIXA <= ? AND %1")
                                  .arg(typeCondition(choice.payments)),
                              {choice.staffCode, choice.firstCash, choice.lastCash});
        QHash<int, QString> clients;
        QHash<QString, Money> costs;
        while (rows.next()) {
            CommissionLine &l = sheet.lines.emplace_back();
            l.id = rows.integer("ID");
            l.cash = rows.integer("CAIXA");
            l.date = rows.value("DATA").toDate();
            l.control = rows.integer("CONTROLE");
            l.comanda = rows.text("COMANDA");
            l.client = rows.integer("CLIENTE");
            l.serviceCode = rows.text("SERVICO").trimmed();
            l.serviceName = rows.text("SERVICONOME");
            l.type = rows.integer("TIPO");
            l.gross = amountOf(rows, "VALOR");
            // Product commissions take each row's stored COMISSAO; every other kind uses the one
            // percentage chosen.
            l.percent = choice.kind == CommissionKind::Product ? rows.number("COMISSAO") : choice.percent;
            // Codes are gathered as keys with blank values, so each client and each product is
            // looked up once however many rows share it.
            clients.insert(l.client, QString());
            // Rows without a service code get no cost lookup and keep a default Money as their
            // cost.
            if (!l.serviceCode.isEmpty())
                costs.insert(l.serviceCode, Money());
        }
        const auto sessionOrder = [](const CommissionLine &a, const CommissionLine &b) {
            return std::pair(a.cash, a.id) < std::pair(b.cash, b.id);
        };
        // Rows are stored as the sessions close, so they mostly come in order already.
        if (!std::is_sorted(sheet.lines.cbegin(), sheet.lines.cend(), sessionOrder))
            std::sort(sheet.lines.begin(), sheet.lines.end(), sessionOrder);
        // Clients that are not found keep their blank name.
        ForEachRowByCode(db, QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), {QStringLiteral("NOME")},
                         clients.keys(), [&clients](SqlRows &found) {
                             clients.insert(found.integer("CODIGO"), found.text("NOME"));
                         });
        const QList<QString> serviceCodes = costs.keys();
        // Rows come highest ID first, so when a product code appears more than once, the lowest ID
        // is inserted last and its cost wins. Codes are trimmed to match serviceCode.
        RunSqlInBatches(db, QStringLiteral("SELECT CODIGO, CUSTO FROM PRODUTOS WHERE CODIGO IN (%1) ORDER BY ID DESC"),
                         QVariantList(serviceCodes.cbegin(), serviceCodes.cend()), [&costs](SqlRows &found) {
                             costs.insert(found.text("CODIGO").trimmed(), amountOf(found, "CUSTO"));
                         });
        // Totals add each row after its commission is computed, so they agree with the printed
        // columns.
        for (CommissionLine &l : sheet.lines) {
            l.clientName = clients.value(l.client);
            l.cost = costs.value(l.serviceCode);
            ComputeCommission(l, choice.fee);
            sheet.totalGross += l.gross;
            sheet.totalNet += l.net;
            sheet.totalCommission += l.commission;
        }
        return sheet;
    });
}

Output CommissionReport(const QSqlDatabase &main, const CompanyValues &company, const CommissionChoice &choice)
{
    // The report and the table are filled from the same texts, so the spreadsheet holds what the
    // page shows, with the totals added as three more rows.
    const CommissionSheet sheet = ReadCommissions(main, choice);
    const auto money = [](Money m) { return m.text(); };
    Output out;
    Report r;
    r.name = QStringLiteral("RELATÓRIO DE VENDA - COMISSÃO SOBRE SERVIÇO");
    r.paper = Paper::Letter;
    r.pageHeader << Report::text(r.name, true, 1.4);
    QList<Line> block = CompanyBlock(r, company);
    // The state stands beside the city.
    block[2].texts = QStringList{QStringLiteral("CIDADE"),
                                 QString(company.CompanyCity + QLatin1Char(' ') + company.CompanyState).trimmed()};
    block.removeAt(3);
    r.pageHeader << block;
    const int pair = r.addLayout({Slot{0, 40}, Slot{40, 100}});
    const QString period = QStringLiteral("Caixa do periodo de:") + QString::number(choice.firstCash) + QStringLiteral(" a ")
        + QString::number(choice.lastCash);
    // The staff entry is cut to 20 characters, code included.
    r.pageHeader << Report::text(period, true) << Line::of(pair, {QStringLiteral("ATENDENTE"), sheet.staffEntry.left(20)})
                 << Report::text(QStringLiteral("Desc p/cartão ") + choice.feeText) << Line::ruled();

    // On Letter portrait this is 195.9 mm, so the last column runs from 177 mm and is 18.9 mm
    // wide, up to the right margin.
    const double right = r.usableWidth();
    // Ten columns across a Letter page: the type a size smaller than the other reports.
    r.fontPt = 7.5;
    const int cols = r.addLayout({Slot{0, 14}, Slot{15, 10, Qt::AlignRight}, Slot{26, 11, Qt::AlignRight}, Slot{39, 55},
                                  Slot{95, 15, Qt::AlignRight}, Slot{111, 15, Qt::AlignRight}, Slot{128, 21},
                                  Slot{150, 15, Qt::AlignRight}, Slot{166, 10, Qt::AlignRight},
                                  Slot{177, right - 177, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("DATA"),     QStringLiteral("Nota"),    QStringLiteral("O.Serv"),
                             QStringLiteral("CLIENTE/SERVIÇO"), QStringLiteral("VALOR"), QStringLiteral("PRODUTO"),
                             QStringLiteral("TIPO/PAG"), QStringLiteral("VLR LIQ"), QStringLiteral("COM%"),
                             QStringLiteral("COMISSÃO")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;

    Group all;
    for (const CommissionLine &l : sheet.lines) {
        // Client and service names are each cut to 15 characters around the slash.
        const QStringList texts{ShortDateText(l.date),
                                QString::number(l.control),
                                l.comanda,
                                l.clientName.trimmed().left(15) + QLatin1Char('/') + l.serviceName.left(15),
                                money(l.gross),
                                money(l.cost),
                                l.payment,
                                money(l.net),
                                FormatNumber(QStringLiteral("0.00"), l.percent),
                                money(l.commission)};
        // Each row is a block of its own, so a page may break between any two rows.
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;

    // The x positions repeat those of CLIENTE/SERVIÇO, VALOR, VLR LIQ and COMISSÃO, so the totals
    // stand under their columns.
    const int summary = r.addLayout({Slot{39, 55}, Slot{95, 15, Qt::AlignRight}, Slot{150, 15, Qt::AlignRight},
                                     Slot{177, right - 177, Qt::AlignRight}});
    const int wide = r.addLayout({Slot{39, 55}, Slot{95, 15, Qt::AlignRight}});
    r.summary.lines = {Line::ruled(),
                       Line::of(summary, {QStringLiteral("Total"), money(sheet.totalGross), money(sheet.totalNet),
                                          money(sheet.totalCommission)},
                                true),
                       Report::text(QString()),
                       Line::of(wide, {QStringLiteral("Taxas de Aluguel Material/espaço"), money(sheet.rent)}),
                       Report::text(QString()),
                       Line::of(wide, {QStringLiteral("Débitos do Funcionário")}, true),
                       Line::of(wide, {sheet.staffEntry.left(20), money(sheet.vouchers)})};
    const auto summaryRow = [](const QString &label, const QString &gross, const QString &net, const QString &commission) {
        // Ten cells, one per title: the label under DATA, the gross under VALOR (index 4), the net
        // under VLR LIQ (7) and the commission under COMISSÃO (9).
        return QStringList{label, QString(), QString(), QString(), gross, QString(), QString(), net, QString(), commission};
    };
    // Rent and vouchers go in the VALOR cell.
    out.table.rows << summaryRow(QStringLiteral("Total"), money(sheet.totalGross), money(sheet.totalNet),
                                 money(sheet.totalCommission))
                   << summaryRow(QStringLiteral("Taxas de Aluguel Material/espaço"), money(sheet.rent), QString(), QString())
                   << summaryRow(QStringLiteral("Débitos do Funcionário"), money(sheet.vouchers), QString(), QString());
    out.report = r;
    return out;
}

// --- Corrections ------------------------------------------------------------------------------

QString ServiceRow::released() const
{
    return type == ReleasedCommission ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

namespace {

// One column list serves both queries and matches what serviceRowOf reads.
const QString RowColumns = QStringLiteral("ID, DATA, CONTROLE, SERVICONOME, VALOR, TIPO");

ServiceRow serviceRowOf(SqlRows &rows)
{
    ServiceRow r;
    r.id = rows.integer("ID");
    r.date = rows.value("DATA").toDate();
    r.control = rows.integer("CONTROLE");
    r.serviceName = rows.text("SERVICONOME");
    r.value = amountOf(rows, "VALOR");
    r.type = rows.integer("TIPO");
    return r;
}

// Rereads a row within the caller's transaction, or refuses with the deleted-elsewhere message
// when it is gone. Callers use it both for the answer and to account for an update that touched no
// rows.
ServiceRow storedRow(const QSqlDatabase &main, int id)
{
    const std::optional<ServiceRow> row = ReadServiceRow(main, id);
    if (!row)
        throw ServiceRowRefused(QStringLiteral("|   Este lançamento foi excluído em outra estação.   |"));
    return *row;
}

} // namespace

QList<ServiceRow> EditableServiceRows(const QSqlDatabase &main, int firstCash, int lastCash, int staffCode)
{
    QList<ServiceRow> list;
    // Only types 1 and 7 are offered for correction, in cash order and then ID order.
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT %1 FROM SERVICO WHERE CODIGO = ? AND CAIXA >= ? AND CAIXA <= ? "
                                         "AND TIPO IN (1, 7) ORDER BY CAIXA, ID")
                              .arg(RowColumns),
                          {staffCode, firstCash, lastCash});
    while (rows.next())
        list << serviceRowOf(rows);
    return list;
}

std::optional<ServiceRow> ReadServiceRow(const QSqlDatabase &main, int id)
{
    SqlRows rows = RunSql(main, QStringLiteral("SELECT %1 FROM SERVICO WHERE ID = ?").arg(RowColumns), {id});
    if (!rows.next())
        return std::nullopt;
    return serviceRowOf(rows);
}

namespace {

// A commission row as the audit trail keeps it before an act changes it.
QString ServiceRowText(const QSqlDatabase &db, int id)
{
    return RowsAsText(db, QStringLiteral("SELECT * FROM SERVICO WHERE ID = ?"), {id});
}

QString ServiceRowKey(int id)
{
    return QStringLiteral("SERVICO ID %1").arg(id);
}

} // namespace

ServiceRow ChangeServiceRow(const QSqlDatabase &main, int id, ServiceColumn column, const QString &typed)
{
    // ServiceName keeps this default, so the typed text goes in as it is.
    ColumnValue value{"SERVICONOME", typed};
    switch (column) {
    case ServiceColumn::Date: {
        const std::optional<QDate> d = ParseDateText(typed);
        if (!d)
            throw ServiceRowRefused(WrongDateText());
        value = {"DATA", *d};
        break;
    }
    case ServiceColumn::Control:
    case ServiceColumn::Type: {
        bool ok = false;
        // The text is trimmed first: " 12 " reads as 12, while "12a" is refused.
        const int n = typed.trimmed().toInt(&ok);
        if (!ok)
            throw ServiceRowRefused(QStringLiteral("|   Informe um número inteiro.   |"));
        value = {column == ServiceColumn::Control ? "CONTROLE" : "TIPO", n};
        break;
    }
    case ServiceColumn::Value: {
        const std::optional<Money> m = Money::Parse(typed);
        if (!m)
            throw ServiceRowRefused(QStringLiteral("|   Valor incorreto: informe o valor com a vírgula decimal.   |"));
        // The column takes a double, so the parsed Money is converted.
        value = {"VALOR", m->toDouble()};
        break;
    }
    case ServiceColumn::ServiceName: break;
    }
    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        // The row's text is taken before the change, inside the same transaction, so the audit
        // holds exactly what was replaced.
        const QString before = ServiceRowText(db, id);
        // When no rows were updated, storedRow throws if the row is gone; otherwise the work goes
        // on to the audit and the reread.
        if (UpdateRows(db, QStringLiteral("SERVICO"), {value}, {{"ID", id}}) == 0)
            storedRow(db, id); // says the row is gone
        RecordAudit(db, QStringLiteral("Alteração de comissão"), ServiceRowKey(id), before);
        return storedRow(db, id);
    });
}

void DeleteServiceRow(const QSqlDatabase &main, int id)
{
    RunInTransaction(main, [&](const QSqlDatabase &db) {
        // The text is saved before the delete, since afterwards the row can no longer be read.
        const QString before = ServiceRowText(db, id);
        if (DeleteRows(db, QStringLiteral("SERVICO"), {{"ID", id}}) == 0)
            throw ServiceRowRefused(QStringLiteral("|   Este lançamento foi excluído em outra estação.   |"));
        RecordAudit(db, QStringLiteral("Exclusão de comissão"), ServiceRowKey(id), before);
    });
}

ServiceRow ToggleRelease(const QSqlDatabase &main, const ServiceRow &shown)
{
    // Types other than released and held cannot be toggled, so the stored row is returned
    // unchanged.
    if (shown.type != ReleasedCommission && shown.type != HeldCommission)
        return storedRow(main, shown.id);
    const int next = shown.type == HeldCommission ? ReleasedCommission : HeldCommission;
    // Only from the type on screen: a desk that released it a moment before is not undone. Two
    // desks at the same moment: the second waits for the first and, run again, finds the type
    // changed.
    return RunInTransaction(main, [&](const QSqlDatabase &db) {
        const QString before = ServiceRowText(db, shown.id);
        // The WHERE includes the type shown, so the update applies only while the stored type
        // still matches it.
        if (UpdateRows(db, QStringLiteral("SERVICO"), {{"TIPO", next}}, {{"ID", shown.id}, {"TIPO", shown.type}}) == 0) {
            // This throws the deleted message if the row is gone; if the row exists, its type has
            // changed and the changed message follows.
            storedRow(db, shown.id);
            throw ServiceRowRefused(
                QStringLiteral("|   Este lançamento foi alterado em outra estação: confira e tente de novo.   |"));
        }
        // The audit names the direction: a release when moving to released, a hold otherwise.
        RecordAudit(db, next == ReleasedCommission ? QStringLiteral("Liberação de comissão") : QStringLiteral("Retenção de comissão"),
                    ServiceRowKey(shown.id), before);
        return storedRow(db, shown.id);
    });
}

} // namespace orlena
