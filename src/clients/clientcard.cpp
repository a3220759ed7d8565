/*
 * Builds the client card and the return list from the databases. ClientCardLines reads one
 * client's receipted movements and orders them in memory. It fetches the product names in batches,
 * then either keeps each movement as a line or folds the movements per item. ClientCardReport
 * turns those lines into a Letter page form, with matching spreadsheet rows and a closing total.
 * ReturnLines reads due services from the history database and adds client names, phones and
 * e-mails read by code from the main database; ReturnListReport lays them out with the e-mail on a
 * second line.
 */
#include "clients/clientcard.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "platform/sql.h"
#include "stock/products.h"
#include "stock/stockreports.h"

#include <QHash>
#include <algorithm>
#include <QSet>

namespace orlena {

using namespace report;

namespace {

// Reads an amount column as Money; a null column gives 0 rather than a failure.
Money moneyOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    try {
        return Money::FromDouble(v.toDouble());
    } catch (const std::domain_error &) {
        return {}; // a value that cannot be read prints as 0
    }
}

// Drops trailing spaces only; leading blanks and other whitespace stay.
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString amountText(Money m)
{
    return FormatNumber(QStringLiteral("##,##0.00"), m.toDouble());
}

} // namespace

QString ClientNotLocatedText()
{
    return QStringLiteral("       Cliente não Localizado        ");
}

std::optional<QString> ClientNameByCode(const QSqlDatabase &main, int code)
{
    // When a code repeats, the row with the lowest ID gives the name; no row gives std::nullopt,
    // while a row whose name is null still gives an empty string.
    const auto name = SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY ID"), {code});
    if (!name)
        return std::nullopt;
    return name->toString();
}

QList<ClientCardLine> ClientCardLines(const QSqlDatabase &main, const ClientCardChoice &choice)
{
    // NFISCAL IS NOT NULL keeps only movements with a receipt number; both session bounds are
    // inclusive, so a first session above the last gives no lines.
    QString sql = QStringLiteral("SELECT ID, CAIXA, DATA, CODIGO, HISTORICO, SAIDA, VALOR FROM ESTFIC "
                                 "WHERE CLIENTE = ? AND NFISCAL IS NOT NULL AND CAIXA >= ? AND CAIXA <= ?");
    QVariantList values{choice.client, choice.firstSession, choice.lastSession};
    const QString item = choice.item.trimmed();
    // "0" is the screen's default for every item, so it and a blank choice add no code filter.
    const bool allItems = item.isEmpty() || item == QLatin1String("0");
    if (!allItems) {
        // The column is trimmed on the server so that a code stored with padding still matches the
        // trimmed choice.
        sql += QStringLiteral(" AND TRIM(CODIGO) = ?");
        values << item;
    }
    // Put in order here (date, then as recorded): cheaper than a sort on the server.
    struct Movement {
        qint64 id;
        int session;
        QDate date;
        QString code; // trimmed
        QString history;
        double quantity;
        Money unit;
    };
    QList<Movement> movements;
    QSet<QString> codes;
    SqlRows rows = RunSql(main, sql, values);
    while (rows.next()) {
        // The code is trimmed so that it matches the name keys and the summing keys below.
        Movement m{rows.value("ID").toLongLong(), rows.integer("CAIXA"), rows.value("DATA").toDate(), rows.text("CODIGO").trimmed(),
                   rows.text("HISTORICO"), rows.number("SAIDA"), moneyOf(rows.value("VALOR"))};
        // A line without a code is free text and needs no product name.
        if (!m.code.isEmpty())
            codes.insert(m.code);
        movements << m;
    }
    // The order is by date, then by ID as the order of recording; on a summed card it decides
    // which movement's values a line ends with.
    std::stable_sort(movements.begin(), movements.end(), [](const Movement &a, const Movement &b) {
        return a.date != b.date ? a.date < b.date : a.id < b.id;
    });
    // The names of the few items the movements name, each read once.
    QHash<QString, QString> names;
    // Rows come with the highest ID first and insert overwrites, so for a code on several products
    // the name of the lowest ID is kept.
    RunSqlInBatches(main, QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS WHERE CODIGO IN (%1) ORDER BY ID DESC"),
                     QVariantList(codes.cbegin(), codes.cend()), [&names](SqlRows &found) {
                         // The key is trimmed like the movement codes so that the lookup below
                         // matches.
                         names.insert(withoutTrailingBlanks(found.text("CODIGO")).trimmed(), found.text("NOME"));
                     });

    QList<ClientCardLine> lines;
    QHash<QString, qsizetype> lineOfItem;
    for (const Movement &m : movements) {
        const bool freeText = m.code.isEmpty();
        ClientCardLine l;
        l.session = m.session;
        l.date = m.date;
        // A code with no product row gives an empty name.
        l.name = freeText ? m.history : names.value(m.code);
        l.unitValue = m.unit;
        l.quantity = m.quantity;
        // Each movement's own value: a price that changed inside the period counts at the price
        // each item was sold for, in both kinds of card.
        l.total = m.unit.times(m.quantity);
        if (choice.kind == ClientCardKind::Detailed) {
            lines << l;
            continue;
        }
        // Free text is keyed by a tab plus its first 30 characters; a trimmed product code cannot
        // start with a tab, so texts and codes never collide. Two texts alike in their first 30
        // characters are summed together.
        const QString key = freeText ? QStringLiteral("\t") + m.history.left(30) : m.code;
        const auto found = lineOfItem.constFind(key);
        // The first movement of an item fixes the line's position; later ones are folded into it.
        if (found == lineOfItem.constEnd()) {
            lineOfItem.insert(key, lines.size());
            lines << l;
            continue;
        }
        // Quantity and total accumulate while session, date, name and unit value take the latest
        // movement's: 2 × 5.00 then 1 × 6.00 give quantity 3, total 16.00, unit value 6.00.
        ClientCardLine &summed = lines[*found];
        summed.quantity += l.quantity;
        summed.total += l.total;
        summed.session = l.session;
        summed.date = l.date;
        summed.name = l.name;
        summed.unitValue = l.unitValue;
    }
    return lines;
}

Output ClientCardReport(const QSqlDatabase &main, const CompanyValues &company, const ClientCardChoice &choice)
{
    const QList<ClientCardLine> lines = ClientCardLines(main, choice);
    // An unknown client leaves the name after the code empty instead of failing the report.
    const QString clientName = ClientNameByCode(main, choice.client).value_or(QString());
    Output out;
    Report r;
    r.name = QStringLiteral("Controle de Estoque - Movimento por Cliente");
    r.paper = Paper::Letter;
    r.pageHeader << Report::text(r.name, true, 1.4);
    const double w = r.usableWidth();
    QList<Line> block = CompanyBlock(r, company);
    const int withDate = r.addLayout({Slot{0, 22}, Slot{22, 110}, Slot{140, 12}, Slot{152, w - 152, Qt::AlignRight}});
    // The company block's first line gets its own layout so that the report date fits to its
    // right.
    block.first().layout = withDate;
    block.first().texts << QStringLiteral("DATA") << ReportDateTime();
    r.pageHeader << block;
    const int clientLine = r.addLayout({Slot{0, 22}, Slot{22, 110}, Slot{134, w - 134, Qt::AlignRight}});
    r.pageHeader << Line::of(clientLine,
                             {QStringLiteral("PRODUTO"), QString::number(choice.client) + QStringLiteral(" - ") + clientName,
                              QStringLiteral("Caixa %1 a %2 - %3")
                                  .arg(choice.firstSession)
                                  .arg(choice.lastSession)
                                  .arg(choice.kind == ClientCardKind::Detailed ? QStringLiteral("Analítico")
                                                                               : QStringLiteral("Sintético"))},
                             true)
                 << Line::ruled();
    // Six columns; the product column takes what the five fixed ones leave of the usable width.
    const int cols = r.addLayout({Slot{0, 14, Qt::AlignRight}, Slot{17, 17}, Slot{36, w - 36 - 70},
                                  Slot{w - 68, 22, Qt::AlignRight}, Slot{w - 44, 18, Qt::AlignRight},
                                  Slot{w - 24, 24, Qt::AlignRight}});
    const QStringList titles{QStringLiteral("Caixa"), QStringLiteral("Data"), QStringLiteral("Produto"),
                             QStringLiteral("Valor"), QStringLiteral("Saida"), QStringLiteral("Saldo")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    Money total;
    for (const ClientCardLine &l : lines) {
        const QStringList texts{QString::number(l.session), ShortDateText(l.date), l.name, amountText(l.unitValue),
                                QuantityText(l.quantity), amountText(l.total)};
        // Each line goes both to the page form and, as the same texts, to the spreadsheet rows.
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
        total += l.total;
    }
    r.groups << all;
    // The total row also goes to the spreadsheet, with only its label and amount filled.
    const QStringList totalTexts{QString(), QString(), QStringLiteral("Total"), QString(), QString(), amountText(total)};
    r.summary.lines = {Line::ruled(), Line::of(cols, totalTexts, true)};
    out.table.rows << totalTexts;
    out.report = r;
    return out;
}

QList<ReturnLine> ReturnLines(const QSqlDatabase &main, const QSqlDatabase &history, const QDate &from, const QDate &to)
{
    struct Service {
        ReturnLine line;
        std::optional<int> client;
    };
    QList<Service> services;
    // VALIDADE is the return date the period filters on, inclusive at both ends; only the history
    // database is read here.
    SqlRows rows = RunSql(history,
                          QStringLiteral("SELECT DATA, VALIDADE, SERVICO, FUNCIONARIO, OBS1, CLIENTE FROM HISTORICO "
                                         "WHERE VALIDADE >= ? AND VALIDADE <= ? ORDER BY VALIDADE, DATA, ID"),
                          {from, to});
    QSet<int> codes;
    while (rows.next()) {
        Service s;
        s.line.serviceDate = rows.value("DATA").toDate();
        s.line.returnDate = rows.value("VALIDADE").toDate();
        s.line.attendant = rows.text("FUNCIONARIO").left(15);
        s.line.service = rows.text("SERVICO").left(20);
        s.line.note = rows.text("OBS1").left(20);
        // A service without a client keeps its client, phone and e-mail empty.
        if (!rows.value("CLIENTE").isNull()) {
            s.client = rows.integer("CLIENTE");
            codes.insert(*s.client);
        }
        services << s;
    }
    // The clients live in the main database: each code named is read once; where a code
    // repeats (older databases) the client recorded first wins.
    struct Client {
        QString name, phone, email;
    };
    QHash<int, Client> clients;
    ForEachRowByCode(main, QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"),
                     {QStringLiteral("NOME"), QStringLiteral("FONE"), QStringLiteral("EMAIL")}, codes.values(),
                     [&clients](SqlRows &found) {
                         clients.insert(found.integer("CODIGO"),
                                        {found.text("NOME"), found.text("FONE"), found.text("EMAIL")});
                     });
    QList<ReturnLine> lines;
    for (Service &s : services) {
        if (s.client) {
            const auto c = clients.constFind(*s.client);
            // A code absent from CLIENTES also leaves those three fields empty.
            if (c != clients.constEnd()) {
                s.line.client = c->name.left(15);
                s.line.phone = c->phone;
                s.line.email = c->email;
            }
        }
        lines << s.line;
    }
    return lines;
}

Output ReturnListReport(const QSqlDatabase &main, const QSqlDatabase &history, const CompanyValues &company,
                        const QDate &from, const QDate &to)
{
    // The period is checked before any query runs.
    CheckPeriod(from, to);
    const QList<ReturnLine> lines = ReturnLines(main, history, from, to);
    Output out;
    Report r;
    r.name = QStringLiteral("Listegem Retorno de Clientes");
    r.paper = Paper::Letter;
    r.pageHeader = ShortHeader(r, QStringLiteral("Listegem Retorno de Clientes"), company);
    const double w = r.usableWidth();
    const int cols = r.addLayout({Slot{0, 16}, Slot{17, 16}, Slot{34, 26}, Slot{61, 28}, Slot{90, 26}, Slot{117, 40},
                                  Slot{158, w - 158}});
    // This layout starts under the Servico column and holds each service's e-mail line.
    const int second = r.addLayout({Slot{117, w - 117}});
    const QStringList titles{QStringLiteral("Data Serv"), QStringLiteral("Retorno"), QStringLiteral("Atend."),
                             QStringLiteral("Cliente"), QStringLiteral("Fone"), QStringLiteral("Servico"),
                             QStringLiteral("Observação")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    // The spreadsheet carries the e-mail as an eighth column instead of a second line.
    out.table.headers << QStringLiteral("E-mail");
    Group all;
    for (const ReturnLine &l : lines) {
        const QStringList texts{ShortDateText(l.serviceDate), ShortDateText(l.returnDate), l.attendant, l.client,
                                l.phone, l.service, l.note};
        all.details << Block{{Line::of(cols, texts), Line::of(second, {QStringLiteral("e-mail : ") + l.email})}};
        out.table.rows << (QStringList(texts) << l.email);
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
