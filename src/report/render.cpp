/*
 * Paints three kinds of document through one Pages value: a name, a paper, a flag for the
 * printer's own paper, and a paint function that draws every page and returns the count.
 * SetUpPrinter prepares a printer from that value, and the preview, direct printing and WritePdf
 * each open a painter and call paint. Page reports are laid out by Pager, which tracks the height
 * used on the page, breaks before blocks that do not fit, and repeats the page header and column
 * titles on each page with its number at the foot. The CSV writer stands apart, working on a
 * DataTable.
 */
#include "report/render.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace orlena::report {

namespace {

const char *const FontFamily = "DejaVu Sans";

QPageSize pageSize(Paper paper)
{
    return QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
}

// Lays lines out on pages of one device, starting a page (with its header) whenever the next
// piece does not fit.
class Pager {
public:
    // All sizes are in device units. m_unit is units per millimetre, so 1200 dpi gives 1200 / 25.4
    // ≈ 47.24. The bottom edge leaves the page margin, and a band 1.5 base lines tall is kept free
    // above it for the page number.
    Pager(const Report &report, QPainter &painter, QPagedPaintDevice &device)
        : m_report(report), m_painter(painter), m_device(device)
    {
        m_unit = device.logicalDpiX() / 25.4;
        m_left = PageMarginMm * m_unit;
        m_top = PageMarginMm * m_unit;
        m_width = report.usableWidth() * m_unit;
        m_bottom = device.height() - PageMarginMm * m_unit;
        m_base = QFont(QLatin1String(FontFamily));
        m_base.setPointSizeF(report.fontPt);
        m_footerHeight = QFontMetricsF(m_base, &device).height() * 1.5;
    }

    // startPage must run first so that page 1 gets its header and m_pages counts it. finishPage at
    // the end writes the last page's number; newPage writes it for all the others.
    int run()
    {
        startPage();
        for (const Group &g : m_report.groups) {
            // A group header goes to the next page rather than stand alone at this one's foot.
            const Block *first = !g.details.isEmpty() ? &g.details.first() : &g.footer;
            place(g.header, first);
            for (const Block &b : g.details)
                place(b);
            place(g.footer);
        }
        place(m_report.summary);
        finishPage();
        return m_pages;
    }

private:
    QFont fontOf(const Line &l) const
    {
        QFont f = m_base;
        f.setPointSizeF(m_report.fontPt * l.scale);
        f.setBold(l.bold);
        return f;
    }
    double heightOf(const Line &l) const
    {
        if (l.rule)
            return QFontMetricsF(m_base, &m_device).height() * 0.6;
        return QFontMetricsF(fontOf(l), &m_device).height() * 1.15;
    }
    double heightOf(const Block &b) const
    {
        double h = 0;
        for (const Line &l : b.lines)
            h += heightOf(l);
        return h;
    }
    double room() const { return m_bottom - m_footerHeight - m_y; }

    // keepWith only adds to the height tested here; that block is placed later by its own call.
    void place(const Block &block, const Block *keepWith = nullptr)
    {
        if (block.isEmpty())
            return;
        const double need = heightOf(block) + (keepWith ? heightOf(*keepWith) : 0);
        // A block taller than a page is cut where it must; anything else moves whole.
        if (need > room() && m_y > m_bodyTop + 0.5)
            newPage();
        for (const Line &l : block.lines) {
            // Each line checks the room again, so a block that overflows continues on the next
            // page under the repeated header.
            if (heightOf(l) > room())
                newPage();
            draw(l);
        }
    }

    void draw(const Line &l)
    {
        const double h = heightOf(l);
        if (l.rule) {
            const double y = m_y + h / 2;
            m_painter.setPen(QPen(Qt::black, m_unit * 0.2));
            m_painter.drawLine(QPointF(m_left, y), QPointF(m_left + m_width, y));
            m_y += h;
            return;
        }
        const QFont f = fontOf(l);
        m_painter.setFont(f);
        m_painter.setPen(Qt::black);
        const QFontMetricsF fm(f, &m_device);
        const Layout &layout = m_report.layouts.value(l.layout);
        // Texts beyond the layout's slots are not drawn, and slots without a text stay empty. A
        // layout index outside the list yields an empty layout, so such a line only takes up its
        // height.
        for (int i = 0; i < layout.size() && i < l.texts.size(); ++i) {
            const Slot &s = layout.at(i);
            const double x = m_left + s.x * m_unit;
            // A slot of width 0 runs to the right margin, which is how layout 0 spans the page.
            const double w = s.width > 0 ? s.width * m_unit : m_width - s.x * m_unit;
            const QString text = fm.elidedText(l.texts.at(i), Qt::ElideRight, w);
            m_painter.drawText(QRectF(x, m_y, w, h), int(s.align | Qt::AlignVCenter), text);
        }
        m_y += h;
    }

    void startPage()
    {
        ++m_pages;
        m_y = m_top;
        for (const Line &l : m_report.pageHeader)
            draw(l);
        for (const Line &l : m_report.columnTitles)
            draw(l);
        m_bodyTop = m_y;
    }

    void finishPage()
    {
        QFont f = m_base;
        f.setPointSizeF(m_report.fontPt * 0.9);
        m_painter.setFont(f);
        const QFontMetricsF fm(f, &m_device);
        // The number is right-aligned inside the band that room() keeps free, for example "Página
        // 3" on the third page.
        m_painter.drawText(QRectF(m_left, m_bottom - fm.height(), m_width, fm.height()), int(Qt::AlignRight | Qt::AlignVCenter),
                           QStringLiteral("Página %1").arg(m_pages));
    }

    void newPage()
    {
        // The footer belongs to the page being left, so it must be drawn before the device moves
        // on.
        finishPage();
        m_device.newPage();
        startPage();
    }

    const Report &m_report;
    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    QFont m_base;
    double m_unit = 1, m_left = 0, m_top = 0, m_width = 0, m_bottom = 0, m_y = 0, m_bodyTop = 0, m_footerHeight = 0;
    int m_pages = 0;
};

} // namespace

int Paint(const Report &report, QPainter &painter, QPagedPaintDevice &device)
{
    return Pager(report, painter, device).run();
}

Pages PagesOf(const Report &report)
{
    // The paint function holds a reference to the report, so the report must outlive this Pages
    // and every call made through it.
    return {report.name, report.paper,
            [&report](QPainter &painter, QPagedPaintDevice &device) { return Paint(report, painter, device); }, false,
            report.landscape};
}

Pages PagesOf(const LabelSheet &sheet)
{
    return {sheet.name, sheet.paper,
            [&sheet](QPainter &painter, QPagedPaintDevice &device) { return PaintLabels(sheet, painter, device); }};
}

Pages PagesOf(const TextDocument &text)
{
    // Narrow prints take whatever paper the printer has; the other two kinds keep their own.
    return {text.name, text.paper,
            [&text](QPainter &painter, QPagedPaintDevice &device) { return PaintText(text, painter, device); }, true};
}

void SetUpPrinter(const Pages &pages, QPrinter &printer)
{
    // The document's paper is set unless it prints on the printer's paper; a PDF gets the
    // document's paper either way.
    if (!pages.printerPaper || printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageSize(pageSize(pages.paper));
    printer.setPageOrientation(pages.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Full page and zero margins put device coordinate 0 at the paper's edge, so each painter
    // measures its own margins from there.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(pages.name);
}

bool WritePdf(const Pages &report, const QString &path, QString *error)
{
    // Written beside the file and put in its place only when whole: a full disk or a failed
    // write leaves the file that was there as it was, and is reported.
    QSaveFile file(path);
    const auto fail = [&](const QString &why) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(path, why);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        // The writer and the painter live in this block, so both are destroyed before the file is
        // committed.
        QPdfWriter writer(&file);
        // At 1200 dpi one millimetre is about 47.24 device units.
        writer.setResolution(1200);
        writer.setPageSize(pageSize(report.paper));
        writer.setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(report.name);
        writer.setCreator(QStringLiteral("Orlena Salão de Beleza"));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("o PDF não pôde ser iniciado."));
        report.paint(painter, writer);
        // A write error during painting shows only on the file, so the file is checked along with
        // painter.end().
        if (!painter.end() || file.error() != QFileDevice::NoError)
            return fail(file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("o PDF não pôde ser concluído."));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

void ShowPreview(const Pages &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(report, printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(report.name);
    // The lambda keeps a reference to report, which stays valid because exec() below is modal and
    // returns before this function does.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&report](QPrinter *p) {
        // The user may have chosen another printer or paper in the dialog; the report keeps its own.
        SetUpPrinter(report, *p);
        QPainter painter(p);
        report.paint(painter, *p);
    });
    preview.resize(900, 700);
    preview.exec();
}

bool PrintDirect(const Pages &report, const QString &printerName, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty name goes straight to the default printer.
    if (!printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull())
        printer.setPrinterName(printerName);
    else if (!QPrinterInfo::defaultPrinter().isNull())
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    else {
        if (error)
            *error = QStringLiteral("Nenhuma impressora instalada neste computador.");
        return false;
    }
    SetUpPrinter(report, printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("A impressora %1 não aceitou o trabalho.").arg(printer.printerName());
        return false;
    }
    report.paint(painter, printer);
    return painter.end();
}

QByteArray CsvBytes(const DataTable &table)
{
    // Fields holding a semicolon, quote or line break are quoted, with their quotes doubled: a;b
    // becomes "a;b", and say "hi" becomes "say ""hi""".
    const auto field = [](const QString &text) -> QString {
        if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
            && !text.contains(QLatin1Char('\r')))
            return text;
        QString q = text;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    };
    const auto line = [&field](const QStringList &cells) -> QString {
        QStringList out;
        for (const QString &c : cells)
            out << field(c);
        // Every line, the header included, ends in CR LF.
        return out.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    QString text = line(table.headers);
    for (const QStringList &row : table.rows)
        text += line(row);
    return text.toUtf8();
}

bool WriteCsv(const DataTable &table, const QString &path, QString *error)
{
    QSaveFile f(path);
    // QSaveFile replaces the file only on commit, so a failed open, write or commit leaves the
    // previous file as it was; the reason comes from errorString().
    if (!f.open(QIODevice::WriteOnly) || f.write(CsvBytes(table)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace orlena::report
