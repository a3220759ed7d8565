#include "labels/barcodelabels.h"

#include "common/numberformat.h"
#include "labels/labelpage.h"
#include "platform/catalog.h"
#include "platform/settingsfile.h"
#include "platform/sql.h"

#include <QHash>
#include <functional>

namespace orlena {

using namespace report;

namespace {

const QString GeometryFile = QStringLiteral("etiqueta1.INI");

// The file's lines as whole numbers, each with the default of one print.
struct GeometryLines {
    int pitch = 0;
    int left1 = 0;
    int left2 = 0;
    int left3 = 0;
    int left4 = 0;
    int top = 0;
    int font = 0;
};
constexpr GeometryLines RangeDefaults{64, 30, 213, 385, 565, 11, 6};
constexpr GeometryLines PageDefaults{71, 8, 184, 360, 536, 7, 7};
constexpr GeometryLines NoFileDefaults{71, 8, 184, 360, 536, 7, 7};

SettingsFile<GeometryLines> geometryFile(const GeometryLines &d)
{
    return std::move(SettingsFile<GeometryLines>(GeometryFile)
                         .integer(1, &GeometryLines::pitch, d.pitch)
                         .integer(2, &GeometryLines::left1, d.left1)
                         .integer(3, &GeometryLines::left2, d.left2)
                         .integer(4, &GeometryLines::left3, d.left3)
                         .integer(5, &GeometryLines::left4, d.left4)
                         .integer(6, &GeometryLines::top, d.top)
                         .integer(8, &GeometryLines::font, d.font));
}

// The same file as the adjustment screen sees it: the texts of its lines as they stand.
struct AdjustmentLines {
    QString l1, l2, l3, l4, l5, l6, l7, l8;
};
SettingsFile<AdjustmentLines> adjustmentFile()
{
    return std::move(SettingsFile<AdjustmentLines>(GeometryFile)
                         .text(1, &AdjustmentLines::l1)
                         .text(2, &AdjustmentLines::l2)
                         .text(3, &AdjustmentLines::l3)
                         .text(4, &AdjustmentLines::l4)
                         .text(5, &AdjustmentLines::l5)
                         .text(6, &AdjustmentLines::l6)
                         .text(7, &AdjustmentLines::l7)
                         .text(8, &AdjustmentLines::l8));
}

// Positions inside a label, in pixels below the row's top. Nothing here is adjusted by the
// workstation: the file moves the columns, the pitch and the top margin.
constexpr double TextTop = 2;
constexpr double BarsLeftOfColumn[4] = {8, 184, 360, 536}; // where the range print's bars stay
constexpr double BarsWidth = 161;
constexpr double RangeBarsHeight = 17;
constexpr double LabelInnerWidth = 166; // a label is 44,45 mm (168 pixels); text stops short of its edge
constexpr double PageFontPt = 6;
constexpr double PageLineStep = 9.5;
constexpr double PageBarsTop = 41;
constexpr double PageBarsHeight = 22;

// How wide a text may print so that it stays on its own label: from its left edge to the end of
// the label whose bars stand at barsLeft.
double TextRoom(double textLeft, double barsLeft)
{
    return qBound(40.0, barsLeft + LabelInnerWidth - textLeft, LabelInnerWidth);
}

LabelItem Text(double x, double y, const QString &text, double fontPt, double width)
{
    LabelItem item;
    item.x = x;
    item.y = y;
    item.text = text;
    item.fontPt = fontPt;
    item.width = width;
    return item;
}

LabelItem BarsItem(double x, double y, const Bars &bars, double height)
{
    LabelItem item;
    item.x = x;
    item.y = y;
    item.bars = bars;
    item.width = BarsWidth;
    item.height = height;
    return item;
}

// The price text of the range print: "0.00" with the decimal comma.
QString RangePrice(const QVariant &value, bool noPrice)
{
    if (noPrice)
        return QString();
    return FormatNumber(QStringLiteral("0.00"), value.toDouble()).trimmed();
}

// The price as plain text, as the page print keeps it: the number with as many decimals as it
// has, empty when there is none.
QString PlainPrice(const QVariant &value)
{
    if (value.isNull())
        return QString();
    return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// `barcodeName` says which symbol a code is printed in; a code repeats on many labels, so each
// is named once.
DataTable LabelTable(const QList<ProductLabelRow> &rows, int perRow, bool pagePrice,
                     const std::function<QString(const QString &)> &barcodeName)
{
    QHash<QString, QString> names;
    DataTable t;
    t.headers = {QStringLiteral("LINHA"), QStringLiteral("ETIQUETA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                 QStringLiteral("PRECO"), QStringLiteral("CODIGO DE BARRAS")};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < perRow; ++c) {
            const ProductLabel &l = rows.at(r).at(c);
            if (l.isEmpty())
                continue;
            const QString price =
                pagePrice ? FormatNumber(QStringLiteral("0.00"), ParseNumberText(l.price).value_or(0)) : l.price;
            auto name = names.constFind(l.code);
            if (name == names.constEnd())
                name = names.insert(l.code, barcodeName(l.code));
            t.rows << QStringList{QString::number(r + 1), QString::number(c + 1), l.code, l.name, price, *name};
        }
    return t;
}

} // namespace

QString LabelGeometryPath()
{
    return WorkstationFile(GeometryFile);
}

LabelGeometry ReadLabelGeometry(LabelPrint print)
{
    const SettingsFile<GeometryLines> file = geometryFile(print == LabelPrint::Range ? RangeDefaults : PageDefaults);
    const GeometryLines l = file.exists() ? file.read() : NoFileDefaults;
    LabelGeometry g;
    // A pitch or a font size of nothing cannot print a label: such a line counts as a bad one.
    const GeometryLines &d = print == LabelPrint::Range ? RangeDefaults : PageDefaults;
    g.rowPitch = l.pitch > 0 ? l.pitch : d.pitch;
    g.lefts = {l.left1, l.left2, l.left3, l.left4};
    g.topMarginMm = l.top;
    g.fontPt = l.font > 0 ? l.font : d.font;
    return g;
}

QStringList DefaultLabelAdjustment()
{
    return {QStringLiteral("64"), QStringLiteral("30"), QStringLiteral("213"),
            QStringLiteral("385"), QStringLiteral("565"), QStringLiteral("11")};
}

QStringList LabelAdjustmentTexts()
{
    const SettingsFile<AdjustmentLines> file = adjustmentFile();
    if (!file.exists())
        return DefaultLabelAdjustment();
    const AdjustmentLines l = file.read();
    return {l.l1, l.l2, l.l3, l.l4, l.l5, l.l6};
}

bool WriteLabelAdjustment(const QStringList &six, QString *error)
{
    const SettingsFile<AdjustmentLines> file = adjustmentFile();
    // Line 8 (the font size) is set by hand; the screen does not show it, so it stays.
    AdjustmentLines l = file.read();
    QString *const shown[] = {&l.l1, &l.l2, &l.l3, &l.l4, &l.l5, &l.l6};
    for (int i = 0; i < 6; ++i)
        *shown[i] = six.value(i).trimmed();
    return file.write(l, error);
}

QString ProductCodeText(const QString &typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return t;
    const QString digits = QString::number(qAbs(qint64(n))).rightJustified(6, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QStringList CopiesChoices()
{
    QStringList choices{QStringLiteral("01 de cada")};
    for (int n = 4; n <= 60; n += 4)
        choices << QStringLiteral("%1 de cada").arg(n, 2, 10, QLatin1Char('0'));
    return choices;
}

std::optional<std::pair<QString, QString>> ProductCodeBounds(const QSqlDatabase &main)
{
    SqlRows rows = RunSql(main, QStringLiteral("SELECT MIN(CODIGO) AS PRIMEIRO, MAX(CODIGO) AS ULTIMO FROM PRODUTOS"));
    if (!rows.next() || rows.value("PRIMEIRO").isNull())
        return std::nullopt;
    return std::make_pair(rows.text("PRIMEIRO"), rows.text("ULTIMO"));
}

QList<ProductLabel> ProductsInRange(const QSqlDatabase &main, const QString &first, const QString &last, bool noPrice)
{
    // The bounds are typed texts of any length; cast wide so that a bound longer than the column
    // still compares instead of failing as too long for it.
    SqlRows rows = RunSql(main,
                          QStringLiteral("SELECT CODIGO, NOME, VALOR FROM PRODUTOS "
                                         "WHERE CODIGO >= CAST(? AS VARCHAR(8191)) AND CODIGO <= CAST(? AS VARCHAR(8191)) "
                                         "ORDER BY CODIGO"),
                          {first.left(8191), last.left(8191)});
    QList<ProductLabel> products;
    while (rows.next())
        products << ProductLabel{rows.text("CODIGO"), rows.text("NOME").left(25), RangePrice(rows.value("VALOR"), noPrice)};
    return products;
}

QList<ProductLabelRow> RangeLabelRows(const QList<ProductLabel> &products, int perRow, int copiesChoice)
{
    QList<ProductLabelRow> rows;
    if (products.isEmpty())
        return rows;
    perRow = qBound(1, perRow, 4);
    if (copiesChoice <= 0) {
        for (int next = 0; next < products.size();) {
            ProductLabelRow row;
            for (int c = 0; c < perRow; ++c) {
                // Once the products run out the rest of the row repeats the last one.
                row[c] = products.at(qMin(next, int(products.size()) - 1));
                ++next;
            }
            rows << row;
        }
        return rows;
    }
    for (const ProductLabel &p : products)
        for (int i = 0; i <= copiesChoice; ++i)
            rows << ProductLabelRow{p, p, p, p};
    return rows;
}

LabelSheet RangeLabelSheet(const QList<ProductLabelRow> &rows, const RangeChoice &choice, const LabelGeometry &g)
{
    LabelSheet sheet;
    sheet.name = QStringLiteral("Etiquetas Codigo de Barra");
    sheet.paper = choice.paper;
    sheet.rowPitch = g.rowPitch;
    sheet.topMarginMm = g.topMarginMm;
    const double margin = SheetMarginPixels();
    const double step = LineStep(g.fontPt);
    const double barsTop = qMax(36.0, TextTop + 3 * step + 2);
    const QString company = choice.company.left(20);
    const int perRow = qBound(1, choice.perRow, 4);
    QHash<QString, Bars> encoded; // "60 de cada" puts one code on sixty labels
    const auto bars = [&encoded](const QString &code) {
        auto it = encoded.constFind(code);
        if (it == encoded.constEnd())
            it = encoded.insert(code, EncodeProductCode(code));
        return *it;
    };
    for (const ProductLabelRow &values : rows) {
        LabelRow row;
        for (int c = 0; c < 4; ++c) {
            const double x = margin + g.lefts[c];
            const double room = TextRoom(g.lefts[c], BarsLeftOfColumn[c]);
            // The company goes on all four labels, whatever the labels per row.
            row.items << Text(x, TextTop, company, g.fontPt, room);
            const ProductLabel &l = values.at(c);
            if (c >= perRow || l.isEmpty())
                continue;
            row.items << Text(x, TextTop + step, l.name, g.fontPt, room)
                      << Text(x, TextTop + 2 * step, l.code + QLatin1Char(' ') + l.price, g.fontPt, room)
                      << BarsItem(margin + BarsLeftOfColumn[c], barsTop, bars(l.code), RangeBarsHeight);
        }
        sheet.rows << row;
    }
    return sheet;
}

Output RangeLabels(const QSqlDatabase &main, const RangeChoice &choice, const LabelGeometry &geometry)
{
    const QList<ProductLabel> products = ProductsInRange(main, choice.first, choice.last, choice.noPrice);
    if (products.isEmpty())
        throw EmptyLabelRange();
    const QList<ProductLabelRow> rows = RangeLabelRows(products, choice.perRow, choice.copiesChoice);
    Output out;
    out.labels = RangeLabelSheet(rows, choice, geometry);
    out.table = LabelTable(rows, qBound(1, choice.perRow, 4), false, SymbologyName);
    QStringList unencodable;
    for (const ProductLabel &p : products)
        if (SymbologyName(p.code).isEmpty())
            unencodable << p.code;
    out.notice = UnencodableText(unencodable);
    return out;
}

QList<ProductLabelRow> PageLabelRows(const QSqlDatabase &main, const QStringList &lines)
{
    const int width = TextWidth(main, QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), 14);
    QList<ProductLabelRow> rows;
    for (int n = 0; n < PageLines; ++n) {
        const QString code = ProductCodeText(lines.value(n));
        ProductLabelRow row;
        // A code longer than the column can be no product's.
        if (!code.isEmpty() && code.size() <= width) {
            SqlRows found = RunSql(main, QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOR FROM PRODUTOS WHERE CODIGO = ?"),
                                   {code});
            if (found.next()) {
                const ProductLabel l{found.text("CODIGO"), found.text("NOME").left(25), PlainPrice(found.value("VALOR"))};
                row = {l, l, l, l};
            }
        }
        rows << row;
    }
    return rows;
}

LabelSheet PageLabelSheet(const QList<ProductLabelRow> &rows, const QString &companyName, const LabelGeometry &g)
{
    LabelSheet sheet;
    sheet.name = QStringLiteral("Etiquetas por Pagina");
    sheet.paper = Paper::A4;
    sheet.rowPitch = g.rowPitch;
    sheet.topMarginMm = g.topMarginMm;
    const double margin = SheetMarginPixels();
    const QString company = companyName.left(25);
    for (const ProductLabelRow &values : rows) {
        LabelRow row;
        if (!values.at(0).isEmpty()) {
            for (int c = 0; c < 4; ++c) {
                const ProductLabel &l = values.at(c);
                const double x = margin + g.lefts[c];
                const double room = TextRoom(g.lefts[c], g.lefts[c]);
                const QString price = QStringLiteral("R$:")
                    + FormatNumberRight(QStringLiteral("0.00"), 12, ParseNumberText(l.price).value_or(0));
                row.items << Text(x, TextTop - 1, company, PageFontPt, room)
                          << Text(x, TextTop - 1 + PageLineStep, QStringLiteral("Cod:") + l.code, PageFontPt, room)
                          << Text(x, TextTop - 1 + 2 * PageLineStep, price, PageFontPt, room)
                          << Text(x, TextTop - 1 + 3 * PageLineStep, l.name, PageFontPt, room);
                // Code 39 always, as the page print has it, drawn as bars rather than through a font.
                LabelItem bars;
                bars.x = x;
                bars.y = PageBarsTop;
                bars.bars = EncodeBars(Symbology::Code39, l.code.trimmed());
                bars.width = BarsWidth;
                bars.height = PageBarsHeight;
                row.items << bars;
            }
        }
        sheet.rows << row;
    }
    return sheet;
}

Output PageLabels(const QSqlDatabase &main, const QStringList &lines, const QString &companyName,
                  const LabelGeometry &geometry)
{
    const QList<ProductLabelRow> rows = PageLabelRows(main, lines);
    Output out;
    out.labels = PageLabelSheet(rows, companyName, geometry);
    // The page print's bars are Code 39 whatever the code.
    const auto code39 = [](const QString &code) {
        return EncodeBars(Symbology::Code39, code.trimmed()).isEmpty() ? QString() : QStringLiteral("Code 39");
    };
    out.table = LabelTable(rows, 4, true, code39);
    QStringList unencodable;
    for (const ProductLabelRow &row : rows)
        if (!row.at(0).isEmpty() && code39(row.at(0).code).isEmpty())
            unencodable << row.at(0).code;
    out.notice = UnencodableText(unencodable);
    return out;
}

QString SymbologyName(const QString &code)
{
    const QString c = code.trimmed();
    if (SymbologyFor(c) == Symbology::Ean13 && !EncodeBars(Symbology::Ean13, c).isEmpty())
        return QStringLiteral("EAN-13");
    return EncodeBars(Symbology::Code39, c).isEmpty() ? QString() : QStringLiteral("Code 39");
}

QString UnencodableText(const QStringList &codes)
{
    QStringList once;
    for (const QString &c : codes)
        if (!once.contains(c))
            once << c;
    if (once.isEmpty())
        return {};
    return QStringLiteral("Estes códigos não cabem em código de barras (o Code 39 só leva letras sem acento, "
                          "algarismos, espaço e - . $ / + %); suas etiquetas saem sem as barras:\r\n")
        + once.join(QStringLiteral("\r\n"));
}

} // namespace orlena
