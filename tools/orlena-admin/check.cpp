// orlena-admin check: what differs between existing databases and the program's table
// definitions, and whether the program can work on them. Changes nothing.
#include "admin.h"
#include "data/dbcheck.h"
#include "platform/dberror.h"

namespace orlena::admin {

namespace {
// Help for check; the exit codes it lists are what RunCheck returns: 0, 5, 3, and 1 from
// ParseTargetCommand.
const char *const CheckHelp =
    "Uso: orlena-admin check [opções]\n"
    "\n"
    "Compara os cinco bancos de dados existentes com as definições das tabelas do programa e\n"
    "mostra, sem alterar nada, o que é diferente: tabelas ou colunas que faltam, tipos\n"
    "diferentes, textos mais largos ou mais estreitos, conjunto de caracteres, geradores que\n"
    "faltam, GeraID / QGeraID sem a sua linha e códigos repetidos que impedem os índices únicos.\n"
    "Cada linha marcada com \"!\" impede o programa de trabalhar nos bancos; as outras são avisos.\n"
    "Use antes de apontar as estações para um servidor antigo.\n"
    "\n"
    "%1\n"
    "Códigos de saída: 0 o programa pode trabalhar nestes bancos, 5 não pode (veja as linhas com\n"
    "\"!\"), 1 opções erradas, 3 os bancos não puderam ser abertos ou lidos.\n";
} // namespace

// check adds no options of its own, so the parser only knows the target options that
// ParseTargetCommand handles.
int RunCheck(const QStringList &args)
{
    QCommandLineParser p;
    const auto parsed = ParseTargetCommand(p, args, QString::fromUtf8(CheckHelp).arg(TargetHelp(QStringLiteral("os bancos a verificar"))));
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    // Points into `parsed`, which lives until the function returns.
    const ConnectionTarget *target = &std::get<ConnectionTarget>(parsed);
    Connections connections(QStringLiteral("orlena-check/"));
    if (!OpenTarget(connections, *target))
        return Failed;
    try {
        // CheckDatabases only reads. Each finding carries the database it concerns and whether it
        // blocks work.
        const CheckReport report = CheckDatabases(connections);
        // Databases are listed in StartOrder, each under its display name. report.findings is
        // scanned once per database, so each database's findings keep their report order.
        for (Db d : StartOrder) {
            out() << target->location(d).displayName() << "\n";
            bool any = false;
            for (const CheckFinding &f : report.findings) {
                if (f.db != d)
                    continue;
                // Blocking findings are marked "!", as the help explains; warnings are only
                // indented.
                out() << (f.blocks ? "  ! " : "    ") << f.text << "\n";
                any = true;
            }
            // A database without findings gets one line saying it matches the definitions.
            if (!any)
                out() << "    de acordo com as definições\n";
        }
        out() << (report.workable() ? "O programa pode trabalhar nestes bancos de dados.\n"
                                    : "O programa NÃO pode trabalhar nestes bancos de dados: corrija as linhas com \"!\".\n");
        // NotWorkable (5) is an answer, not an error: the databases were read to the end.
        return report.workable() ? Ok : NotWorkable;
    } catch (const DbError &e) {
        err() << "Não foi possível ler os bancos de dados:\n" << e.text() << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
