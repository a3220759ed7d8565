// orlena-admin report: any report of the program written to PDF, its rows to a CSV file, or a
// text list to the standard output, from the same logic the screens use.
#include "admin.h"
#include "clients/followup.h"
#include "reportargs.h"
#include "data/session.h"
#include "platform/dberror.h"
#include "report/render.h"
#include "stock/supplierlist.h"

#include <functional>

namespace orlena::admin {

namespace {

// A mistake in the options of one report, said to the technician as it stands.
struct BadOption {
    QString text;
};

struct ReportDef {
    const char *name;
    const char *what;
    std::function<report::Output(Connections &, const CompanyValues &, const ReportArgs &)> build;
};

// The period of --from and --to, both required and both dates.
std::pair<QDate, QDate> Period(const ReportArgs &args)
{
    for (const char *option : {"from", "to"}) {
        if (!args.isSet(option))
            throw BadOption{QStringLiteral("Informe o período com --from e --to (DD/MM/AA).")};
        if (!args.date(option))
            throw BadOption{QStringLiteral("Data incorreta em --%1: \"%2\" (use DD/MM/AA).")
                                .arg(QLatin1String(option), args.value(option))};
    }
    return {*args.date("from"), *args.date("to")};
}

const std::vector<ReportDef> &Reports()
{
    static const std::vector<ReportDef> reports{
        {"birthdays", "aniversariantes do mês de --month (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const std::optional<int> month = args.number("month", 1);
             if (!month)
                 throw BadOption{QStringLiteral("O mês de --month deve ser um número (1 a 12): \"%1\".")
                                     .arg(args.value("month"))};
             return BirthdayList(c.db(Db::Main), company, QString::number(*month));
         }},
        {"lost-clients", "clientes sumidos: última visita de --from a --to, nada depois até hoje (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &args) {
             const auto [from, to] = Period(args);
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
        {"suppliers", "listagem de fornecedores (A4)",
         [](Connections &c, const CompanyValues &company, const ReportArgs &) {
             return SupplierList(c.db(Db::Main), company);
         }},
    };
    return reports;
}

QString Help()
{
    QString names;
    for (const ReportDef &r : Reports())
        names += QStringLiteral("  %1%2\n").arg(QString::fromLatin1(r.name).leftJustified(16), QString::fromUtf8(r.what));
    return QStringLiteral("Uso: orlena-admin report NOME [opções] [--pdf ARQUIVO] [--csv ARQUIVO]\n"
                          "\n"
                          "Escreve um relatório do programa em PDF (as mesmas páginas da visualização), as linhas do\n"
                          "relatório em CSV para uma planilha, ou, nas listas de e-mails, o texto na saída padrão.\n"
                          "Sem --pdf nem --csv, o PDF vai para NOME.pdf na pasta atual.\n"
                          "\n"
                          "Relatórios:\n%1\n"
                          "Opções (cada relatório usa as que fazem sentido para ele):\n%2\n"
                          "%3\n"
                          "Códigos de saída: 0 gravado, 1 opções erradas, 3 falha.\n")
        .arg(names, ReportArgs::help(), TargetHelp(QStringLiteral("de onde ler")));
}

} // namespace

int RunReport(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString name;
    // The report's name is the one argument that is not an option.
    for (int i = 1; i < args.size(); ++i)
        if (!args.at(i).startsWith(QLatin1Char('-')) && !args.at(i - 1).startsWith(QLatin1Char('-'))) {
            name = args.takeAt(i);
            break;
        }
    if (name.isEmpty() && args.size() > 1 && !args.at(1).startsWith(QLatin1Char('-')))
        name = args.takeAt(1);
    QCommandLineParser parser;
    const ReportArgs options(parser);
    const auto parsed = ParseTargetCommand(parser, args, Help());
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    const ConnectionTarget &target = std::get<ConnectionTarget>(parsed);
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
        const CompanyValues company = LoadCompanyValues(connections.db(Db::Main));
        const report::Output result = def->build(connections, company, options);
        if (!result.text.isNull() && !result.report && !result.labels) {
            out() << result.text;
            if (!result.text.endsWith(QLatin1Char('\n')))
                out() << "\n";
        }
        QString error;
        const bool pdfWanted = options.isSet("pdf") || (!options.isSet("csv") && (result.report || result.labels));
        if (pdfWanted && (result.report || result.labels)) {
            const QString pdf = options.isSet("pdf") ? options.value("pdf") : name + QStringLiteral(".pdf");
            const report::Pages pages =
                result.report ? report::PagesOf(*result.report) : report::PagesOf(*result.labels);
            if (!report::WritePdf(pages, pdf, &error)) {
                err() << error << "\n";
                return Failed;
            }
        }
        if (options.isSet("csv") && !report::WriteCsv(result.table, options.value("csv"), &error)) {
            err() << "Não foi possível gravar " << options.value("csv") << ": " << error << "\n";
            return Failed;
        }
        return Ok;
    } catch (const BadOption &bad) {
        err() << bad.text << "\n";
        return Usage;
    } catch (const DbError &e) {
        err() << "Não foi possível ler os dados do relatório:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
