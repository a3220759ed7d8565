// orlena-admin report: any report of the program written to PDF, its rows to a CSV file, or a
// text list to the standard output, from the same logic the screens use.
#include "admin.h"
#include "agenda/agenda.h"
#include "cash/cashreports.h"
#include "cash/dailyclosing.h"
#include "clients/clientcard.h"
#include "clients/followup.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "reportargs.h"
#include "data/session.h"
#include "finance/payablelistings.h"
#include "finance/payables.h"
#include "finance/receivablelistings.h"
#include "finance/receivables.h"
#include "labels/barcodelabels.h"
#include "labels/mailinglabels.h"
#include "platform/dberror.h"
#include "report/render.h"
#include "stock/productreports.h"
#include "stock/products.h"
#include "stock/stockreports.h"
#include "stock/supplierlist.h"
#include "staff/commissions.h"
#include "staff/vouchers.h"

#include <QSaveFile>
#include <functional>

namespace orlena::admin {

namespace {

// A mistake in the options of one report, said to the technician as it stands.
struct BadOption {
    // Printed as it stands on stderr by RunReport, which then returns Usage.
    QString text;
};

// --group as the screens offer it: "0000" (all groups, the default) or a group's code.
int GroupOf(const ReportArgs &args)
{
    // If --group is absent, the result is AllGroups. A text that is not a whole number, or a
    // negative code, is refused.
    const std::optional<int> group = args.number("group", AllGroups);
    if (!group || *group < 0)
        throw BadOption{QStringLiteral("--group deve ser o código de um grupo (0000 = todos): ") + args.value("group")};
    return *group;
}

// --paper: the report's own paper unless letter or a4 is asked for.
report::Paper PaperOf(const ReportArgs &args, report::Paper fallback = report::Paper::Letter)
{
    // Without --paper the report keeps the paper its caller passes, which is letter unless stated
    // otherwise.
    if (!args.isSet("paper"))
        return fallback;
    // Case and surrounding spaces are ignored, and the Portuguese "carta" is accepted for letter.
    const QString paper = args.value("paper").trimmed().toLower();
    if (paper == QLatin1String("letter") || paper == QLatin1String("carta"))
        return report::Paper::Letter;
    if (paper == QLatin1String("a4"))
        return report::Paper::A4;
    throw BadOption{QStringLiteral("--paper deve ser letter ou a4: ") + args.value("paper")};
}

// One report of the command: name is matched against the command line, what is its help line, and
// build turns the options into the output.
struct ReportDef {
    const char *name;
    const char *what;
    std::function<report::Output(Connections &, const CompanyValues &, const ReportArgs &)> build;
};

// Reads an integer option, using the fallback when it is absent. Text that is given but is not a
// whole number becomes a BadOption naming the option.
int WholeNumber(const ReportArgs &args, const char *option, int fallback)
{
    const std::optional<int> n = args.number(option, fallback);
    if (!n)
        throw BadOption{QStringLiteral("--%1: informe um número inteiro.").arg(QLatin1String(option))};
    return *n;
}

int LabelHeight(const ReportArgs &args)
{
    // The default height is the station's saved label height. Zero or less is refused, including a
    // typed value.
    const int h = WholeNumber(args, "height", ReadLabelHeight());
    if (h <= 0)
        throw BadOption{QStringLiteral("--height: a altura é um número inteiro de pixels maior que zero.")};
    return h;
}

QDate DateOf(const ReportArgs &args, const char *option)
{
    // Whether the option was given is checked first, so a missing date and a malformed date get
    // different messages.
    const std::optional<QDate> d = args.date(option);
    if (!args.isSet(option))
        throw BadOption{QStringLiteral("--%1: informe a data (DD/MM/AA).").arg(QLatin1String(option))};
    if (!d)
        throw BadOption{QStringLiteral("--%1: Data Incorreta (%2); informe DD/MM/AA.").arg(QLatin1String(option), args.value(option))};
    return *d;
}

// Two modes. --lines prints the fixed A4 page of up to PageLines codes. Otherwise a range of codes
// is printed with copies, columns, price and company chosen by the options.
report::Output BarcodeLabels(Connections &c, const CompanyValues &company, const ReportArgs &args)
{
    const QSqlDatabase main = c.db(Db::Main);
    if (args.isSet("lines")) {
        // On the page, the format is fixed (A4, four labels per code, the registered company
        // name), so every range-only option is refused rather than ignored.
        for (const char *rangeOnly : {"codes", "copies", "per-row", "no-price", "company", "paper"})
            if (args.isSet(rangeOnly))
                throw BadOption{QStringLiteral("--%1 não vale para a página de etiquetas (--lines): a página sai em A4, "
                                               "quatro etiquetas de cada código, com o nome da empresa cadastrada.")
                                    .arg(QLatin1String(rangeOnly))};
        // Codes are separated by commas; more than PageLines of them are refused before any
        // database work.
        const QStringList lines = args.value("lines").split(QLatin1Char(','));
        if (lines.size() > PageLines)
            throw BadOption{QStringLiteral("--lines: no máximo %1 códigos.").arg(PageLines)};
        return PageLabels(main, lines, company.CompanyName, ReadLabelGeometry(LabelPrint::Page));
    }
    RangeChoice choice;
    if (args.isSet("codes")) {
        // "000001-000020" splits into two bounds, each normalised by ProductCodeText. Anything
        // that does not split into exactly two parts is refused.
        const QStringList bounds = args.value("codes").split(QLatin1Char('-'));
        if (bounds.size() != 2)
            throw BadOption{QStringLiteral("--codes: informe a faixa como INICIAL-FINAL, por exemplo 000001-000020.")};
        choice.first = ProductCodeText(bounds.at(0));
        choice.last = ProductCodeText(bounds.at(1));
    } else if (const auto bounds = ProductCodeBounds(main)) {
        choice.first = bounds->first;
        choice.last = bounds->second;
    } else {
        // With no products, both bounds are empty and the result is a sheet with no labels.
        choice.first = choice.last = QString(); // no products: a sheet with no labels
    }
    const int copies = WholeNumber(args, "copies", 1);
    // Only 1 or a multiple of 4 from 4 to 60 is accepted. 1 is stored as choice 0, and the others
    // as copies/4; for example, 12 copies gives choice 3.
    if (copies != 1 && (copies < 4 || copies > 60 || copies % 4 != 0))
        throw BadOption{QStringLiteral("--copies: 1, 4, 8, 12 ... 60.")};
    choice.copiesChoice = copies == 1 ? 0 : copies / 4;
    // Four labels per row unless --per-row asks for 1 to 4.
    choice.perRow = WholeNumber(args, "per-row", 4);
    if (choice.perRow < 1 || choice.perRow > 4)
        throw BadOption{QStringLiteral("--per-row: de 1 a 4 etiquetas por linha.")};
    choice.noPrice = args.isSet("no-price");
    // --company replaces the registered company name printed on the labels; an empty value is kept
    // as given.
    choice.company = args.isSet("company") ? args.value("company") : company.CompanyName;
    choice.paper = PaperOf(args);
    return RangeLabels(main, choice, ReadLabelGeometry(LabelPrint::Range));
}

report::Output MailingLabels(Connections &c, const CompanyValues &, const ReportArgs &args)
{
    // The filter defaults to all. Its text is trimmed and lower-cased before it is matched.
    const QString f = args.isSet("filter") ? args.value("filter").trimmed().toLower() : QStringLiteral("all");
    MailingFilter filter = MailingFilter::All;
    if (f == QLatin1String("month"))
        filter = MailingFilter::BirthdayMonth;
    else if (f == QLatin1String("client"))
        filter = MailingFilter::Client;
    else if (f != QLatin1String("all"))
        throw BadOption{QStringLiteral("--filter: all, month ou client.")};
    int value = 0;
    // Both the month filter and the client filter need --value. The month must be 1 to 12. A
    // client code is passed on without further checks here.
    if (filter != MailingFilter::All) {
        if (!args.isSet("value"))
            throw BadOption{filter == MailingFilter::BirthdayMonth ? QStringLiteral("--value: informe o mês (1 a 12).")
                                                                   : QStringLiteral("--value: informe o código do cliente.")};
        value = WholeNumber(args, "value", 0);
        if (filter == MailingFilter::BirthdayMonth && (value < 1 || value > 12))
            throw BadOption{QStringLiteral("--value: o mês vai de 1 a 12.")};
    }
    // The height is checked after the filter, so a bad filter is reported first.
    const int height = LabelHeight(args);
    return AddressLabels(MailingClients(c.db(Db::Main), filter, value), height, QStringLiteral("Mala Direta"));
}

report::Output ReturnLabels(Connections &c, const CompanyValues &, const ReportArgs &args)
{
    // Both dates are required, and the return clients come from the history and main databases
    // together.
    const QDate from = DateOf(args, "from");
    const QDate to = DateOf(args, "to");
    const int height = LabelHeight(args);
    return AddressLabels(ReturnClients(c.db(Db::History), c.db(Db::Main), from, to), height,
                         QStringLiteral("Gerar Etiquetas"));
}
// The period of --from and --to, both required and both dates.
std::pair<QDate, QDate> Period(const ReportArgs &args)
{
    // Both options are checked for presence and format before either is read, so the message names
    // the first bad one.
    for (const char *option : {"from", "to"}) {
        if (!args.isSet(option))
            throw BadOption{QStringLiteral("Informe o período com --from e --to (DD/MM/AA).")};
        if (!args.date(option))
            throw BadOption{QStringLiteral("Data incorreta em --%1: \"%2\" (use DD/MM/AA).")
                                .arg(QLatin1String(option), args.value(option))};
    }
    // Safe to dereference: the loop above has already confirmed that both dates parse.
    return {*args.date("from"), *args.date("to")};
}

// --cash: one session number, 0 or more.
int CashOf(const ReportArgs &args)
{
    // A single session number; 0 is accepted, negative or non-numeric text is refused.
    if (!args.isSet("cash"))
        throw BadOption{QStringLiteral("--cash: informe o número do caixa.")};
    const std::optional<int> n = SessionNumberOf(args.value("cash"));
    if (!n || *n < 0)
        throw BadOption{QStringLiteral("--cash: o número do caixa é um número inteiro de 0 ou mais: \"%1\".")
                            .arg(args.value("cash"))};
    return *n;
}

// --cash as a range of sessions, INICIAL-FINAL (or one session); the last not below the first.
std::pair<int, int> CashRangeOf(const ReportArgs &args)
{
    // "12-20" gives {12, 20}. A single number such as "15" gives {15, 15}, since the last bound is
    // then the first element. More than one dash is refused.
    if (!args.isSet("cash"))
        throw BadOption{QStringLiteral("--cash: informe a faixa de caixas como INICIAL-FINAL, por exemplo 12-20.")};
    const QStringList bounds = args.value("cash").split(QLatin1Char('-'));
    if (bounds.size() > 2)
        throw BadOption{QStringLiteral("--cash: informe a faixa de caixas como INICIAL-FINAL, por exemplo 12-20.")};
    const std::optional<int> first = SessionNumberOf(bounds.at(0));
    const std::optional<int> last = SessionNumberOf(bounds.value(bounds.size() - 1));
    if (!first || !last || *first < 0 || *last < 0)
        throw BadOption{QStringLiteral("--cash: os números dos caixas são números inteiros de 0 ou mais: \"%1\".")
                            .arg(args.value("cash"))};
    // Reversed ranges such as "20-12" are refused rather than swapped.
    if (*last < *first)
        throw BadOption{QStringLiteral("--cash: o caixa final (%1) é menor que o inicial (%2).").arg(*last).arg(*first)};
    return {*first, *last};
}

// --staff: the code of a professional on file.
int StaffOf(Connections &c, const ReportArgs &args)
{
    // The code must be a whole number and must also belong to a professional on file.
    // StaffNotFound becomes a BadOption, so it exits as a usage error.
    if (!args.isSet("staff"))
        throw BadOption{QStringLiteral("--staff: informe o código do funcionário.")};
    const std::optional<int> code = args.number("staff", 0);
    if (!code)
        throw BadOption{QStringLiteral("--staff: o código do funcionário é um número inteiro: ") + args.value("staff")};
    try {
        StaffNameOrThrow(c.db(Db::Main), *code);
    } catch (const StaffNotFound &) {
        throw BadOption{QStringLiteral("--staff: nenhum funcionário tem o código %1.").arg(*code)};
    }
    return *code;
}

// A percentage or fee typed with the decimal comma (a point is read as the comma).
double PercentOf(const ReportArgs &args, const char *option, double fallback)
{
    // When absent, the fallback is returned unparsed. Otherwise a point becomes the comma, so
    // "3.5" and "3,5" both read as 3.5.
    if (!args.isSet(option))
        return fallback;
    const std::optional<double> n =
        ParseNumberText(QString(args.value(option).trimmed()).replace(QLatin1Char('.'), QLatin1Char(',')));
    if (!n)
        throw BadOption{QStringLiteral("--%1: informe um número (por exemplo 3,5): %2").arg(QLatin1String(option), args.value(option))};
    return *n;
}

// Builds the commission choice from a cash range, a professional, the kind, the payment filter and
// the card fee. Each option is validated in that order.
report::Output Commissions(Connections &c, const CompanyValues &company, const ReportArgs &args)
{
    CommissionChoice choice;
    std::tie(choice.firstCash, choice.lastCash) = CashRangeOf(args);
    choice.staffCode = StaffOf(c, args);
    // The two percentage options choose different kinds of commission, so giving both is refused.
    if (args.isSet("percent") && args.isSet("product-percent"))
        throw BadOption{QStringLiteral("--percent e --product-percent não valem juntos.")};
    // --product-percent only switches the kind. --percent, 0 by default, is the typed rate.
    choice.kind = args.isSet("product-percent") ? CommissionKind::Product : CommissionKind::Typed;
    choice.percent = PercentOf(args, "percent", 0);
    // all, card or cash, lower-cased; all when the option is absent.
    const QString payments = args.isSet("payments") ? args.value("payments").trimmed().toLower() : QStringLiteral("all");
    if (payments == QLatin1String("all"))
        choice.payments = PaymentFilter::All;
    else if (payments == QLatin1String("card"))
        choice.payments = PaymentFilter::Card;
    else if (payments == QLatin1String("cash"))
        choice.payments = PaymentFilter::Cash;
    else
        throw BadOption{QStringLiteral("--payments: all, card ou cash: ") + args.value("payments")};
    // The fee defaults to 3.5. feeText keeps the option as typed, with the comma for display, or
    // "3,5" by default.
    choice.fee = PercentOf(args, "fee", 3.5);
    choice.feeText = args.isSet("fee") ? QString(args.value("fee").trimmed()).replace(QLatin1Char('.'), QLatin1Char(','))
                                       : QStringLiteral("3,5");
    return CommissionReport(c.db(Db::Main), company, choice);
}

report::Output StaffStatementOf(Connections &c, const CompanyValues &company, const ReportArgs &args)
{
    const int staff = StaffOf(c, args);
    const QDate from = DateOf(args, "from");
    // Without --to the end date is a null QDate, left for the report to treat as open-ended.
    const QDate to = args.isSet("to") ? DateOf(args, "to") : QDate();
    return StaffStatementReport(c.db(Db::Main), company, staff, from, to);
}

// --code, required.
QString CodeOf(const ReportArgs &args)
{
    // A value of only spaces counts as missing.
    const QString code = args.value("code").trimmed();
    if (!args.isSet("code") || code.isEmpty())
        throw BadOption{QStringLiteral("--code: informe o código do produto.")};
    return code;
}

report::Output ClientCard(Connections &c, const CompanyValues &company, const ReportArgs &args)
{
    ClientCardChoice choice;
    if (!args.isSet("client"))
        throw BadOption{QStringLiteral("--client: informe o código do cliente.")};
    // The client must exist on file before the range is read, so an unknown client is reported
    // before a bad --cash.
    choice.client = WholeNumber(args, "client", 0);
    if (!ClientNameByCode(c.db(Db::Main), choice.client))
        throw BadOption{QStringLiteral("--client: Cliente não Localizado (%1).").arg(choice.client)};
    std::tie(choice.firstSession, choice.lastSession) = CashRangeOf(args);
    choice.kind = args.isSet("detailed") ? ClientCardKind::Detailed : ClientCardKind::Summed;
    // --code narrows the card to one item; an empty QString means every item.
    choice.item = args.isSet("code") ? args.value("code").trimmed() : QString();
    return ClientCardReport(c.db(Db::Main), company, choice);
}

// Options that mean nothing to `report`: refused rather than silently ignored.
void RefuseOptions(const ReportArgs &args, std::initializer_list<const char *> options, const char *report)
{
    // Stops at the first refused option in the order given, naming it and the report.
    for (const char *o : options)
        if (args.isSet(o))
            throw BadOption{QStringLiteral("--%1 não vale para %2.").arg(QLatin1String(o), QLatin1String(report))};
}

// --open (the default), --settled or --all: which titles of the period.
SettlementStatus StatusOf(const ReportArgs &args)
{
    // At most one of the three flags may be given. With none, the default is Open.
    const int set = int(args.isSet("open")) + int(args.isSet("settled")) + int(args.isSet("all"));
    if (set > 1)
        throw BadOption{QStringLiteral("Escolha só um de --open, --settled e --all.")};
    return args.isSet("settled") ? SettlementStatus::Settled
           : args.isSet("all")   ? SettlementStatus::All
                                 : SettlementStatus::Open;
}

// The payables listings: the period, and the choices each one's screen offers.
report::Output PayablesListing(PayableListing listing, Connections &c, const CompanyValues &company,
                               const ReportArgs &args)
{
    // Shared by the four payables listings. Each listing accepts only the options its screen
    // offers and refuses the rest.
    PayableListingChoice choice;
    choice.listing = listing;
    std::tie(choice.from, choice.to) = Period(args);
    // The command-line name of the listing, used only in the refusal messages.
    const char *name = listing == PayableListing::Due        ? "payables-due"
                       : listing == PayableListing::Issued   ? "payables-issued"
                       : listing == PayableListing::Settled  ? "payables-settled"
                                                             : "payables-by-supplier";
    // Listing by supplier needs --supplier explicitly, even though 0 means all. The other
    // listings, except Settled, default to 0.
    if (listing == PayableListing::BySupplier && !args.isSet("supplier"))
        throw BadOption{QStringLiteral("--supplier: informe o código do fornecedor (0 = todos).")};
    if (listing == PayableListing::Settled)
        RefuseOptions(args, {"supplier"}, name);
    else
        choice.supplier = WholeNumber(args, "supplier", 0);
    // Only the Due and BySupplier listings filter by settlement status.
    if (listing == PayableListing::Due || listing == PayableListing::BySupplier)
        choice.status = StatusOf(args);
    else
        RefuseOptions(args, {"open", "settled", "all"}, name);
    // --kind is read only for Settled; when absent, the choice keeps its default kind.
    if (listing == PayableListing::Settled) {
        if (args.isSet("kind"))
            choice.kind = WholeNumber(args, "kind", 0);
    } else {
        RefuseOptions(args, {"kind"}, name);
    }
    return PayableListingReport(c.db(Db::Main), company, choice);
}

report::Output ClientAccount(Connections &c, const CompanyValues &company, const ReportArgs &args)
{
    if (!args.isSet("client"))
        throw BadOption{QStringLiteral("--client: informe o código do cliente.")};
    const int client = WholeNumber(args, "client", 0);
    // The statement comes in 40 or 80 columns, 80 by default; other widths are refused.
    const int width = WholeNumber(args, "width", 80);
    if (width != 40 && width != 80)
        throw BadOption{QStringLiteral("--width: 40 ou 80 colunas.")};
    try {
        return ClientAccountReport(c.db(Db::Main), company, client,
                                   width == 40 ? StatementWidth::Columns40 : StatementWidth::Columns80);
    } catch (const AccountRefused &) {
        throw BadOption{QStringLiteral("--client: cliente %1 não cadastrado.").arg(client)};
    }
}

report::Output ReceivablesByMethodOf(Connections &c, const CompanyValues &company, const ReportArgs &args)
{
    MethodListingChoice choice;
    std::tie(choice.from, choice.to) = Period(args);
    // The dates are also kept as typed, for the report to show.
    choice.fromText = args.value("from").trimmed();
    choice.toText = args.value("to").trimmed();
    choice.staff = WholeNumber(args, "staff", 0);
    if (args.isSet("method")) {
        const std::optional<int> method = args.number("method", 0);
        if (!method || *method < 0 || *method > 99)
            throw BadOption{QStringLiteral("--method: o código da forma de pagamento, de 00 a 99: ") + args.value("method")};
        // The method code is zero-padded to two digits, so 7 becomes "07".
        choice.method = QString::number(*method).rightJustified(2, QLatin1Char('0'));
    }
    const QString order = args.isSet("order") ? args.value("order").trimmed().toLower() : QStringLiteral("issue");
    if (order != QLatin1String("issue") && order != QLatin1String("due"))
        throw BadOption{QStringLiteral("--order deve ser issue ou due: \"%1\".").arg(args.value("order"))};
    choice.order = order == QLatin1String("due") ? ListingOrder::Due : ListingOrder::Issue;
    // Every title unless --open or --settled is asked for, as the screen's choice starts.
    const SettlementStatus asked = StatusOf(args);
    // StatusOf defaults to Open, but here no flag means every title. So Open is kept only when
    // --open was really given; --settled gives Settled; --all or nothing gives All.
    choice.titles = args.isSet("open") || asked == SettlementStatus::Settled ? asked : SettlementStatus::All;
    return ReceivablesByMethodReport(c.db(Db::Main), company, choice);
}

const std::vector<ReportDef> &Reports()
{
    // Built once on first use. The order of the entries is the order of the help listing.
    static const std::vector<ReportDef> reports{
        {"birthdays", "aniversariantes do mês de --month (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             // The month defaults to 1 and is passed on as text; its range is not checked here.
             const std::optional<int> month = args.number("month", 1);
             if (!month)
                 throw BadOption{QStringLiteral("O mês de --month deve ser um número (1 a 12): \"%1\".")
                                     .arg(args.value("month"))};
             return BirthdayList(c.db(Db::Main), company, QString::number(*month));
         }},
        {"lost-clients", "clientes sumidos: última visita de --from a --to, nada depois até hoje (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [from, to] = Period(args);
             // "Lost" is measured up to today's date: no visit after --to until the day of the
             // run.
             return LostClientList(c.db(Db::Main), company, from, to, QDate::currentDate());
         }},
        {"clients", "listagem de clientes, --order code|name (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const QString order = args.isSet("order") ? args.value("order").trimmed().toLower() : QStringLiteral("code");
             if (order != QLatin1String("code") && order != QLatin1String("name"))
                 throw BadOption{QStringLiteral("--order deve ser code ou name: \"%1\".").arg(args.value("order"))};
             return ClientList(c.db(Db::Main), company,
                               order == QLatin1String("name") ? ClientOrder::Name : ClientOrder::Code);
         }},
        {"emails", "e-mails de todos os clientes, um por linha (texto)",
         [](Connections &c, const CompanyValues &, const ReportArgs &) { return AllEmails(c.db(Db::Main)); }},
        {"due-emails", "e-mails dos retornos de --from a --to, separados por \";\" (texto)",
         [](Connections &c, const CompanyValues &, const ReportArgs &args) {
             const auto [from, to] = Period(args);
             return DueEmails(c.db(Db::Main), c.db(Db::History), from, to);
         }},
        {"daily-closing", "fechamento do caixa --cash N: a página de 80 colunas (carta); --text: as 40 colunas",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return DailyClosingReport(c.db(Db::Main), company, CashOf(args));
         }},
        {"turnover", "faturamento por período de caixa, --cash INICIAL-FINAL (carta, paisagem)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [first, last] = CashRangeOf(args);
             return TurnoverReport(c.db(Db::Main), company, first, last);
         }},
        {"day-sales", "venda do dia por nota, --cash N (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return DaySalesReport(c.db(Db::Main), company, CashOf(args));
         }},
        {"expenses", "despesas por caixa, --cash INICIAL-FINAL (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [first, last] = CashRangeOf(args);
             return ExpenseReport(c.db(Db::Main), company, first, last);
         }},
        {"agenda", "agenda de serviços do dia --date, em ordem de hora (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return AgendaDaySheet(c.db(Db::Agenda), company, DateOf(args, "date"));
         }},
        {"client-statement", "extrato da conta do cliente --client N com saldo; --open: só os itens em aberto (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             if (!args.isSet("client"))
                 throw BadOption{QStringLiteral("--client: informe o código do cliente.")};
             const int client = WholeNumber(args, "client", 0);
             try {
                 return ClientStatementReport(c.db(Db::Main), company, client, args.isSet("open"));
             } catch (const AccountRefused &) {
                 throw BadOption{QStringLiteral("--client: cliente %1 não cadastrado.").arg(client)};
             }
         }},
        {"client-debts", "clientes em débito: o saldo devedor de cada cliente, guardado em LIMITE (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &) {
             return ClientDebtReport(c.db(Db::Main), company);
         }},
        {"client-account", "conta corrente do cliente --client N em ordem de data (--width 40|80, padrão 80)",
         ClientAccount},
        {"receivables-by-method", "títulos a receber de --from a --to por forma de pagamento (--method CD) e\n"
                                  "                  vendedor (--staff N), --order issue|due, --open|--settled|--all (A4)",
         ReceivablesByMethodOf},
        {"supplier-card", "ficha de movimento do fornecedor --supplier N de --from a --to (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             if (!args.isSet("supplier"))
                 throw BadOption{QStringLiteral("--supplier: informe o código do fornecedor.")};
             const int supplier = WholeNumber(args, "supplier", 0);
             const auto [from, to] = Period(args);
             try {
                 return SupplierCardReport(c.db(Db::Main), company, supplier, from, to);
             } catch (const AccountRefused &) {
                 throw BadOption{QStringLiteral("--supplier: fornecedor %1 não cadastrado.").arg(supplier)};
             }
         }},
        {"payables-due", "títulos a pagar com vencimento de --from a --to, --supplier N (0 = todos),\n"
                         "                  --open (padrão), --settled ou --all (A4 paisagem)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return PayablesListing(PayableListing::Due, c, company, args);
         }},
        {"payables-issued", "títulos a pagar emitidos de --from a --to, --supplier N (0 = todos) (A4 paisagem)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return PayablesListing(PayableListing::Issued, c, company, args);
         }},
        {"payables-settled", "títulos a pagar baixados de --from a --to, --kind K: um código de baixa (A4 paisagem)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return PayablesListing(PayableListing::Settled, c, company, args);
         }},
        {"payables-by-supplier", "títulos do fornecedor --supplier N (0 = todos) com vencimento de --from a --to,\n"
                                 "                  --open (padrão), --settled ou --all (A4 paisagem)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return PayablesListing(PayableListing::BySupplier, c, company, args);
         }},
        {"suppliers", "listagem de fornecedores (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &) {
             return SupplierList(c.db(Db::Main), company);
         }},
        {"barcode-labels", "etiquetas com código de barras de uma faixa de códigos, ou (--lines) a página\n"
                           "                  de até 15 códigos; posições de etiqueta1.INI desta estação",
         BarcodeLabels},
        {"commissions", "comissão sobre serviço de --staff nos caixas --cash (--percent ou --product-percent,\n"
                        "                  --payments, --fee; carta)",
         Commissions},
        {"staff-statement", "ficha de débito de --staff a partir de --from (até --to, se dado; carta)", StaffStatementOf},
        {"mailing-labels", "mala direta, etiquetas de endereço (--filter, --value, --height)", MailingLabels},
        {"return-labels", "etiquetas dos clientes com retorno no período (--from, --to, --height)", ReturnLabels},
        {"kits", "relatório de kits (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return KitListing(c.db(Db::Main), company, PaperOf(args));
         }},
        {"products", "listagem geral dos produtos por grupo (carta; --group)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return ProductListing(c.db(Db::Main), company, GroupOf(args), PaperOf(args));
         }},
        {"prices", "tabela de venda por grupo (carta; --group)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return SalePriceTable(c.db(Db::Main), company, GroupOf(args), PaperOf(args));
         }},
        {"stock-entries", "entradas no estoque de --from a --to (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [from, to] = Period(args);
             return StockEntriesReport(c.db(Db::Main), company, from, to);
         }},
        {"stock-issues", "saídas do estoque de --from a --to, de um produto com --code (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [from, to] = Period(args);
             return StockIssuesReport(c.db(Db::Main), company, from, to, args.value("code"));
         }},
        {"stock-card", "ficha de movimento do produto --code de --from a --to, com saldo (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const QString code = CodeOf(args);
             const auto [from, to] = Period(args);
             return MovementCardReport(c.db(Db::Main), company, code, from, to);
         }},
        {"client-card", "ficha do cliente --client nos caixas --cash F-L, somada por item\n"
                        "                  (--detailed: um movimento por linha; --code: um produto) (carta)",
         ClientCard},
        {"return-list", "retornos de clientes de --from a --to, com fone e e-mail (carta)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [from, to] = Period(args);
             return ReturnListReport(c.db(Db::Main), c.db(Db::History), company, from, to);
         }},
        {"stock-value", "estoque atual: quantidade e valor por grupo, pelo valor de venda (carta; --group, --cost)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             return StockValueReport(c.db(Db::Main), company, GroupOf(args),
                                     args.isSet("cost") ? StockValueBasis::Cost : StockValueBasis::Sale, PaperOf(args));
         }},
    };
    return reports;
}

QString Help()
{
    QString names;
    for (const ReportDef &r : Reports()) {
        // A long name puts its description on the next line, where the longer ones continue.
        const QString name = QString::fromLatin1(r.name);
        // Names shorter than 16 characters are padded to a 16-character column. A longer one, such
        // as receivables-by-method, ends its line, and its description starts on the next line
        // after 18 spaces. This matches the indent of the continued lines in the what texts.
        const QString column = name.size() < 16 ? name.leftJustified(16) : name + QLatin1Char('\n') + QString(18, QLatin1Char(' '));
        names += QStringLiteral("  %1%2\n").arg(column, QString::fromUtf8(r.what));
    }
    return QStringLiteral("Uso: orlena-admin report NOME [opções] [--pdf ARQUIVO] [--csv ARQUIVO]\n"
                          "\n"
                          "Escreve um relatório do programa em PDF (as mesmas páginas da visualização), as linhas do\n"
                          "relatório em CSV para uma planilha, ou, nas listas de e-mails, o texto na saída padrão.\n"
                          "Sem --pdf nem --csv, o PDF vai para NOME.pdf na pasta atual.\n"
                          "\n"
                          "Relatórios:\n%1\n"
                          "Opções (cada relatório usa as que fazem sentido para ele):\n%2\n"
                          "%3\n"
                          "Códigos de saída: 0 gravado, 1 opções erradas (ou nenhum produto na faixa de --codes),\n"
                          "3 falha.\n")
        .arg(names, ReportArgs::help(), TargetHelp(QStringLiteral("de onde ler")));
}

// The lines of a text, each ended by a line break, in UTF-8.
bool WriteTextFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile f(path);
    // Empty text gives an empty file. Otherwise a final line break is added.
    const QByteArray bytes = text.isEmpty() ? QByteArray() : (text + QLatin1Char('\n')).toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

// Finds the named report, opens the databases, builds the output once, then writes it in every
// form asked for. The form is text on stdout, a PDF, a 40-column text file or a CSV. Option and
// database errors become exit codes.
int RunReport(const QStringList &args)
{
    QCommandLineParser parser;
    const ReportArgs options(parser);
    QStringList names;
    // names receives the positional arguments; only one, the report name, is allowed.
    const auto parsed = ParseTargetCommand(parser, args, Help(), &names);
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    if (names.size() > 1) {
        err() << "Argumento não reconhecido: " << names.at(1) << "\n\n" << Help();
        return Usage;
    }
    const QString name = names.value(0);
    const ConnectionTarget &target = std::get<ConnectionTarget>(parsed);
    // The name must match a report's name exactly, case included.
    const auto def = std::find_if(Reports().begin(), Reports().end(),
                                  [&name](const ReportDef &r) { return name == QLatin1String(r.name); });
    if (def == Reports().end()) {
        err() << (name.isEmpty() ? QStringLiteral("Informe o relatório.") : QStringLiteral("Relatório desconhecido: ") + name)
              << "\n\n" << Help();
        return Usage;
    }
    Connections connections(QStringLiteral("orlena-report/"));
    if (!OpenTarget(connections, target))
        return Failed;
    try {
        // The company values are read before the report is built, so a database error here is also
        // reported as a read failure.
        const CompanyValues company = LoadCompanyValues(connections.db(Db::Main));
        const report::Output result = def->build(connections, company, options);
        if (!result.notice.isEmpty())
            err() << QString(result.notice).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
        // Text goes to stdout only for reports with no pages, such as the e-mail lists; a final
        // newline is added if missing.
        if (!result.text.isNull() && !result.report && !result.labels && !result.narrow) {
            out() << result.text;
            if (!result.text.endsWith(QLatin1Char('\n')))
                out() << "\n";
        }
        QString error;
        const bool paged = result.report || result.labels || result.narrow;
        // A PDF is made when --pdf is given, or by default for paged output when neither --csv nor
        // --text is asked for. The default file is NAME.pdf in the current folder.
        const bool pdfWanted = options.isSet("pdf") || (!options.isSet("csv") && !options.isSet("text") && paged);
        if (pdfWanted && paged) {
            const QString pdf = options.isSet("pdf") ? options.value("pdf") : name + QStringLiteral(".pdf");
            // If more than one paged form is present, the report wins over labels, and labels over
            // the narrow form.
            const report::Pages pages = result.report   ? report::PagesOf(*result.report)
                                        : result.labels ? report::PagesOf(*result.labels)
                                                        : report::PagesOf(*result.narrow);
            if (!report::WritePdf(pages, pdf, &error)) {
                err() << error << "\n";
                return Failed;
            }
        }
        if (options.isSet("text")) {
            // --text needs a text together with a report or the narrow form. Otherwise it is a
            // usage error, even if a PDF has already been written.
            if (result.text.isNull() || (!result.report && !result.narrow)) {
                err() << "--text vale só para o fechamento do caixa (daily-closing) e a conta corrente em 40 colunas.\n";
                return Usage;
            }
            if (!WriteTextFile(options.value("text"), result.text, &error)) {
                err() << "Não foi possível gravar " << options.value("text") << ": " << error << "\n";
                return Failed;
            }
        }
        // The CSV holds the rows of result.table and can be written together with the PDF or the
        // text.
        if (options.isSet("csv") && !report::WriteCsv(result.table, options.value("csv"), &error)) {
            err() << "Não foi possível gravar " << options.value("csv") << ": " << error << "\n";
            return Failed;
        }
        return Ok;
    } catch (const BadOption &bad) {
        err() << bad.text << "\n";
        return Usage;
    } catch (const EmptyLabelRange &empty) {
        err() << QString::fromUtf8(empty.what()) << "\n";
        return Usage;
    } catch (const InputRefused &refused) {
        err() << refused.text << "\n";
        return Usage;
    } catch (const DbError &e) {
        err() << "Não foi possível ler os dados do relatório:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
