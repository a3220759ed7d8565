/*
 * Reads and writes the one-line row height file and queries clients for the mailing and return
 * lists. It then lays the labels three to a row and turns the rows into a LabelSheet of positioned
 * texts, plus a table for spreadsheet export. Data goes from MailingClients or ReturnClients to
 * AddressLabels, then AddressLabelRows, then AddressLabelSheet. The height is read by the caller
 * and passed in.
 */
#include "labels/mailinglabels.h"

#include "labels/labelpage.h"
#include "platform/settingsfile.h"
#include "platform/sql.h"

#include <QHash>

namespace orlena {

using namespace report;

namespace {

struct HeightLines {
    int height = DefaultLabelHeight;
};
SettingsFile<HeightLines> heightFile()
{
    return std::move(SettingsFile<HeightLines>(QStringLiteral("EtiHist.INI")).integer(1, &HeightLines::height, DefaultLabelHeight));
}

// Where a label's lines go: three labels across, four lines each, in pixels of the row.
constexpr double LabelLefts[3] = {8, 248, 488};
// Sixteen pixels from one line to the next within a row.
constexpr double LineTops[4] = {8, 24, 40, 56};
constexpr double LabelTextWidth = 232; // to 8 pixels short of the next label
constexpr double AddressFontPt = 9;
constexpr double TopMarginMm = 10;

// The column names are those selected by both client queries, and the braces fill AddressLabel's
// fields in declaration order.
AddressLabel LabelOf(SqlRows &rows)
{
    return {rows.text("NOME"), rows.text("ENDERECO"), rows.text("CIDADE"), rows.text("ESTADO"), rows.text("CEP")};
}

} // namespace

QString LabelHeightPath()
{
    return heightFile().path();
}

// A value of zero or below read from the file is replaced too, so a file holding "0" prints with
// 100.
int ReadLabelHeight()
{
    const int h = heightFile().read().height;
    return h > 0 ? h : DefaultLabelHeight;
}

QString LabelHeightText(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // A row of no height would print every label on top of the one before.
    return ok && n > 0 ? QString::number(n) : QString::number(DefaultLabelHeight);
}

// The text is put right before it is written, so "abc" or "-5" stores 100.
bool WriteLabelHeight(const QString &heightText, QString *error)
{
    return heightFile().write({LabelHeightText(heightText).toInt()}, error);
}

// "" or "x" gives 1; a sign is accepted, so "-3" gives -3 and the range is left to the caller.
int MailingValue(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ok ? n : 1;
}

// With All no WHERE is used. The text is put in capitals after the rows are read, not in the
// query.
QList<AddressLabel> MailingClients(const QSqlDatabase &main, MailingFilter filter, int value)
{
    const QString columns = QStringLiteral("SELECT NOME, ENDERECO, CIDADE, ESTADO, CEP FROM CLIENTES ");
    QString sql = columns + QStringLiteral("ORDER BY CODIGO");
    QVariantList values;
    if (filter == MailingFilter::BirthdayMonth) {
        // The registry keeps the month as two digits.
        sql = columns + QStringLiteral("WHERE DEPEN4 = ? ORDER BY CODIGO");
        // Month 3 is bound as "03".
        values << QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    } else if (filter == MailingFilter::Client) {
        sql = columns + QStringLiteral("WHERE CODIGO = ? ORDER BY CODIGO");
        values << value;
    }
    SqlRows rows = RunSql(main, sql, values);
    QList<AddressLabel> labels;
    while (rows.next()) {
        AddressLabel l = LabelOf(rows);
        for (QString *t : {&l.name, &l.street, &l.city, &l.state, &l.postalCode})
            *t = t->toUpper();
        labels << l;
    }
    return labels;
}

// First all due client codes are collected in date order, then each distinct client is looked up
// once and cached in `known`. A client due twice gets two labels, and a row with no client keeps
// its place as an empty label.
QList<AddressLabel> ReturnClients(const QSqlDatabase &history, const QSqlDatabase &main, const QDate &from,
                                  const QDate &to)
{
    SqlRows due = RunSql(history,
                         QStringLiteral("SELECT CLIENTE FROM HISTORICO WHERE VALIDADE >= ? AND VALIDADE <= ? "
                                        "ORDER BY VALIDADE, ID"),
                         {from, to});
    QList<QVariant> codes;
    while (due.next())
        codes << due.value("CLIENTE");
    QHash<int, AddressLabel> known;
    QList<AddressLabel> labels;
    for (const QVariant &code : codes) {
        if (code.isNull()) {
            labels << AddressLabel{};
            continue;
        }
        // Rows with a non-null CLIENTE are keyed by its integer value.
        const int c = code.toInt();
        if (!known.contains(c)) {
            SqlRows client = RunSql(
                main, QStringLiteral("SELECT FIRST 1 NOME, ENDERECO, CIDADE, ESTADO, CEP FROM CLIENTES WHERE CODIGO = ?"), {c});
            // A client deleted since the service was recorded: an empty label rather than
            // somebody else's address.
            known.insert(c, client.next() ? LabelOf(client) : AddressLabel{});
        }
        labels << known.value(c);
    }
    return labels;
}

// The last label is clamped in to fill short rows: five labels give (1,2,3) and (4,5,5). An empty
// list gives no rows.
QList<AddressLabelRow> AddressLabelRows(const QList<AddressLabel> &labels)
{
    QList<AddressLabelRow> rows;
    for (int i = 0; i < labels.size(); i += 3) {
        AddressLabelRow row;
        for (int c = 0; c < 3; ++c)
            row[c] = labels.at(qMin(i + c, int(labels.size()) - 1));
        rows << row;
    }
    return rows;
}

// The paper is always Letter and a height of zero or below becomes 100. Each non-empty line
// becomes one text item at the sheet margin plus its column's left edge. Tops are fixed, so a
// missing street leaves a gap instead of moving the city up.
LabelSheet AddressLabelSheet(const QList<AddressLabelRow> &rows, int height, const QString &name)
{
    LabelSheet sheet;
    sheet.name = name;
    sheet.paper = Paper::Letter;
    sheet.rowPitch = height > 0 ? height : DefaultLabelHeight;
    sheet.topMarginMm = TopMarginMm;
    const double margin = SheetMarginPixels();
    for (const AddressLabelRow &values : rows) {
        LabelRow row;
        for (int c = 0; c < 3; ++c) {
            const AddressLabel &l = values.at(c);
            // An empty city and state give "  ", which trims to empty, so no item is made.
            const QString lines[4] = {l.name, l.street, l.cityLine().trimmed(), l.postalCode};
            for (int i = 0; i < 4; ++i) {
                if (lines[i].isEmpty())
                    continue;
                LabelItem item;
                item.x = margin + LabelLefts[c];
                item.y = LineTops[i];
                item.text = lines[i];
                item.fontPt = AddressFontPt;
                item.width = LabelTextWidth;
                row.items << item;
            }
        }
        sheet.rows << row;
    }
    return sheet;
}

// One table line per label slot, fills included, so five labels give six lines; LINHA and ETIQUETA
// count from 1.
Output AddressLabels(const QList<AddressLabel> &labels, int height, const QString &name)
{
    const QList<AddressLabelRow> rows = AddressLabelRows(labels);
    Output out;
    out.labels = AddressLabelSheet(rows, height, name);
    out.table.headers = {QStringLiteral("LINHA"),    QStringLiteral("ETIQUETA"), QStringLiteral("NOME"),
                         QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),   QStringLiteral("ESTADO"),
                         QStringLiteral("CEP")};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c) {
            const AddressLabel &l = rows.at(r).at(c);
            out.table.rows << QStringList{QString::number(r + 1), QString::number(c + 1), l.name, l.street,
                                          l.city,                 l.state,                l.postalCode};
        }
    return out;
}

} // namespace orlena
