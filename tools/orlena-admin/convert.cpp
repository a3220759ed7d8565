// orlena-admin convert: databases whose text was stored without a character set (NONE) get
// proper Unicode text, in place, every letter kept.
#include "admin.h"
#include "data/charsetconvert.h"
#include "platform/dberror.h"

namespace orlena::admin {

namespace {
// Help for convert; %1 receives TargetHelp's lines about which databases are converted.
const char *const ConvertHelp =
    "Uso: orlena-admin convert [opções]\n"
    "\n"
    "Converte as colunas de texto gravadas sem conjunto de caracteres (NONE), comuns em\n"
    "instalações antigas, para texto Unicode (UTF8), no próprio banco, mantendo todas as letras:\n"
    "um texto que já é UTF-8 válido é lido como UTF-8, qualquer outro como a página de código do\n"
    "Windows (1252). Colunas, posições, larguras e índices continuam os mesmos, e o conjunto de\n"
    "caracteres padrão do banco passa a ser UTF8.\n"
    "\n"
    "Feche o programa em todas as estações antes: ninguém pode estar usando os bancos.\n"
    "Pode ser repetido sem risco: um banco já convertido fica como está. Se a conversão de um\n"
    "banco falhar, ele volta a ser o que era.\n"
    "\n"
    "%1\n"
    "Códigos de saída: 0 convertido (ou nada a converter), 1 opções erradas, 3 falha.\n";
} // namespace

// Converts each database of the target separately, in StartOrder. A database that fails is counted
// and reported, and the loop goes on with the next one.
int RunConvert(const QStringList &args)
{
    QCommandLineParser p;
    const auto parsed = ParseTargetCommand(p, args, QString::fromUtf8(ConvertHelp).arg(TargetHelp(QStringLiteral("os bancos a converter"))));
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    const ConnectionTarget *target = &std::get<ConnectionTarget>(parsed);
    Connections connections(QStringLiteral("orlena-convert/"));
    if (!OpenTarget(connections, *target))
        return Failed;
    // Number of databases whose conversion threw a DbError.
    int failures = 0;
    for (Db d : StartOrder) {
        const QString name = target->location(d).displayName();
        try {
            // ConvertRawText returns the converted columns and whether the database's default
            // character set was changed.
            const ConvertResult r = ConvertRawText(connections.db(d));
            // Nothing was converted and the default set stayed as it was, as on a second run over
            // databases already converted.
            if (r.columns.isEmpty() && !r.defaultCharsetChanged) {
                out() << name << ": nada a converter\n";
                continue;
            }
            out() << name << ": " << r.columns.size() << " coluna(s) convertida(s)"
                  << (r.defaultCharsetChanged ? ", conjunto padrão agora UTF8" : "") << "\n";
            for (const QString &c : r.columns)
                out() << "    " << c << "\n";
        } catch (const DbError &e) {
            // Caught inside the loop so that one failing database does not stop the others; the
            // help says the failing one goes back to what it was.
            ++failures;
            err() << name << ": não foi convertido, ficou como estava:\n" << e.text() << "\n";
        }
    }
    // Ok requires every database to be converted or to have nothing to convert; a single failure
    // gives Failed (3).
    return failures == 0 ? Ok : Failed;
}

} // namespace orlena::admin
