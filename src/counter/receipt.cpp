/*
 * Builds the receipt as a list of 38-column text lines from a ReceiptInput, with no printing
 * involved. The parts come in order: company heading, each item, the totals, an optional discount
 * block, the two messages, then the paper feed. Each item takes two lines, the item line and its
 * "Atend:" staff line. The sum is kept in Money, and the discount is subtracted only when it is
 * non-zero.
 */
#include "counter/receipt.h"

#include "common/dates.h"
#include "common/numberformat.h"

namespace orlena {

namespace {
// Left-aligned and cut to exactly `width` characters.
QString left(const QString &text, int width)
{
    return PadRight(text, width);
}
} // namespace

QStringList ReceiptText(const ReceiptInput &in)
{
    QStringList t;
    t << QStringLiteral("             Controle: ") + FormatNumber(QStringLiteral("0000"), in.closingNumber).trimmed();
    t << in.companyName;
    t << in.companyAddress;
    t << in.companyCity + QStringLiteral("  -  ") + in.companyState;
    t << QStringLiteral("FONE:") + in.companyPhone + QStringLiteral(" - Servico :")
            + FormatNumber(QStringLiteral("0000"), in.comanda).trimmed();
    t << QStringLiteral("Cliente.:") + in.clientName;
    t << ShortDateText(in.when.date()) + QStringLiteral("  -  ") + in.when.time().toString(QStringLiteral("HH:mm:ss"));
    const QString equals(38, QLatin1Char('='));
    t << equals << QStringLiteral("Descricao           Valor Qtdes Total") << equals;
    Money total;
    // Item columns are 15 for the name, 6 for the price, 6 for the quantity and 8 for the total,
    // plus three separating blanks, which fills the 38 columns of the "=" rule. For example,
    // "CORTE FEMININO LONGO" is cut to "CORTE FEMININO ".
    for (const ReceiptLine &l : in.lines) {
        const Money lineTotal = l.price.times(l.quantity);
        total += lineTotal;
        t << left(l.name.left(15), 15) + QLatin1Char(' ')
                + FormatNumberRight(QStringLiteral("####0.00"), 6, l.price.toDouble()) + QLatin1Char(' ')
                + FormatNumberRight(QStringLiteral("####0.0"), 6, l.quantity) + QLatin1Char(' ')
                + FormatNumberRight(QStringLiteral("####0.00"), 8, lineTotal.toDouble());
        t << QStringLiteral("Atend: ") + l.staffName.left(20);
    }
    t << QString(38, QLatin1Char('-'));
    // A 26-column label plus a 12-column figure fills the same 38 columns.
    t << left(QStringLiteral("Total"), 26) + FormatNumberRight(QStringLiteral("######0.00"), 12, total.toDouble());
    // With a zero discount only the gross total is printed. Otherwise the discount and the net
    // total, total minus discount, follow it.
    if (!in.discount.isZero()) {
        t << left(QStringLiteral("Descontos"), 26)
                + FormatNumberRight(QStringLiteral("######0.00"), 12, in.discount.toDouble());
        t << QString(27, QLatin1Char(' ')) + QString(13, QLatin1Char('-'));
        t << left(QStringLiteral("Total"), 26)
                + FormatNumberRight(QStringLiteral("######0.00"), 12, (total - in.discount).toDouble());
    }
    t << QString();
    const QString dashes(31, QLatin1Char('-'));
    t << dashes;
    if (!in.settings.message1.trimmed().isEmpty())
        t << in.settings.message1;
    if (!in.settings.message2.trimmed().isEmpty())
        t << in.settings.message2;
    t << dashes;
    // A paperFeed of zero or less adds no blank lines.
    for (int i = 0; i < in.settings.paperFeed; ++i)
        t << QString();
    return t;
}

} // namespace orlena
