// orlena-admin audit: the trail of acts that changed money or stock after the fact.
#include "admin.h"
#include "common/dates.h"
#include "data/audit.h"
#include "platform/dberror.h"
#include "report/render.h"

namespace orlena::admin {

namespace {
// Help text for audit; RunAudit fills %1 with TargetHelp's lines on where the databases are, and
// the exit codes named at its end are the ones RunAudit returns.
const char *const AuditHelp =
    "Uso: orlena-admin audit --from dd/mm/aa --to dd/mm/aa [--csv ARQUIVO] [opções]\n"
    "\n"
    "Lista a trilha de auditoria: cada venda cancelada, comanda excluída, lançamento de conta\n"
    "excluído, comissão liberada ou retida, caixa reaberto, movimento de estoque corrigido ou\n"
    "excluído, inicialização de arquivos e mudança de direitos de usuário, com data e hora do\n"
    "servidor, usuário, estação, o registro e os valores de antes.\n"
    "\n"
    "  --from DATA     primeiro dia\n"
    "  --to DATA       último dia\n"
    "  --csv ARQUIVO   grava as linhas em CSV (UTF-8, separadas por \";\") em vez de mostrá-las\n"
    "\n"
    "%1\n"
    "Códigos de saída: 0 listada, 1 opções erradas, 3 os bancos não puderam ser lidos.\n";
} // namespace

// Parses the options, checks the two dates, opens the target databases and reads the trail of the
// main database for the range of days. The rows then go either to a CSV file or to out(), one act
// per line with its previous values indented below it.
int RunAudit(const QStringList &args)
{
    QCommandLineParser p;
    const QCommandLineOption from(QStringLiteral("from"), {}, QStringLiteral("DATA"));
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("DATA"));
    const QCommandLineOption csv(QStringLiteral("csv"), {}, QStringLiteral("ARQUIVO"));
    p.addOptions({from, to, csv});
    const QString help = QString::fromUtf8(AuditHelp).arg(TargetHelp(QStringLiteral("os bancos da trilha")));
    const auto parsed = ParseTargetCommand(p, args, help);
    // ParseTargetCommand gives an int when nothing more should run: Ok after the help was shown,
    // Usage after a wrong option.
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    const std::optional<QDate> first = ParseDateText(p.value(from));
    const std::optional<QDate> last = ParseDateText(p.value(to));
    if (!first || !last) {
        // Quotes the text that failed. When --from parsed, the fault is in --to; otherwise --from
        // is quoted, even if --to is wrong too.
        err() << "Informe as datas em --from e --to como dd/mm/aa (\"" << p.value(first ? to : from)
              << "\" não é uma data).\n";
        return Usage;
    }
    // Equal dates are accepted and list a single day; only a reversed range is refused.
    if (*last < *first) {
        err() << "A data final (--to) é anterior à inicial (--from).\n";
        return Usage;
    }
    Connections connections(QStringLiteral("orlena-audit/"));
    if (!OpenTarget(connections, std::get<ConnectionTarget>(parsed)))
        return Failed;
    try {
        const QList<AuditRow> rows = AuditRows(connections.db(Db::Main), *first, *last);
        // With --csv nothing is listed on out(). The table goes to the file and the command ends
        // with Ok, or with Failed and the reason WriteCsv gave.
        if (p.isSet(csv)) {
            report::DataTable table;
            table.headers = {QStringLiteral("QUANDO"), QStringLiteral("USUARIO"), QStringLiteral("ESTACAO"),
                             QStringLiteral("ATO"), QStringLiteral("CHAVE"), QStringLiteral("ANTES")};
            for (const AuditRow &r : rows)
                table.rows << QStringList{r.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), r.user, r.workstation,
                                          r.act, r.key, r.before};
            QString why;
            if (!report::WriteCsv(table, p.value(csv), &why)) {
                err() << "Não foi possível gravar " << p.value(csv) << ": " << why << "\n";
                return Failed;
            }
            return Ok;
        }
        for (const AuditRow &r : rows) {
            out() << r.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << "  " << r.user << "  " << r.workstation
                  << "  " << r.act << "  " << r.key << "\n";
            // 'before' may span several lines. Each non-empty line is indented four spaces under
            // its act, and an act with no previous values prints no extra line.
            for (const QString &line : r.before.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                out() << "    " << line << "\n";
        }
        // Said only after an empty listing, so an empty range still ends with Ok.
        if (rows.isEmpty())
            out() << "Nenhum ato registrado nesse período.\n";
        return Ok;
    } catch (const DbError &e) {
        err() << "Não foi possível ler a trilha de auditoria:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
