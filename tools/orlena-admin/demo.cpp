// orlena-admin demo: a demonstration salon, and demonstration sales, on databases made by init.
#include "admin.h"
#include "demosalon.h"
#include "cash/cashsession.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "platform/dberror.h"
#include "platform/firebirdclient.h"
#include "stock/products.h"

#include <QElapsedTimer>
#include <cmath>

namespace orlena::admin {

namespace {

// Number of clients made when --clients is absent; the walk-in client counts among them.
constexpr int DefaultClients = 300;
// Upper bound of --clients and --sales, checked in WholeOption.
constexpr int MaxCount = 1000000;
// Drives the default --sessions, which is ceil(sales / 40).
constexpr int SalesPerSession = 40;

// Help for demo; %1 receives TargetHelp's lines about where the salon is made.
const char *const DemoHelp =
    "Uso: orlena-admin demo [opções]\n"
    "\n"
    "Preenche bancos de dados novos, feitos por \"orlena-admin init\", com um salão de demonstração:\n"
    "formas de pagamento (cartões de débito e de crédito, PIX, conta corrente), grupos, 18 serviços\n"
    "e 12 produtos com custo, preço, comissão e estoque, kits, fornecedores, 8 profissionais e os\n"
    "clientes, com endereço, telefones, aniversário e e-mail. Tudo é gravado pelas mesmas regras das\n"
    "telas do programa. Os e-mails dos clientes são de domínios reservados para exemplos\n"
    "(example.com, example.net, example.org): uma mala direta feita com eles não chega a ninguém.\n"
    "\n"
    "Com --sales, lança também vendas: para cada sessão de caixa (uma por dia, terminando ontem;\n"
    "domingo o salão não abre) o caixa é aberto, as comandas são abertas, recebem seus lançamentos\n"
    "(serviços, produtos, kits, lançamentos combinados, alguns com retorno programado), são pagas\n"
    "(dinheiro com troco, cartões, PIX, conta corrente, duas formas; algumas com desconto ou taxa\n"
    "administrativa) e fechadas como no balcão, e o caixa é fechado. Os produtos que ficam com pouco\n"
    "estoque são comprados de novo no correr do dia.\n"
    "\n"
    "Em que bancos:\n"
    "  - sem clientes: o salão é feito, e depois as vendas, com --sales. Os bancos não podem ter\n"
    "    profissionais, produtos, kits, grupos, fornecedores nem formas de pagamento além de 01;\n"
    "  - com o salão de demonstração: com --sales, só as vendas são lançadas (--clients não vale);\n"
    "    sem --sales, nada é feito;\n"
    "  - com clientes que não são da demonstração (nenhum com e-mail de exemplo): nada é feito.\n"
    "  O caixa precisa estar fechado para as vendas. Quando recusa, o comando não altera nada.\n"
    "\n"
    "Opções:\n"
    "  --clients N             quantos clientes (padrão 300, de 1 a 1000000); o primeiro é o\n"
    "                          CLIENTE AVULSO, a quem o balcão lança as vendas sem cliente\n"
    "  --sales N               quantas comandas fechar (de 1 a 1000000)\n"
    "  --sessions N            em quantas sessões de caixa (padrão: uma para cada 40 vendas; no\n"
    "                          máximo uma por venda)\n"
    "  --seed N                semente dos sorteios (padrão 1): a mesma semente faz o mesmo salão\n"
    "\n"
    "%1\n"
    "Exemplos:\n"
    "  orlena-admin init --folder /tmp/salao --password SENHA1\n"
    "  orlena-admin demo --folder /tmp/salao --sales 500 --sessions 10\n"
    "  orlena-admin demo --folder /tmp/salao --sales 200        (mais vendas no mesmo salão)\n"
    "\n"
    "Códigos de saída: 0 feito, 1 opções erradas, 2 recusado (nada foi alterado), 3 falha,\n"
    "4 interrompido (o que já estava gravado fica, e o caixa é fechado).\n";

// A whole number option within [low, high]; the message for the technician otherwise.
std::optional<int> WholeOption(const QCommandLineParser &p, const QString &option, int fallback, int low, int high,
                               QString *error)
{
    // An absent option returns the fallback without the range check. --sales falls back to 0,
    // below its low bound of 1, and 0 then means "no sales".
    if (!p.isSet(option))
        return fallback;
    bool ok = false;
    const QString text = p.value(option).trimmed();
    // Parsed as 64-bit so that a number beyond int, such as 3000000000, fails the range check
    // instead of wrapping.
    const qlonglong n = text.toLongLong(&ok);
    // The message quotes the value as typed, before trimming.
    if (!ok || n < low || n > high) {
        *error = QStringLiteral("--%1: informe um número inteiro de %2 a %3 (não \"%4\").")
                     .arg(option)
                     .arg(low)
                     .arg(high)
                     .arg(p.value(option));
        return std::nullopt;
    }
    // The range check above keeps n within int.
    return int(n);
}

// Converts milliseconds to seconds with one decimal place, following the "0.0" pattern.
QString Seconds(qint64 ms)
{
    return FormatNumber(QStringLiteral("0.0"), ms / 1000.0) + QStringLiteral(" s");
}

// Singular only for exactly one client, as the refusal messages need.
QString ClientsText(int n)
{
    return n == 1 ? QStringLiteral("1 cliente") : QStringLiteral("%1 clientes").arg(n);
}

// Every refusal goes through here, and callers then return AlreadyThere (2). Nothing has been
// written at that point.
void SayRefused(const QString &why)
{
    err() << "Nada foi alterado: " << why << "\n";
}

} // namespace

// Validates every option first, opens the target and counts what the main database already holds.
// It then decides between making the salon, adding sales or refusing, and only then writes, making
// the salon first when both are due.
int RunDemo(const QStringList &args)
{
    QCommandLineParser p;
    const QCommandLineOption clientsOption(QStringLiteral("clients"), {}, QStringLiteral("N"));
    const QCommandLineOption salesOption(QStringLiteral("sales"), {}, QStringLiteral("N"));
    const QCommandLineOption sessionsOption(QStringLiteral("sessions"), {}, QStringLiteral("N"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), {}, QStringLiteral("N"));
    p.addOptions({clientsOption, salesOption, sessionsOption, seedOption});
    const QString help = QString::fromUtf8(DemoHelp).arg(TargetHelp(QStringLiteral("onde fazer o salão")));
    const auto parsed = ParseTargetCommand(p, args, help);
    if (const int *done = std::get_if<int>(&parsed))
        return *done;
    const ConnectionTarget &target = std::get<ConnectionTarget>(parsed);

    QString bad;
    // Each option is read only while `bad` is still empty, so the first wrong option is the one
    // reported. The later ones are left as nullopt, but they are never read, because a non-empty
    // `bad` returns Usage below.
    const std::optional<int> clients = WholeOption(p, QStringLiteral("clients"), DefaultClients, 1, MaxCount, &bad);
    const std::optional<int> sales = bad.isEmpty() ? WholeOption(p, QStringLiteral("sales"), 0, 1, MaxCount, &bad)
                                                   : std::nullopt;
    // Any non-negative int is a valid seed; it becomes a quint32 for the random generator.
    const std::optional<int> seed = bad.isEmpty() ? WholeOption(p, QStringLiteral("seed"), 1, 0, 2147483647, &bad)
                                                  : std::nullopt;
    std::optional<int> sessions;
    // These checks run only when the earlier options were right. The default is one session per 40
    // sales and never more sessions than sales: --sales 500 gives ceil(12.5) = 13, and --sales 10
    // gives 1. A given --sessions must lie in 1..sales. Without --sales, `sessions` stays empty
    // and is never read.
    if (bad.isEmpty()) {
        // --sessions on its own is refused rather than ignored.
        if (p.isSet(sessionsOption) && !p.isSet(salesOption))
            bad = QStringLiteral("--sessions só vale com --sales (quantas vendas lançar).");
        else if (*sales > 0)
            sessions = WholeOption(p, QStringLiteral("sessions"),
                                   qMin(*sales, int(std::ceil(double(*sales) / SalesPerSession))), 1, *sales, &bad);
    }
    if (!bad.isEmpty()) {
        err() << bad << "\n\nUse \"orlena-admin demo --help\" para ver as opções.\n";
        return Usage;
    }

    // Opened only after all option checks, so a usage error never touches the databases.
    Connections connections(QStringLiteral("orlena-demo/"));
    if (!OpenTarget(connections, target))
        return Failed;
    const QSqlDatabase main = connections.db(Db::Main);
    // Progress goes to err() and is flushed at once, so it shows during long runs and stays apart
    // from the summary printed on out().
    const demo::Progress progress = [](const QString &line) {
        err() << line << "\n";
        err().flush();
    };
    // MakeSalon and MakeSales poll this between steps and throw demo::Stopped once the end of the
    // program has been requested.
    const demo::ShouldStop stop = [] { return EndRequested(); };

    // Set once the sales start, so that an interruption can say the cash was closed; MakeSales
    // closes it on any exception.
    bool selling = false;
    try {
        // All counts are read from the main database before anything is written, so every refusal
        // below leaves the databases as they were.
        const demo::Holdings held = demo::CountHoldings(main);
        // No clients at all means the salon is to be made, and then the other registries must be
        // empty too.
        const bool makeSalon = held.clients == 0;
        if (makeSalon) {
            // RegistriesText names each non-empty registry. It is empty only when staff, products,
            // kits, groups, suppliers and extra payment methods are all zero.
            if (const QString there = demo::RegistriesText(held); !there.isEmpty()) {
                SayRefused(QStringLiteral("o salão de demonstração só é feito em bancos novos (orlena-admin init), "
                                          "e estes já têm %1.")
                               .arg(there));
                return AlreadyThere;
            }
        } else if (!*sales) {
            // Clients exist and --sales is absent, so there is nothing this command may do on
            // these databases.
            SayRefused(QStringLiteral("estes bancos já têm %1. O salão de demonstração só é feito em bancos novos "
                                      "(orlena-admin init); para lançar vendas de demonstração num salão de "
                                      "demonstração, use --sales.")
                           .arg(ClientsText(held.clients)));
            return AlreadyThere;
        } else if (held.demoClients == 0) {
            // Clients exist, but none has an e-mail at one of the example domains, so none of them
            // belongs to the demonstration.
            SayRefused(QStringLiteral("estes bancos têm %1 e nenhum é do salão de demonstração (e-mail @%2). "
                                      "Vendas de demonstração só são lançadas em bancos feitos por orlena-admin demo.")
                           .arg(ClientsText(held.clients))
                           .arg(demo::EmailDomains().join(QStringLiteral(", @"))));
            return AlreadyThere;
        } else if (p.isSet(clientsOption)) {
            // On an existing demonstration salon --clients would have no effect, so it is refused.
            SayRefused(QStringLiteral("estes bancos já têm o salão de demonstração, com %1: --clients só vale "
                                      "quando o salão é feito. Para lançar só as vendas, tire --clients.")
                           .arg(ClientsText(held.clients)));
            return AlreadyThere;
        } else if (const QStringList missing = demo::MissingForSales(main); !missing.isEmpty()) {
            // The sales use fixed codes from the salon's catalogue, and each one that is missing
            // is named.
            SayRefused(QStringLiteral("as vendas de demonstração usam o cadastro do salão de demonstração, e nestes "
                                      "bancos falta: %1.")
                           .arg(missing.join(QStringLiteral(", "))));
            return AlreadyThere;
        }
        // Applies on both paths: a new salon made with --sales also needs a closed cash, because
        // each session opens its own.
        if (*sales > 0 && held.openCash != 0) {
            SayRefused(QStringLiteral("o caixa %1 está aberto. Feche-o no programa (Abrir / Fechar mov. Caixa) antes "
                                      "de lançar as vendas de demonstração, que abrem e fecham caixas seus.")
                           .arg(CashNumberText(held.openCash)));
            return AlreadyThere;
        }

        QElapsedTimer clock;
        if (makeSalon) {
            clock.start();
            // The salon's draws and the sales' draws both start from the same --seed.
            const demo::SalonSummary s = demo::MakeSalon(connections, *clients, quint32(*seed), progress, stop);
            out() << "Salão de demonstração feito em " << Seconds(clock.elapsed()) << ":\n"
                  << "  formas de pagamento novas: " << s.paymentMethods << " (01 DINHEIRO é a do init)\n"
                  << "  grupos: " << s.groups << "\n"
                  << "  serviços: " << s.services << ", produtos: " << s.products << " (com estoque inicial), kits: "
                  << s.kits << "\n"
                  << "  fornecedores: " << s.suppliers << "\n"
                  << "  profissionais: " << s.staff << "\n"
                  << "  clientes: " << s.clients << "\n";
            out().flush();
        }
        if (*sales > 0) {
            selling = true;
            clock.start();
            // Today's date is passed so that the sessions end yesterday; `sessions` is always set
            // when sales > 0.
            const demo::SalesSummary s =
                demo::MakeSales(connections, *sales, *sessions, quint32(*seed), QDate::currentDate(), progress, stop);
            out() << "Vendas de demonstração feitas em " << Seconds(clock.elapsed()) << ":\n"
                  << "  comandas fechadas: " << s.sales;
            // Note numbers are shown only when at least one comanda was closed.
            if (s.sales > 0)
                out() << ", notas " << FormatNumber(QStringLiteral("000000"), s.firstNumber) << " a "
                      << FormatNumber(QStringLiteral("000000"), s.lastNumber);
            out() << "\n"
                  << "  sessões de caixa: " << s.sessions << ", " << CashNumberText(s.firstCash) << " ("
                  << ShortDateText(s.firstDate) << ") a " << CashNumberText(s.lastCash) << " (" << ShortDateText(s.lastDate)
                  << "), todas fechadas\n"
                  << "  retornos programados: " << s.returnsProgrammed << "\n"
                  << "  compras de reposição de estoque: " << s.restocks << "\n";
        }
        return Ok;
    } catch (const demo::Stopped &) {
        // demo::Stopped is thrown between steps when the end was requested, and what was already
        // written stays in the databases.
        err() << "Interrompido: o que já estava gravado fica nos bancos" << (selling ? ", e o caixa foi fechado" : "")
              << ".\n";
        return Interrupted;
    } catch (const DbError &e) {
        // A database error that arrives while the end is being requested is reported as an
        // interruption (4), not a failure.
        err() << "Não foi possível terminar a demonstração (o que já estava gravado fica):\n" << e.text() << "\n";
        return EndRequested() ? Interrupted : Failed;
    } catch (const InputRefused &e) {
        // InputRefused exposes its message as the member `text`.
        err() << "Não foi possível terminar a demonstração (o que já estava gravado fica):\n" << e.text << "\n";
        return Failed;
    } catch (const std::exception &e) {
        // Any other standard exception also ends with Failed.
        err() << "Não foi possível terminar a demonstração (o que já estava gravado fica):\n"
              << QString::fromStdString(e.what()) << "\n";
        return Failed;
    }
}

} // namespace orlena::admin
