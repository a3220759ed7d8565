/*
 * Defines the report command-line options in one table and uses it both to register them on a
 * QCommandLineParser and to build the help text, so the two always list the same options in the
 * same order. The constructor adds the options to the parser it is given and keeps a reference to
 * it. The typed accessors then read back from that same parser, so it must outlive this object,
 * and the options must be added before the parser processes the arguments.
 */
#include "reportargs.h"

#include "common/dates.h"

namespace orlena::admin {

namespace {
// One command-line option: its long name without dashes, the placeholder shown for its value, and
// the help text shown next to it.
struct OptionDef {
    const char *name;
    const char *valueName; // nullptr: a switch
    const char *help;
};
// Each entry becomes a long option named exactly as written. A null value name makes it a flag
// that takes no value.
const OptionDef Options[] = {
    {"pdf", "ARQUIVO", "grava as páginas do relatório neste arquivo PDF"},
    {"csv", "ARQUIVO", "grava as linhas do relatório neste arquivo (UTF-8, separado por \";\", vírgula decimal)"},
    {"text", "ARQUIVO", "grava o texto de 40 colunas do fechamento do caixa neste arquivo (UTF-8)"},
    {"cash", "N|INICIAL-FINAL", "número do caixa, ou a faixa de caixas"},
    {"group", "CODIGO", "grupo/família (0000 = todos, o padrão)"},
    {"month", "MES", "mês (1 a 12)"},
    {"from", "DD/MM/AA", "data inicial"},
    {"to", "DD/MM/AA", "data final"},
    {"date", "DD/MM/AA", "dia (agenda)"},
    {"order", "code|name", "ordem: por código (padrão) ou por nome"},
    {"cost", nullptr, "usa o valor de custo em vez do valor de venda"},
    {"paper", "letter|a4", "papel (o padrão de cada relatório)"},
    {"codes", "INICIAL-FINAL", "faixa de códigos"},
    {"lines", "COD,COD,...", "até 15 códigos, um por linha da página de etiquetas (vazio deixa a linha em branco)"},
    {"copies", "N", "etiquetas de cada produto: 1, 4, 8, ... 60"},
    {"per-row", "N", "etiquetas por linha (1 a 4)"},
    {"no-price", nullptr, "etiquetas sem o preço de venda"},
    {"company", "TEXTO", "nome da empresa impresso nas etiquetas (padrão: o da empresa)"},
    {"filter", "all|month|client", "filtro da mala direta"},
    {"value", "N", "mês ou código do cliente do filtro da mala direta"},
    {"height", "PIXELS", "altura de uma linha de etiquetas"},
    {"client", "N", "código do cliente (extrato da conta, ficha do cliente)"},
    {"open", nullptr, "só os itens em aberto (extrato, títulos a pagar)"},
    {"settled", nullptr, "só os títulos baixados"},
    {"all", nullptr, "todos os títulos, em aberto e baixados"},
    {"kind", "K", "código de baixa (TIPBAIXA) dos títulos baixados"},
    {"supplier", "N", "código do fornecedor (ficha de movimento, títulos a pagar; 0 = todos)"},
    {"method", "CD", "forma de pagamento (código de dois dígitos) dos títulos a receber"},
    {"width", "40|80", "largura da conta corrente do cliente em colunas"},
    {"staff", "CODIGO", "código do funcionário"},
    {"percent", "P", "percentual de comissão informado (padrão 0)"},
    {"product-percent", nullptr, "usa o percentual de comissão de cada produto/serviço"},
    {"payments", "all|card|cash", "tipos de pagamento: todos (padrão), cartão, dinheiro/cheque/outros"},
    {"fee", "TAXA", "desconto/taxa do cartão em percentual (padrão 3,5)"},
    {"code", "CODIGO", "código do produto"},
    {"detailed", nullptr, "ficha do cliente analítica, um movimento por linha (sem ela: sintética)"},
};
} // namespace

ReportArgs::ReportArgs(QCommandLineParser &parser) : m_parser(parser)
{
    // An option with a value name is built with the three-argument QCommandLineOption constructor,
    // so Qt expects a value after it. Without one, the option is a plain switch.
    for (const OptionDef &o : Options)
        parser.addOption(o.valueName ? QCommandLineOption(QLatin1String(o.name), QString::fromUtf8(o.help),
                                                          QString::fromUtf8(o.valueName))
                                     : QCommandLineOption(QLatin1String(o.name), QString::fromUtf8(o.help)));
}

// Builds the help text from the table rather than from the parser, one line per option in table
// order.
QString ReportArgs::help()
{
    QString text;
    for (const OptionDef &o : Options) {
        QString left = QStringLiteral("  --") + QLatin1String(o.name);
        if (o.valueName)
            left += QLatin1Char(' ') + QString::fromUtf8(o.valueName);
        // leftJustified pads to 30 characters and does not cut longer text. For example, "
        // --payments all|card|cash" is 26 characters, so 4 spaces are added before its help text.
        text += left.leftJustified(30) + QString::fromUtf8(o.help) + QLatin1Char('\n');
    }
    return text;
}

bool ReportArgs::isSet(const char *option) const
{
    return m_parser.isSet(QLatin1String(option));
}

QString ReportArgs::value(const char *option) const
{
    return m_parser.value(QLatin1String(option));
}

// An absent option yields the fallback. A present option whose text, with surrounding spaces
// trimmed, is not a base-10 integer yields nullopt. For example, " 12 " gives 12 and "12a" gives
// nullopt.
std::optional<int> ReportArgs::number(const char *option, int fallback) const
{
    if (!isSet(option))
        return fallback;
    bool ok = false;
    const int n = value(option).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// An absent option yields nullopt, just like a given value that fails to parse, so callers cannot
// tell these two cases apart from the result.
std::optional<QDate> ReportArgs::date(const char *option) const
{
    if (!isSet(option))
        return std::nullopt;
    return ParseDateText(value(option));
}

} // namespace orlena::admin
