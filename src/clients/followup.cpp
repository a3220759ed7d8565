#include "clients/followup.h"

#include "common/dates.h"
#include "platform/catalog.h"
#include "platform/sql.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <optional>

namespace orlena {

using namespace report;

namespace {

// Names sorted as a Brazilian reader expects (accented letters beside the plain ones), whatever
// the character set the database stores them in.
QCollator nameCollator()
{
    QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Sorts `items` by the name `nameOf` gives, ties by code, with one sort key per name (a list of
// many thousands of clients is sorted in a few milliseconds).
template <typename T, typename Name, typename Code>
void sortByCollatedName(QList<T> &items, Name nameOf, Code codeOf)
{
    const QCollator collator = nameCollator();
    struct Keyed {
        QCollatorSortKey key;
        int code;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.push_back({collator.sortKey(nameOf(items.at(i))), codeOf(items.at(i)), i});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : (a.code != b.code ? a.code < b.code : a.index < b.index);
    });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const Keyed &k : keyed)
        sorted << items.at(k.index);
    items = std::move(sorted);
}

// Texts compared the way the database compares them: trailing blanks do not count.
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace

// --- Birthdays -------------------------------------------------------------------------------

QString BirthdayMonthText(const QString &typed)
{
    bool ok = false;
    const int month = typed.trimmed().toInt(&ok);
    const int n = ok ? month : 0;
    return n < 0 ? QStringLiteral("-") + QString::number(-n).rightJustified(2, QLatin1Char('0'))
                 : QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QList<BirthdayEntry> BirthdayEntries(const QSqlDatabase &main, const QString &month)
{
    QList<BirthdayEntry> entries;
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT CODIGO, NOME, FAX, DEPEN3, DEPEN4 FROM CLIENTES WHERE DEPEN4 = ? "
                                         "ORDER BY CODIGO, ID"),
                          {month});
    while (rows.next()) {
        BirthdayEntry e;
        e.code = rows.integer("CODIGO");
        e.name = rows.text("NOME").left(25);
        e.phone = rows.text("FAX");
        e.birthday = QStringLiteral("Dia:") + rows.text("DEPEN3") + QStringLiteral(" Mes: ") + rows.text("DEPEN4");
        entries << e;
    }
    // The day is text: the list follows the text, as the birthday column shows it.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BirthdayEntry &a, const BirthdayEntry &b) { return a.birthday < b.birthday; });
    return entries;
}

Output BirthdayList(const QSqlDatabase &main, const CompanyValues &company, const QString &typedMonth)
{
    const QList<BirthdayEntry> entries = BirthdayEntries(main, BirthdayMonthText(typedMonth));
    Output out;
    Report r;
    r.name = QStringLiteral("Listagem Aniversariantes do mês");
    r.paper = Paper::A4;
    r.pageHeader << Report::text(QStringLiteral("Listagem Aniversariantes do mês"), true, 1.4);
    const QList<Line> companyLines = CompanyBlock(r, company);
    r.pageHeader << companyLines;
    Line date = companyLines.first();
    date.texts = {QStringLiteral("DATA"), ReportDateTime()};
    r.pageHeader << date << Line::ruled();
    const int cols = r.addLayout({Slot{0, 16, Qt::AlignRight}, Slot{20, 70}, Slot{94, 44}, Slot{142, 48}});
    const QStringList titles{QStringLiteral("CODIGO"), QStringLiteral("NOME DO CLIENTE"), QStringLiteral("TELEFONE"),
                             QStringLiteral("NASCIMENTO")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    for (const BirthdayEntry &e : entries) {
        const QStringList texts{QString::number(e.code), e.name, e.phone, e.birthday};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

// --- Clients who stopped coming --------------------------------------------------------------

QList<LostClient> LostClients(const QSqlDatabase &main, const QDate &from, const QDate &to, const QDate &today)
{
    // One statement for all clients instead of one per client. Each client's movements out from
    // `from` to `today` are reduced, in the one pass the grouping makes anyway, to the newest
    // date and, among the movements of that date, the one recorded first (lowest ID): both are
    // packed in one number, days since 0001-01-01 above 32 bits and 2^31 - 1 - ID below them, so
    // that its maximum is that movement. Only the clients kept (newest date not after `to`) then
    // fetch their movement by ID. A client whose code repeats (older databases) is listed once
    // per record, as a walk over the client records would list it.
    SqlRows rows = RunSql(
        main,
        QStringLiteral(
            "SELECT C.CODIGO, C.NOME, C.FONE, C.EMAIL, E.DATA, E.CODIGO AS ITEM, E.HISTORICO "
            "FROM (SELECT CLIENTE, "
            "             MAX((DATA - DATE '0001-01-01') * 4294967296 + (2147483647 - ID)) AS ULTIMO "
            "      FROM ESTFIC WHERE DATA BETWEEN ? AND ? AND SAIDA <> 0 "
            "      GROUP BY CLIENTE HAVING MAX(DATA) <= ?) L "
            "JOIN ESTFIC E ON E.ID = 2147483647 - MOD(L.ULTIMO, 4294967296) AND E.CLIENTE = L.CLIENTE "
            "JOIN CLIENTES C ON C.CODIGO = L.CLIENTE"),
        {from, today, to});
    QList<LostClient> clients;
    QList<QString> items; // the item code of each client's last movement, trailing blanks aside
    QSet<QString> codes;
    // A code longer than any product code (a wider column in an older database) names no product.
    const int productCodeWidth = TextWidth(main, QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), 14);
    while (rows.next()) {
        LostClient c;
        c.code = rows.integer("CODIGO");
        c.name = rows.text("NOME").left(25);
        c.phone = rows.text("FONE");
        c.email = rows.text("EMAIL").left(25);
        c.lastVisit = rows.value("DATA").toDate();
        const QString item = withoutTrailingBlanks(rows.text("ITEM"));
        // A free-text line has no product code: its own text says what was done.
        if (item.trimmed().isEmpty())
            c.lastService = rows.text("HISTORICO");
        else if (item.size() <= productCodeWidth)
            codes.insert(item);
        items << item;
        clients << c;
    }
    // The few codes these movements name, read once each rather than once per client; where a
    // code repeats (older databases) the product recorded first gives the name.
    QHash<QString, QString> productNames;
    RunSqlInBatches(main, QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS WHERE CODIGO IN (%1) ORDER BY ID DESC"),
                     QVariantList(codes.cbegin(), codes.cend()), [&productNames](SqlRows &found) {
                         productNames.insert(withoutTrailingBlanks(found.text("CODIGO")), found.text("NOME"));
                     });
    for (qsizetype i = 0; i < clients.size(); ++i)
        if (!items.at(i).trimmed().isEmpty())
            clients[i].lastService = productNames.value(items.at(i));
    SortByName(clients);
    return clients;
}

void SortByName(QList<LostClient> &clients)
{
    sortByCollatedName(clients, [](const LostClient &c) { return c.name; }, [](const LostClient &c) { return c.code; });
}

Output LostClientList(const QSqlDatabase &main, const CompanyValues &company, const QDate &from, const QDate &to,
                      const QDate &today)
{
    const QList<LostClient> clients = LostClients(main, from, to, today);
    Output out;
    Report r;
    r.name = QStringLiteral("Listegem Retorno de Clientes");
    r.paper = Paper::A4;
    r.pageHeader = ShortHeader(r, QStringLiteral("Listegem Retorno de Clientes"), company);
    const int cols = r.addLayout({Slot{0, 18}, Slot{20, 50}, Slot{72, 28}, Slot{102, 38}, Slot{142, 48}});
    const QStringList titles{QStringLiteral("Data Serv"), QStringLiteral("Cliente"), QStringLiteral("Fone"),
                             QStringLiteral("Servico"), QStringLiteral("E-mail")};
    r.columnTitles = {Line::of(cols, titles, true), Line::ruled()};
    out.table.headers = titles;
    Group all;
    for (const LostClient &c : clients) {
        const QStringList texts{ShortDateText(c.lastVisit), c.name, c.phone, c.lastService, c.email};
        all.details << Block{{Line::of(cols, texts)}};
        out.table.rows << texts;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

// --- The client list -------------------------------------------------------------------------

Output ClientList(const QSqlDatabase &main, const CompanyValues &company, ClientOrder order)
{
    struct Client {
        int code = 0;
        QStringList values; // the ten printed values, in the order of the spreadsheet's columns
    };
    QList<Client> clients;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, CNPJ, ESTADUAL, FAX, "
                                               "FONE FROM CLIENTES ORDER BY CODIGO, ID"));
    while (rows.next())
        clients << Client{rows.integer("CODIGO"),
                          {rows.text("CODIGO"), rows.text("NOME"), rows.text("ENDERECO"), rows.text("CIDADE"),
                           rows.text("ESTADO"), rows.text("CEP"), rows.text("CNPJ"), rows.text("ESTADUAL"),
                           rows.text("FAX"), rows.text("FONE")}};
    if (order == ClientOrder::Name)
        sortByCollatedName(clients, [](const Client &c) { return c.values.at(1); }, [](const Client &c) { return c.code; });

    Output out;
    Report r;
    r.name = QStringLiteral("Listegem de Clientes");
    r.paper = Paper::A4;
    r.pageHeader = ShortHeader(r, QStringLiteral("Listegem de Clientes"), company);
    const int first = r.addLayout({Slot{0, 16, Qt::AlignRight}, Slot{20, 80}, Slot{104, 86}});
    const int second = r.addLayout({Slot{20, 40}, Slot{62, 14}, Slot{78, 22}, Slot{102, 40}, Slot{144, 46}});
    const int third = r.addLayout({Slot{20, 40}, Slot{62, 40}});
    r.columnTitles = {Line::of(first, {QStringLiteral("CODIGO"), QStringLiteral("NOME DO CLIENTE"), QStringLiteral("ENDEREÇO")}, true),
                      Line::of(second, {QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), QStringLiteral("CEP"),
                                        QStringLiteral("CNPJ"), QStringLiteral("I.ESTADUAL")}, true),
                      Line::of(third, {QStringLiteral("TELEFONE"), QStringLiteral("FAX")}, true), Line::ruled()};
    out.table.headers = {QStringLiteral("CODIGO"), QStringLiteral("NOME DO CLIENTE"), QStringLiteral("ENDEREÇO"),
                         QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), QStringLiteral("CEP"), QStringLiteral("CNPJ"),
                         QStringLiteral("I.ESTADUAL"), QStringLiteral("TELEFONE"), QStringLiteral("FAX")};
    Group all;
    for (const Client &c : clients) {
        const QStringList &v = c.values;
        all.details << Block{{Line::of(first, v.mid(0, 3)), Line::of(second, v.mid(3, 5)), Line::of(third, v.mid(8, 2))}};
        out.table.rows << v;
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

// --- E-mail addresses ------------------------------------------------------------------------

Output AllEmails(const QSqlDatabase &main)
{
    QStringList lines;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT EMAIL FROM CLIENTES ORDER BY ID"));
    while (rows.next()) {
        const QString email = rows.text("EMAIL").trimmed();
        if (!email.isEmpty())
            lines << email + QLatin1Char(',');
    }
    Output out;
    // No address at all is still a text output (empty, not null): there is simply nothing to paste.
    out.text = lines.isEmpty() ? QStringLiteral("") : lines.join(QLatin1Char('\n'));
    out.table.headers = {QStringLiteral("EMAIL")};
    for (const QString &l : lines)
        out.table.rows << QStringList{l.chopped(1)};
    return out;
}

Output DueEmails(const QSqlDatabase &main, const QSqlDatabase &history, const QDate &from, const QDate &to)
{
    QList<std::optional<int>> services; // the client code of each service due, in the order recorded
    SqlRows rows = RunSql(history,
                          QStringLiteral("SELECT CLIENTE FROM HISTORICO WHERE VALIDADE >= ? AND VALIDADE <= ? ORDER BY ID"),
                          {from, to});
    while (rows.next())
        services << (rows.value("CLIENTE").isNull() ? std::nullopt : std::optional<int>(rows.integer("CLIENTE")));

    // The two tables live in different databases: the addresses of the clients named are read
    // apart, each code once.
    QSet<int> codes;
    for (const std::optional<int> &c : services)
        if (c)
            codes.insert(*c);
    QHash<int, QString> emails;
    ForEachRowByCode(main, QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), {QStringLiteral("EMAIL")},
                     codes.values(),
                     [&emails](SqlRows &found) { emails.insert(found.integer("CODIGO"), found.text("EMAIL")); });

    Output out;
    out.text = QStringLiteral(""); // a text output even when nothing is due
    out.table.headers = {QStringLiteral("EMAIL")};
    for (const std::optional<int> &c : services) {
        const auto e = c ? emails.constFind(*c) : emails.constEnd();
        if (e == emails.constEnd())
            continue;
        out.text += *e + QLatin1Char(';');
        out.table.rows << QStringList{*e};
    }
    return out;
}

} // namespace orlena
