/*
 * Reads sale headers from FATURA for the sales lists and builds two page reports. Sales and
 * SalesBefore share one column list and ReadSale, and both order by COALESCE(NOTA, 0) then ID, so
 * a paged list and a full list agree row for row. SalesBefore pages backwards from a known row and
 * turns each page so it runs oldest first. ReceiptReprint reads the ESTFIC rows of one cash
 * session and number, with product names, and fills both a printable report and a plain table of
 * the same cells. PromissoryNote builds the note only from its input, whose client part
 * NoteClientOf reads from CLIENTES.
 */
#include "counter/counterreports.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "common/words.h"
#include "platform/sql.h"

namespace orlena {

using namespace report;

namespace {
// The column names here must match the names ReadSale reads, since both queries select exactly
// this list.
const QString SaleColumns = QStringLiteral("ID, CAIXA, NOTA, CODCLIENTE, CLIENTE, VALOR, DATA, COMANDA");

// Copies the row the cursor stands on into a SaleRow, so it is called only after next() returned
// true.
SaleRow ReadSale(SqlRows &rows)
{
    SaleRow s;
    s.id = rows.integer("ID");
    s.cash = rows.integer("CAIXA");
    s.number = rows.integer("NOTA");
    s.clientCode = rows.integer("CODCLIENTE");
    s.client = rows.text("CLIENTE");
    s.value = rows.number("VALOR");
    s.date = rows.value("DATA").toDate();
    s.comanda = rows.integer("COMANDA");
    return s;
}
} // namespace

QList<SaleRow> Sales(const QSqlDatabase &main)
{
    QList<SaleRow> list;
    // No limit: every sale header is read and kept in memory at once, in the same order
    // SalesBefore pages through.
    SqlRows rows = RunSql(main, QStringLiteral("SELECT %1 FROM FATURA ORDER BY COALESCE(NOTA, 0), ID").arg(SaleColumns));
    while (rows.next())
        list.push_back(ReadSale(rows));
    return list;
}

// Keyset paging. For example, with before = {number 5, id 40} and max 50, the query takes rows
// with NOTA below 5, or NOTA 5 and ID below 40, newest first, and stops at 50. push_front then
// reverses them, so the page returns oldest first, ready to be put in front of the rows already
// shown.
QList<SaleRow> SalesBefore(const QSqlDatabase &main, const SaleRow *before, int max)
{
    // A header without a number lists as number 0, as it reads.
    QString sql = QStringLiteral("SELECT FIRST ? %1 FROM FATURA ").arg(SaleColumns);
    // The row limit is bound as the first parameter, because FIRST ? comes before the WHERE
    // placeholders. A negative max becomes 0.
    QVariantList values{qMax(max, 0)};
    if (before) {
        sql += QStringLiteral("WHERE COALESCE(NOTA, 0) < ? OR (COALESCE(NOTA, 0) = ? AND ID < ?) ");
        // The values follow the three placeholders in order: the number twice, then the id.
        values << before->number << before->number << before->id;
    }
    sql += QStringLiteral("ORDER BY COALESCE(NOTA, 0) DESC, ID DESC");
    QList<SaleRow> list;
    SqlRows rows = RunSql(main, sql, values);
    while (rows.next())
        list.push_front(ReadSale(rows));
    return list;
}

// Builds the A4 reprint from the stock rows that carry this cash session and number, ordered by
// ID. It returns both a report and a plain table holding the same cells.
Output ReceiptReprint(const QSqlDatabase &main, const CompanyValues &company, int cash, int number)
{
    Output out;
    Report r;
    r.name = QStringLiteral("Reimpressão do Cupom de Venda");
    r.paper = Paper::A4;
    r.pageHeader << Report::text(QStringLiteral("Reimpressão do Cupom de Venda"), true, 1.4);
    r.pageHeader << CompanyBlock(r, company);

    struct Item {
        QString code, name;
        double quantity, price;
    };
    QList<Item> items;
    QDate date;
    QVariant client;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT e.DATA, e.CLIENTE, e.CODIGO, p.NOME, e.SAIDA, e.VALOR FROM ESTFIC e "
                                               "LEFT JOIN PRODUTOS p ON p.CODIGO = e.CODIGO "
                                               "WHERE e.CAIXA = ? AND e.NFISCAL = ? ORDER BY e.ID"),
                          {cash, number});
    while (rows.next()) {
        // Date and client are taken from the first row only. Later rows are not compared with it.
        if (items.isEmpty()) {
            date = rows.value("DATA").toDate();
            client = rows.value("CLIENTE");
        }
        items.push_back({rows.text("CODIGO"), rows.text("NOME"), rows.number("SAIDA"), rows.number("VALOR")});
    }
    // This text stays when there were no rows (the client is then null) or when no CLIENTES row
    // has that code.
    QString clientName = QStringLiteral("Nao Encontrado...");
    if (!client.isNull())
        if (const auto name = SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ?"), {client}))
            clientName = name->toString();

    const int pairs = r.addLayout({Slot{0, 14}, Slot{14, 30}, Slot{50, 14}, Slot{64, 30}});
    Line l1{pairs, {QStringLiteral("Caixa"), QString::number(cash), QStringLiteral("Cupom"), QString::number(number)}};
    // With no rows the date stays invalid, and the DATA cell is left blank.
    Line l2{pairs, {QStringLiteral("DATA"), date.isValid() ? ShortDateText(date) : QString(), QStringLiteral("CLIENTE"), clientName}};
    r.pageHeader << l1 << l2 << Line::ruled();
    const int cols = r.addLayout({Slot{0, 30}, Slot{32, 90}, Slot{124, 20, Qt::AlignRight}, Slot{146, 20, Qt::AlignRight},
                                  Slot{168, 22, Qt::AlignRight}});
    Line titles{cols, {QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("QUANT"), QStringLiteral("VALOR"),
                       QStringLiteral("TOTAL")}, true};
    r.columnTitles = {titles, Line::ruled()};
    // The plain table takes the same titles as the printed column heads and, below, the same cells
    // for each row.
    out.table.headers = titles.texts;
    Group all;
    double total = 0;
    for (const Item &i : items) {
        // Each line total is price times quantity. For example, 2 × 15.50 gives 31.00, which is
        // added to the total printed in the summary.
        const double lineTotal = i.price * i.quantity;
        total += lineTotal;
        const QStringList cells{i.code, i.name, FormatNumber(QStringLiteral("0.##"), i.quantity),
                                FormatNumber(QStringLiteral("0.00"), i.price), FormatNumber(QStringLiteral("0.00"), lineTotal)};
        all.details.push_back({{Line{cols, cells}}});
        out.table.rows << cells;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled(), Line{cols, {QString(), QStringLiteral("Total"), QString(), QString(),
                                                  FormatNumber(QStringLiteral("0.00"), total)}, true}};
    out.report = r;
    return out;
}

// Returns a NoteClient with all fields empty when no client has that code. Otherwise it returns
// the first row's name, CNPJ, address and city.
NoteClient NoteClientOf(const QSqlDatabase &main, int clientCode)
{
    SqlRows rows = RunSql(main, QStringLiteral("SELECT FIRST 1 NOME, CNPJ, ENDERECO, CIDADE FROM CLIENTES WHERE CODIGO = ?"),
                          {clientCode});
    if (!rows.next())
        return {};
    return {rows.text("NOME"), rows.text("CNPJ"), rows.text("ENDERECO"), rows.text("CIDADE")};
}

// Reads no database and writes nothing. Every value on the note comes from the input's company,
// amount, dates, next closing number and client.
Output PromissoryNote(const PromissoryInput &in)
{
    Output out;
    Report r;
    r.name = QStringLiteral("NOTA PROMISSÓRIA");
    r.paper = Paper::Letter;
    const CompanyValues &c = in.company;
    r.pageHeader = {Report::text(c.CompanyName, true, 1.2), Report::text(c.CompanyAddress),
                    Report::text(c.CompanyCity + QStringLiteral("  -  ") + c.CompanyState),
                    Report::text(QStringLiteral("CNPJ ") + c.CompanyCnpj), Line::ruled()};
    const int head = r.addLayout({Slot{0, 100}, Slot{120, 20}, Slot{140, 55, Qt::AlignRight}});
    // The same formatted amount is used in the title line, in the "Valor da Promissória" pair and
    // as the text AmountInWords spells out.
    const QString amount = FormatNumber(QStringLiteral("0.00"), in.amountDue);
    // The day and year of the due date are written in words. The issue date further down stays in
    // digits.
    const auto words = [](int n) { return NumberInWords(QString::number(n)).trimmed(); };
    Group body;
    Block top;
    top.lines << Line{head, {QStringLiteral("NOTA PROMISSÓRIA"), QStringLiteral("R$"), amount}, true, 1.4};
    top.lines << Report::text(QString());
    top.lines << Report::text(QStringLiteral("Aos ") + words(in.dueDate.day()) + QStringLiteral(" dias do mês ")
                              + MonthName(in.dueDate) + QStringLiteral(" do ano ") + words(in.dueDate.year())
                              + QStringLiteral(" pagarei(emos) por esta ÚNICA via de NOTA PROMISSÓRIA a "));
    top.lines << Report::text(c.CompanyName + QStringLiteral("  CNPJ ") + c.CompanyCnpj
                              + QStringLiteral(" ou a sua ordem a quantia de"));
    top.lines << Report::text(QStringLiteral("R$ ") + FormatNumber(QStringLiteral("#,##0.00"), in.amountDue).trimmed()
                              + QStringLiteral("  (") + AmountInWords(amount) + QStringLiteral(")"));
    top.lines << Report::text(QStringLiteral("em moeda corrente deste pais             ") + c.CompanyCity
                              + QStringLiteral("   ") + QString::number(in.today.day()) + QStringLiteral(" de ")
                              + MonthName(in.today) + QStringLiteral(" de ") + QString::number(in.today.year()));
    top.lines << Report::text(QString());
    const int pairs = r.addLayout({Slot{0, 50}, Slot{50, 60}});
    const auto pair = [pairs](const QString &label, const QString &value) { return Line{pairs, {label, value}}; };
    // The duplicate number is "06" followed by the next closing number in six digits. For example,
    // 123 gives "06000123".
    top.lines << pair(QStringLiteral("Num. Duplicata"), QStringLiteral("06") + FormatNumber(QStringLiteral("000000"), in.nextClosingNumber))
              << pair(QStringLiteral("Valor da Promissória"), amount)
              << pair(QStringLiteral("Data da Emissao"), ShortDateText(in.today))
              << pair(QStringLiteral("Data do Vencimento"), ShortDateText(in.dueDate)) << Report::text(QString())
              << pair(QStringLiteral("Emitente"), in.client.name) << pair(QStringLiteral("CPF/CNPJ"), in.client.cnpj)
              << pair(QStringLiteral("Endereço"), in.client.address) << pair(QStringLiteral("Cidade"), in.client.city)
              << Report::text(QString()) << pair(QStringLiteral("Assinatura"), QStringLiteral("_________________________________"))
              << Report::text(QString()) << pair(QStringLiteral("Avalista 1:"), QStringLiteral("_________________________________"))
              << Report::text(QString()) << pair(QStringLiteral("Avalista 2:"), QStringLiteral("_________________________________"));
    body.details << top;
    r.groups << body;
    out.report = r;
    return out;
}

} // namespace orlena
