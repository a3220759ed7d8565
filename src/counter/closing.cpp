/*
 * Turns a comanda into a closed sale inside one database transaction. CloseComanda hands a Poster
 * the transaction's connection. Poster::run checks the fee and discount, locks the comanda header,
 * compares its lines with the total the caller saw, locks the cash state and draws the next
 * closing number from EMPRESA. It then builds the receipt, writes receivables, the sale header,
 * service rows and stock movements, and deletes the comanda's rows last. Each refusal is thrown
 * before that deletion. The free functions above Poster hold the payment arithmetic of a closing.
 */
#include "counter/closing.h"

#include "cash/cashsession.h"
#include "common/numberformat.h"
#include "counter/comanda.h"
#include "data/calculated.h"
#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

namespace orlena {

// A discount may be zero or anything up to the whole lines total, but never negative.
bool DiscountAllowed(Money discount, Money linesTotal)
{
    return discount >= Money() && discount <= linesTotal;
}

// The fee is a percentage from 0 to 100 inclusive.
bool FeeAllowed(double fee)
{
    return fee >= 0 && fee <= 100;
}

namespace {
// A quantity keeps three decimals, as the books always had them.
double Round3(double value)
{
    return SqlNumber3(value).toDouble();
}

// A number as Delphi's FloatToStr wrote it into the stock card's history: no fixed decimals,
// decimal comma.
QString PlainNumber(double value)
{
    // Fifteen significant digits with no trailing zeros: 12.5 gives "12,5" and 3.0 gives "3".
    QString t = QString::number(value, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}
} // namespace

// What is left to pay after the earlier payment and every row. Due 100, already paid 20 and rows
// of 50 give {true, 30}; rows of 90 give {false, 10}, the overpayment as a positive amount.
Balance PaymentBalance(Money amountDue, Money alreadyPaid, const QList<PaymentRow> &rows)
{
    Money d = amountDue - alreadyPaid;
    for (const PaymentRow &r : rows)
        d -= r.amount;
    return d >= Money() ? Balance{true, d} : Balance{false, -d};
}

PaymentCheck CheckPayment(Money amountDue, const QList<PaymentRow> &rows, const QList<int> &methodsOnFile)
{
    PaymentCheck c;
    // Only positive amounts in methods that are on file count, and amounts of the same method add
    // up.
    for (const PaymentRow &r : rows)
        if (r.amount > Money() && methodsOnFile.contains(r.methodCode))
            c.methodAmounts[r.methodCode] += r.amount;
    for (Money a : std::as_const(c.methodAmounts))
        c.paid += a;
    c.due = amountDue;
    if (c.paid < c.due)
        return c;
    // Once the payment covers the amount due, any change is taken off method 1's amount when
    // method 1 is on file. For example, 100 paid in method 1 on 80 due leaves method 1 at 80 with
    // a change of 20.
    c.covers = true;
    c.change = c.paid - c.due;
    if (!c.change.isZero() && methodsOnFile.contains(1))
        c.methodAmounts[1] -= c.change;
    return c;
}

Money NetValue(Money amount, double fee)
{
    // A fee above zero takes amount.percentOf(fee) off the amount; zero leaves the amount
    // unchanged.
    return fee > 0 ? amount - amount.percentOf(fee) : amount;
}

ComandaGone::ComandaGone(int comanda)
    : DbError(QStringLiteral("|   O Serviço %1 já foi fechado ou excluído em outra estação.   |").arg(comanda))
{
}

ComandaChanged::ComandaChanged(int comanda, Money shown, Money now)
    : DbError(QStringLiteral("Os lançamentos do Serviço %1 mudaram em outra estação (total %2, agora %3).\r\n"
                             "Confira a conta e feche de novo.")
                  .arg(comanda)
                  .arg(shown.text(), now.text()))
{
}

AmountRefused::AmountRefused(const QString &text) : DbError(text) {}

CashClosed::CashClosed() : DbError(QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |")) {}

// Shared with ClientNotFound, which appends the client code and a note that nothing was stored.
QString ClosingClientNotFoundText()
{
    return QStringLiteral("    Cliente Não Localizado..       |");
}

ClientNotFound::ClientNotFound(int client)
    : DbError(ClosingClientNotFoundText() + QStringLiteral("\r\nCliente %1: nada foi gravado.").arg(client))
{
}

namespace {

// One comanda line as readLines reads it. The first character of code picks how it is posted: '*'
// a kit, '/' a combined line, anything else a product.
struct Line {
    QString code;
    QString name;
    double quantity = 0;
    Money price;
    int staff = 0;
    QString staffName;
    double percent = 0; // the product's commission percentage (PESO)
};

// A payment method from FORMAPAGA: its CD code and its BX kind, trimmed and uppercased; below, "C"
// counts as card and "N" as current account.
struct Method {
    int code = 0;
    QString kind;
};

// Posts one closing and is built once per transaction by CloseComanda. It holds a reference to the
// ClosingInput, which must outlive it.
class Poster {
public:
    Poster(Connections &c, const QSqlDatabase &db, const ClosingInput &in) : m_ids(c), m_db(db), m_in(in) {}

    ClosedSale run()
    {
        // Both amount checks come before any read, so a refused fee or discount touches nothing.
        if (!FeeAllowed(m_in.fee))
            throw AmountRefused(FeeRefusedText);
        if (!DiscountAllowed(m_in.discount, m_in.linesTotal))
            throw AmountRefused(QStringLiteral("Descontos: o desconto deve ficar entre 0 e o total da conta (%1).")
                                    .arg(m_in.linesTotal.text()));
        // The comanda is taken first: a second desk closing it too waits here and then finds it
        // gone, instead of posting it twice.
        SqlRows header = RunSql(m_db, QStringLiteral("SELECT VENDEDOR, MESA, CLIENTE FROM CABMESA WHERE MESA = ? WITH LOCK"),
                                {m_in.comanda});
        if (!header.next())
            throw ComandaGone(m_in.comanda);
        m_attendant = header.integer("VENDEDOR");
        const QVariant headerClient = header.value("CLIENTE");
        header.finish();
        // The sale is filed under the client's code with that client's own name, read now.
        SqlRows client = RunSql(m_db, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ?"), {m_in.clientCode});
        // A missing closing client stops the closing before anything is written.
        if (!client.next())
            throw ClientNotFound(m_in.clientCode);
        m_clientName = client.text("NOME");
        client.finish();
        m_receiptClient = CabmesaNomeCliente(m_db, headerClient);
        readLines();
        // The total is recomputed from the rows read now, so any line added, removed or changed
        // elsewhere since the screen showed them makes the totals differ.
        Money total;
        for (const Line &l : m_lines)
            total += l.price.times(l.quantity);
        if (total != m_in.linesTotal)
            throw ComandaChanged(m_in.comanda, m_in.linesTotal, total);

        ClosedSale sale;
        // The session and its business date as they are now, held until the sale is stored:
        // closing the register waits for this closing, and a closing after it finds it closed.
        const CashState cash = LockCashState(m_db);
        if (!cash.isOpen())
            throw CashClosed();
        sale.cash = cash.number;
        // The posting date is the cash session's date, or the caller's today when the session has
        // none.
        sale.postingDate = cash.date.isValid() ? cash.date : m_in.today;
        m_date = sale.postingDate;
        m_cash = sale.cash;
        // The closing number, from the shared row itself, inside this transaction.
        SqlRows number = RunSql(m_db, QStringLiteral("UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1 "
                                                     "RETURNING NUMERADOR, EMPRESA, ENDERECO, CIDADE, ESTADO, FAX"));
        if (!number.next())
            throw DbError(QStringLiteral("O banco de dados não tem a linha da empresa (EMPRESA): não há numeração "
                                         "de vendas."));
        sale.number = number.integer("NUMERADOR");
        m_company = {number.text("EMPRESA"), number.text("ENDERECO"), number.text("CIDADE"), number.text("ESTADO"),
                     number.text("FAX")};
        number.finish();
        m_number = sale.number;
        // The closing number padded to six digits for receivable keys: 42 gives "000042".
        m_n6 = FormatNumber(QStringLiteral("000000"), m_number);

        // The receipt needs the closing number and the company row, so it is built after the
        // numerator update.
        sale.receipt = receipt();
        // The last billing date is the input's today, not the posting date.
        UpdateRows(m_db, QStringLiteral("CLIENTES"), {{"ULTFATURA", m_in.today}}, {{"CODIGO", m_in.clientCode}});
        // An amount paid before closing becomes its own receivable, keyed "01" plus the padded
        // number and settled on the posting date.
        if (m_in.alreadyPaid > Money())
            insert(QStringLiteral("RECARQ"),
                   {{"DUPLICATA", QString(QStringLiteral("01") + m_n6)}, {"CODIGO", m_in.clientCode}, {"NOME", clientName()},
                    {"EMISSAO", m_date}, {"VENCIMENTO", m_date}, {"VENDEDOR", m_attendant}, {"NFISCAL", m_number},
                    {"CAIXA", m_cash}, {"BAIXA", m_date}, {"VALOR", m_in.alreadyPaid.toDouble()}});
        // readMethods must run before receivables and the line postings, which read m_methods and
        // m_lineType.
        readMethods();
        receivables();
        insert(QStringLiteral("FATURA"),
               {{"NOTA", m_number}, {"CAIXA", m_cash}, {"DATA", m_date}, {"CLIENTE", clientName(50)},
                {"VALOR", amountDue().toDouble()}, {"VENDEDOR", m_attendant}, {"COMANDA", m_in.comanda}});
        // A type 2 row carries the amount due less the fee; a nonzero discount adds a type 6 row.
        insert(QStringLiteral("SERVICO"),
               {{"DATA", m_date}, {"TIPO", 2}, {"VALOR", NetValue(amountDue(), m_in.fee).toDouble()}, {"CONTROLE", m_number},
                {"CODIGO", QVariant(0)}, {"COMANDA", QString::number(m_in.comanda)}, {"CLIENTE", m_in.clientCode}});
        if (!m_in.discount.isZero())
            insert(QStringLiteral("SERVICO"),
                   {{"DATA", m_date}, {"TIPO", 6}, {"VALOR", m_in.discount.toDouble()}, {"CONTROLE", m_number},
                    {"COMANDA", QString::number(m_in.comanda)}, {"CAIXA", m_cash}});
        // Lines are posted in comanda order, each by the prefix of its code.
        for (const Line &l : m_lines) {
            if (l.code.startsWith(QLatin1Char('*')))
                kitLine(l);
            else if (l.code.startsWith(QLatin1Char('/')))
                combinedLine(l);
            else
                plainLine(l);
        }
        // The comanda is done: its header and its lines go.
        DeleteComandaRows(m_db, m_in.comanda);
        return sale;
    }

private:
    Money amountDue() const { return m_in.linesTotal - m_in.discount; }
    QString clientName(int width = 50) const { return m_clientName.left(width); }

    // Lines come in the order they were entered (m.ID), with the attendant's name cut to 20
    // characters.
    void readLines()
    {
        // With each line the names and percentages its rows need, in one read.
        SqlRows rows = RunSql(m_db, QStringLiteral("SELECT m.CODIGO, m.NOMEP, m.QUANT, m.VALOR, m.FUNC, "
                                                   "(SELECT FIRST 1 v.NOME FROM VENDEDOR v WHERE v.CODIGO = m.FUNC) AS ATENDENTE, "
                                                   "(SELECT FIRST 1 p.PESO FROM PRODUTOS p WHERE p.CODIGO = m.CODIGO) AS PESO "
                                                   "FROM MESA m WHERE m.MESA = ? ORDER BY m.ID"),
                              {m_in.comanda});
        while (rows.next())
            m_lines.push_back({rows.text("CODIGO").trimmed(), rows.text("NOMEP"), rows.number("QUANT"),
                               Money::FromDouble(rows.number("VALOR")), rows.integer("FUNC"), rows.text("ATENDENTE").left(20),
                               rows.number("PESO")});
    }

    void insert(const QString &table, ColumnValues values)
    {
        // Each row gets the next ID for its table from the pool before the insert.
        values.prepend(ColumnValue{"ID", m_ids.next(table)});
        InsertRow(m_db, table, values);
    }

    QString commissionContext() const { return QStringLiteral("Cli: ") + QString::number(m_in.clientCode); }

    // The payment methods in table order, and from the kinds paid with the type of every sale
    // line's commission row: 9 when a card was used, else 7 with current account, else 1.
    void readMethods()
    {
        SqlRows rows = RunSql(m_db, QStringLiteral("SELECT CD, BX FROM FORMAPAGA ORDER BY ID"));
        while (rows.next())
            m_methods.push_back({rows.integer("CD"), rows.text("BX").trimmed().toUpper()});
        bool card = false, account = false;
        for (const Method &m : m_methods) {
            // Only methods that received a nonzero amount decide the type. Codes not in FORMAPAGA
            // are ignored here and in receivables.
            if (m_in.methodAmounts.value(m.code).isZero())
                continue;
            card = card || m.kind == QLatin1String("C");
            account = account || m.kind == QLatin1String("N");
        }
        m_lineType = card ? 9 : account ? 7 : 1;
    }

    void receivables()
    {
        for (const Method &m : m_methods) {
            const Money amount = m_in.methodAmounts.value(m.code);
            if (amount.isZero())
                continue;
            // The key is the two-digit method code, a dash and the six-digit number: method 3 on
            // sale 42 gives "03-000042".
            ColumnValues row{{"DUPLICATA", QString(FormatNumber(QStringLiteral("00"), m.code) + QLatin1Char('-') + m_n6)}};
            // Current account stays owed by the client; every other kind is settled at once.
            if (m.kind != QLatin1String("N"))
                row << ColumnValue{"BAIXA", m_date};
            row << ColumnValue{"CODIGO", m_in.clientCode} << ColumnValue{"NOME", clientName()}
                << ColumnValue{"EMISSAO", m_date} << ColumnValue{"VENCIMENTO", m_date}
                << ColumnValue{"VENDEDOR", m_attendant} << ColumnValue{"NFISCAL", m_number}
                << ColumnValue{"CAIXA", m_cash} << ColumnValue{"VALOR", amount.toDouble()};
            insert(QStringLiteral("RECARQ"), row);
        }
    }

    void lowerStock(const QString &product, double quantity)
    {
        // A product with no stock yet counts from 0; an unknown code changes no row.
        RunSql(m_db, QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - ? WHERE CODIGO = ?"),
               {Round3(quantity), product});
    }

    QString stockHistory(Money price) const
    {
        // For client 15 and price 12.5 this gives "Cli: 15   Valor: 12,5".
        return commissionContext() + QStringLiteral("   Valor: ") + PlainNumber(price.toDouble());
    }

    // The kit's commission percentage; none when the kit is not on file.
    std::optional<double> kitCommission(const QString &kit)
    {
        const std::optional<QVariant> c =
            SqlValue(m_db, QStringLiteral("SELECT FIRST 1 COMISSAO FROM KITMASTER WHERE CODIGO = ?"), {kit});
        return c ? std::optional<double>(c->toDouble()) : std::nullopt;
    }

    void kitLine(const Line &l)
    {
        // The kit code is up to 20 characters after the "*", trimmed.
        const QString kit = l.code.mid(1, 20).trimmed();
        SqlRows parts = RunSql(m_db, QStringLiteral("SELECT CODPROD, QUANT FROM KITPROD WHERE CODIGO = ? ORDER BY ID"), {kit});
        QList<QPair<QString, double>> components;
        // All components are read before any of them is posted.
        while (parts.next())
            components.push_back({parts.text("CODPROD").trimmed(), parts.number("QUANT")});
        // Each component moves the line quantity times its own quantity: 2 kits of a part with
        // quantity 3 take 6.
        for (const auto &[product, q] : components) {
            insert(QStringLiteral("ESTFIC"),
                   {{"DATA", m_date}, {"HISTORICO", stockHistory(l.price).left(50)}, {"SAIDA", Round3(l.quantity * q)},
                    {"CODIGO", product}, {"VENDEDOR", m_attendant}, {"COMANDA", QString::number(m_in.comanda)},
                    {"CAIXA", m_cash}, {"CLIENTE", m_in.clientCode}});
            lowerStock(product, l.quantity * q);
        }
        // The kit itself gets a stock row named after the line, with no product code, and lowers
        // no stock.
        insert(QStringLiteral("ESTFIC"),
               {{"DATA", m_date}, {"HISTORICO", l.name}, {"SAIDA", Round3(l.quantity)}, {"NFISCAL", m_number},
                {"VENDEDOR", m_attendant}, {"VALOR", l.price.toDouble()}, {"COMANDA", QString::number(m_in.comanda)},
                {"CAIXA", m_cash}, {"CLIENTE", m_in.clientCode}});
        // Kit service rows are always type 1, whatever m_lineType is, and carry the kit's
        // commission, or 0 when the kit is not on file.
        insert(QStringLiteral("SERVICO"),
               {{"DATA", m_date}, {"TIPO", 1}, {"VALOR", NetValue(l.price.times(l.quantity), m_in.fee).toDouble()},
                {"CONTROLE", m_number}, {"CODIGO", l.staff}, {"COMANDA", QString::number(m_in.comanda)},
                {"CLIENTE", m_in.clientCode}, {"CAIXA", m_cash}, {"SERVICONOME", l.name}, {"COMISSAO", kitCommission(kit).value_or(0)}});
    }

    void combinedLine(const Line &l)
    {
        // "/12/34/": the parts before each "/", at most four; text after the last "/" is none.
        const QString body = l.code.mid(1, 20);
        // Parts past the first four are dropped before empty ones are removed, so "/1//2/3/4/"
        // keeps "1", "2" and "3".
        QStringList parts = body.split(QLatin1Char('/'));
        parts.removeLast();
        while (parts.size() > 4)
            parts.removeLast();
        QStringList named;
        for (const QString &p : parts)
            if (!p.isEmpty())
                named << p;
        static const double shares[] = {1, 1, 0.5, 0.33, 0.25};
        // Each named part takes a share of the line quantity: 1 for one part, 0.5 for two, 0.33
        // for three, 0.25 for four. So "/12/34/" with quantity 2 takes 1 of each product.
        const double f = shares[qMin<qsizetype>(named.size(), 4)];
        std::optional<double> commission;
        for (QString x : named) {
            if (x.startsWith(QLatin1Char('*')) && x.size() > 1) {
                // A kit moves no product: its row keeps the "*" so that nothing (a cancellation,
                // a product's card) takes it for a product that has the same code.
                x = x.mid(1, 15).trimmed();
                if (const std::optional<double> c = kitCommission(x))
                    commission = c;
                x.prepend(QLatin1Char('*'));
            } else {
                lowerStock(x, l.quantity * f);
            }
            insert(QStringLiteral("ESTFIC"),
                   {{"DATA", m_date}, {"HISTORICO", stockHistory(l.price).left(50)}, {"SAIDA", Round3(l.quantity * f)},
                    {"NFISCAL", m_number}, {"VENDEDOR", m_attendant}, {"VALOR", l.price.toDouble()},
                    {"COMANDA", QString::number(m_in.comanda)}, {"CAIXA", m_cash}, {"CLIENTE", m_in.clientCode},
                    {"CODIGO", x}});
        }
        // A combined line carries the commission of the kit it names (the last one), and none
        // when it names no kit.
        insert(QStringLiteral("SERVICO"),
               {{"DATA", m_date}, {"TIPO", m_lineType}, {"VALOR", NetValue(l.price.times(l.quantity), m_in.fee).toDouble()},
                {"CONTROLE", m_number}, {"CODIGO", l.staff}, {"COMANDA", QString::number(m_in.comanda)},
                {"CLIENTE", m_in.clientCode}, {"SERVICONOME", l.name}, {"COMISSAO", commission.value_or(0)}});
    }

    // A product line lowers its stock by the full quantity, and its commission is the product's
    // own PESO percentage.
    void plainLine(const Line &l)
    {
        lowerStock(l.code, l.quantity);
        insert(QStringLiteral("ESTFIC"),
               {{"DATA", m_date}, {"HISTORICO", stockHistory(l.price).left(50)}, {"SAIDA", Round3(l.quantity)},
                {"NFISCAL", m_number}, {"VENDEDOR", m_attendant}, {"VALOR", l.price.toDouble()},
                {"COMANDA", QString::number(m_in.comanda)}, {"CAIXA", m_cash}, {"CLIENTE", m_in.clientCode},
                {"CODIGO", l.code}});
        const double percent = l.percent;
        insert(QStringLiteral("SERVICO"),
               {{"DATA", m_date}, {"TIPO", m_lineType}, {"CAIXA", m_cash},
                {"VALOR", NetValue(l.price.times(l.quantity), m_in.fee).toDouble()}, {"COMANDA", QString::number(m_in.comanda)},
                {"CLIENTE", m_in.clientCode}, {"CODIGO", l.staff}, {"SERVICONOME", l.name}, {"SERVICO", l.code},
                {"CONTROLE", m_number}, {"COMISSAO", percent}});
    }

    // The company fields come in RETURNING order; FAX is passed as the company phone.
    QStringList receipt()
    {
        ReceiptInput r;
        r.closingNumber = m_number;
        r.companyName = m_company.at(0);
        r.companyAddress = m_company.at(1);
        r.companyCity = m_company.at(2);
        r.companyState = m_company.at(3);
        r.companyPhone = m_company.at(4);
        r.comanda = m_in.comanda;
        r.clientName = m_receiptClient;
        r.when = m_in.now;
        for (const Line &l : m_lines)
            r.lines.push_back({l.name, l.price, l.quantity, l.staffName});
        r.discount = m_in.discount;
        r.settings = m_in.receipt;
        return ReceiptText(r);
    }

    IdPool m_ids;
    QSqlDatabase m_db;
    // Name, address, city, state and fax of the company row, in that order, filled by run.
    QStringList m_company;
    const ClosingInput &m_in;
    QList<Line> m_lines;
    QList<Method> m_methods;
    // The service row type for product and combined lines; it stays 1 until readMethods sets it.
    int m_lineType = 1;
    int m_attendant = 0;
    QString m_clientName;    // of the closing client
    QString m_receiptClient; // of the comanda's client, as the receipt names it
    int m_number = 0;
    int m_cash = 0;
    QString m_n6;
    QDate m_date;
};

} // namespace

// The Poster is built inside the callback with the transaction's connection, so all its reads and
// writes go through that transaction.
ClosedSale CloseComanda(Connections &connections, const ClosingInput &input)
{
    return RunInTransaction(connections.db(Db::Main), [&](const QSqlDatabase &db) {
        return Poster(connections, db, input).run();
    });
}

// Reads the numerator without locking or changing it: the number the next closing gets if no other
// closing comes first. A missing row or a null value gives 1.
int NextClosingNumber(const QSqlDatabase &main)
{
    const std::optional<QVariant> last = SqlValue(main, QStringLiteral("SELECT FIRST 1 NUMERADOR FROM EMPRESA"));
    return (last && !last->isNull() ? last->toInt() : 0) + 1;
}

} // namespace orlena
