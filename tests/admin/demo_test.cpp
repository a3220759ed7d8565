// orlena-admin demo as a technician runs it, on real embedded databases: the salon, the sales
// closed through the counter's logic, and the databases it refuses.
#include "adminrun.h"
#include "dbfixture.h"
#include "platform/connections.h"
#include "platform/sql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

using namespace orlena;
using namespace orlena::test;

namespace {

// A folder with the five databases of a new installation, made by init.
class Installation {
public:
    Installation()
    {
        const AdminRun r = RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), m_dir.path(), QStringLiteral("--password"),
                             MasterPassword});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    ~Installation() { close(); }
    QString folder() const { return m_dir.path(); }

    AdminRun demo(QStringList args)
    {
        close(); // an embedded file is opened by one process at a time
        args.prepend(m_dir.path());
        args.prepend(QStringLiteral("--folder"));
        args.prepend(QStringLiteral("demo"));
        return RunAdmin(args);
    }

    Connections &open()
    {
        if (!m_connections) {
            m_connections = std::make_unique<Connections>(QStringLiteral("demo-test/%1/").arg(++s_opened));
            ConnectionTarget t;
            t.localFolder = m_dir.path();
            t.credentials = DatabaseSettings::load().credentials;
            m_connections->setTarget(t);
            if (auto failure = m_connections->open(StartOrder))
                ADD_FAILURE() << failure->error.toStdString();
        }
        return *m_connections;
    }
    QSqlDatabase main() { return open().db(Db::Main); }
    QSqlDatabase history() { return open().db(Db::History); }
    void close()
    {
        if (m_connections)
            m_connections->closeAll();
        m_connections.reset();
    }

    double number(const QString &sql, const QVariantList &binds = {}) { return ValueOf(main(), sql, binds).toDouble(); }
    int count(const QString &table) { return CountRows(main(), table); }

    // What a refused run must leave exactly as it was.
    QMap<QString, double> snapshot()
    {
        QMap<QString, double> s;
        for (const char *t : {"CLIENTES", "PRODUTOS", "KITMASTER", "KITPROD", "VENDEDOR", "TIPOS", "FORNECEDOR", "FORMAPAGA",
                              "FATURA", "RECARQ", "SERVICO", "ESTFIC", "CONTDATA", "CABMESA", "MESA"})
            s.insert(QLatin1String(t), count(QLatin1String(t)));
        s.insert(QStringLiteral("NUMERADOR"), number(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA")));
        s.insert(QStringLiteral("CAIXA"), number(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")));
        s.insert(QStringLiteral("NUMEDADOR"), number(QStringLiteral("SELECT NUMEDADOR FROM CONTCAIXA")));
        s.insert(QStringLiteral("HISTORICO"), CountRows(history(), QStringLiteral("HISTORICO")));
        s.insert(QStringLiteral("ESTGERAL"), number(QStringLiteral("SELECT COALESCE(SUM(ESTGERAL), 0) FROM PRODUTOS")));
        return s;
    }

private:
    static inline int s_opened = 0;
    QTemporaryDir m_dir;
    std::unique_ptr<Connections> m_connections;
};

QList<QVariantList> Rows(const QSqlDatabase &db, const QString &sql, int columns)
{
    QList<QVariantList> out;
    SqlRows r = RunSql(db, sql);
    while (r.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << r.at(i);
        out << row;
    }
    return out;
}

// Everything a closing leaves must add up, whatever the sales were.
void ExpectSalesAddUp(Installation &db)
{
    const QSqlDatabase main = db.main();
    // Each sale's receivables make its amount due, and it has its commission rows.
    const auto sales = Rows(main, QStringLiteral("SELECT f.NOTA, f.VALOR, "
                                                 "(SELECT SUM(r.VALOR) FROM RECARQ r WHERE r.NFISCAL = f.NOTA), "
                                                 "(SELECT COUNT(*) FROM SERVICO s WHERE s.CONTROLE = f.NOTA AND s.TIPO = 2), "
                                                 "(SELECT SUM(s.VALOR) FROM SERVICO s WHERE s.CONTROLE = f.NOTA AND s.TIPO = 2), "
                                                 "(SELECT COUNT(*) FROM SERVICO s WHERE s.CONTROLE = f.NOTA AND s.TIPO IN (1, 7, 9)), "
                                                 "(SELECT SUM(s.VALOR) FROM SERVICO s WHERE s.CONTROLE = f.NOTA AND s.TIPO IN (1, 7, 9)), "
                                                 "(SELECT COALESCE(SUM(s.VALOR), 0) FROM SERVICO s WHERE s.CONTROLE = f.NOTA AND s.TIPO = 6) "
                                                 "FROM FATURA f ORDER BY f.NOTA"),
                             8);
    ASSERT_FALSE(sales.isEmpty());
    for (const QVariantList &s : sales) {
        SCOPED_TRACE("nota " + s.at(0).toString().toStdString());
        const double due = s.at(1).toDouble();
        EXPECT_NEAR(s.at(2).toDouble(), due, 0.005);
        EXPECT_EQ(s.at(3).toInt(), 1);
        EXPECT_GE(s.at(5).toInt(), 1);
        // Without the administrative fee the commission rows carry the lines at full value.
        if (std::abs(s.at(4).toDouble() - due) < 0.005) {
            EXPECT_NEAR(s.at(6).toDouble(), due + s.at(7).toDouble(), 0.005);
        } else {
            EXPECT_LT(s.at(4).toDouble(), due);
        }
    }
    // Closing numbers run without a gap, and the company's counter is at the last.
    const int last = int(db.number(QStringLiteral("SELECT MAX(NOTA) FROM FATURA")));
    EXPECT_EQ(db.number(QStringLiteral("SELECT COUNT(DISTINCT NOTA) FROM FATURA")), last);
    EXPECT_EQ(db.number(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), last);
    // No comanda is left at the counter and the cash is closed.
    EXPECT_EQ(db.count(QStringLiteral("CABMESA")), 0);
    EXPECT_EQ(db.count(QStringLiteral("MESA")), 0);
    EXPECT_EQ(db.number(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")), 0);
    // Every product's balance is what its stock card says.
    const auto stock = Rows(main, QStringLiteral("SELECT p.CODIGO, COALESCE(p.ESTGERAL, 0), "
                                                 "(SELECT COALESCE(SUM(COALESCE(e.ENTRADA, 0) - COALESCE(e.SAIDA, 0)), 0) "
                                                 " FROM ESTFIC e WHERE e.CODIGO = p.CODIGO), p.CUSTO FROM PRODUTOS p"),
                            4);
    for (const QVariantList &p : stock) {
        SCOPED_TRACE("produto " + p.at(0).toString().toStdString());
        EXPECT_NEAR(p.at(1).toDouble(), p.at(2).toDouble(), 0.001);
        if (p.at(3).toDouble() > 0) { // a product kept in stock never runs out
            EXPECT_GT(p.at(1).toDouble(), 0);
        }
    }
}

} // namespace

TEST(Demo, ASmallSalonWithItsSalesAddsUpEverywhere)
{
    Installation db;
    const AdminRun r = db.demo({QStringLiteral("--clients"), QStringLiteral("50"), QStringLiteral("--sales"), QStringLiteral("30"),
                           QStringLiteral("--sessions"), QStringLiteral("3")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("clientes: 50"))) << r.out.toStdString();

    // The registries.
    EXPECT_EQ(db.count(QStringLiteral("CLIENTES")), 50);
    EXPECT_EQ(db.count(QStringLiteral("PRODUTOS")), 30);
    EXPECT_EQ(db.count(QStringLiteral("KITMASTER")), 6);
    EXPECT_EQ(db.count(QStringLiteral("VENDEDOR")), 8);
    EXPECT_EQ(db.count(QStringLiteral("TIPOS")), 8);
    EXPECT_EQ(db.count(QStringLiteral("FORNECEDOR")), 5);
    EXPECT_EQ(Rows(db.main(), QStringLiteral("SELECT CD, BX FROM FORMAPAGA ORDER BY CD"), 2),
              (QList<QVariantList>{{1, QStringLiteral("S")}, {2, QStringLiteral("C")}, {3, QStringLiteral("C")},
                                   {4, QStringLiteral("S")}, {5, QStringLiteral("N")}}));
    EXPECT_EQ(db.number(QStringLiteral("SELECT COUNT(*) FROM KITPROD k WHERE NOT EXISTS "
                                       "(SELECT 1 FROM PRODUTOS p WHERE p.CODIGO = k.CODPROD)")),
              0);
    EXPECT_EQ(db.number(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE VALOR IS NULL OR PESO IS NULL OR CLASSE IS NULL "
                                       "OR CLASSE NOT IN (SELECT CODIGO FROM TIPOS)")),
              0);
    // Clients 1 to 50, the first the walk-in client; birthdays as the registry writes them;
    // e-mails in small letters at the example domains only; the memo template.
    EXPECT_EQ(db.number(QStringLiteral("SELECT MIN(CODIGO) * 1000 + MAX(CODIGO) FROM CLIENTES")), 1050);
    EXPECT_EQ(ValueOf(db.main(), QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO = 1")).toString(),
              QStringLiteral("CLIENTE AVULSO"));
    const auto clients = Rows(db.main(), QStringLiteral("SELECT NOME, DEPEN3, DEPEN4, EMAIL, MEMO FROM CLIENTES WHERE CODIGO > 1"), 5);
    int birthdays = 0, emails = 0;
    for (const QVariantList &c : clients) {
        SCOPED_TRACE(c.at(0).toString().toStdString());
        EXPECT_EQ(c.at(0).toString(), c.at(0).toString().toUpper());
        if (!c.at(1).isNull()) {
            ++birthdays;
            const QDate day(2000, c.at(2).toString().toInt(), c.at(1).toString().toInt());
            EXPECT_TRUE(day.isValid());
            EXPECT_EQ(c.at(1).toString(), day.toString(QStringLiteral("dd")));
            EXPECT_EQ(c.at(2).toString(), day.toString(QStringLiteral("MM")));
        }
        if (!c.at(3).isNull()) {
            ++emails;
            const QString email = c.at(3).toString();
            EXPECT_EQ(email, email.toLower());
            EXPECT_TRUE(email.endsWith(QStringLiteral("@example.com")) || email.endsWith(QStringLiteral("@example.net"))
                        || email.endsWith(QStringLiteral("@example.org")))
                << email.toStdString();
        }
        EXPECT_TRUE(QString::fromUtf8(c.at(4).toByteArray()).startsWith(QStringLiteral("Preferencias do cliente:")));
    }
    EXPECT_GT(birthdays, 25);
    EXPECT_GT(emails, 20);

    // The sales: 30 in 3 cash sessions, one business day each, before today.
    EXPECT_EQ(db.count(QStringLiteral("FATURA")), 30);
    EXPECT_EQ(db.number(QStringLiteral("SELECT NUMEDADOR FROM CONTCAIXA")), 3);
    const auto sessions = Rows(db.main(), QStringLiteral("SELECT c.CAIXA, c.DATA, (SELECT COUNT(*) FROM FATURA f "
                                                         "WHERE f.CAIXA = c.CAIXA AND f.DATA = c.DATA) FROM CONTDATA c ORDER BY c.CAIXA"),
                               3);
    ASSERT_EQ(sessions.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sessions.at(i).at(0).toInt(), i + 1);
        EXPECT_LT(sessions.at(i).at(1).toDate(), QDate::currentDate());
        EXPECT_NE(sessions.at(i).at(1).toDate().dayOfWeek(), Qt::Sunday);
        if (i > 0) {
            EXPECT_GT(sessions.at(i).at(1).toDate(), sessions.at(i - 1).at(1).toDate());
        }
        EXPECT_EQ(sessions.at(i).at(2).toInt(), 10);
    }
    ExpectSalesAddUp(db);

    // Every way of paying: each method, two methods on one sale, the current account left
    // open, and the commission types those make; discounts, the fee, kits, combined lines and
    // returns.
    for (const char *method : {"01", "02", "03", "04", "05"})
        EXPECT_GT(db.number(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE DUPLICATA STARTING WITH ?"), {QLatin1String(method)}), 0)
            << method;
    EXPECT_GT(db.number(QStringLiteral("SELECT COUNT(*) FROM FATURA f WHERE (SELECT COUNT(*) FROM RECARQ r WHERE r.NFISCAL = f.NOTA) = 2")), 0);
    EXPECT_EQ(db.number(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE BAIXA IS NULL")),
              db.number(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE DUPLICATA STARTING WITH '05'")));
    for (int type : {1, 6, 7, 9})
        EXPECT_GT(db.number(QStringLiteral("SELECT COUNT(*) FROM SERVICO WHERE TIPO = ?"), {type}), 0) << type;
    EXPECT_GT(db.number(QStringLiteral("SELECT COUNT(*) FROM SERVICO s JOIN FATURA f ON f.NOTA = s.CONTROLE "
                                       "WHERE s.TIPO = 2 AND s.VALOR < f.VALOR - 0.005")),
              0);
    EXPECT_GT(db.number(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL IS NOT NULL AND CODIGO IS NULL")), 0); // a kit
    EXPECT_GT(db.number(QStringLiteral("SELECT COUNT(*) FROM SERVICO WHERE TIPO IN (1, 7, 9) AND CAIXA IS NULL")), 0); // combined
    const auto returns = Rows(db.history(), QStringLiteral("SELECT DATA, VALIDADE, CLIENTE FROM HISTORICO"), 3);
    EXPECT_FALSE(returns.isEmpty());
    for (const QVariantList &h : returns)
        EXPECT_GT(h.at(1).toDate(), h.at(0).toDate());
    EXPECT_EQ(db.number(QStringLiteral("SELECT COUNT(*) FROM CLIENTES c WHERE c.ULTFATURA IS NOT NULL AND NOT EXISTS "
                                       "(SELECT 1 FROM SERVICO s WHERE s.TIPO = 2 AND s.CLIENTE = c.CODIGO)")),
              0);

    db.close();
    const AdminRun check = RunAdmin({QStringLiteral("check"), QStringLiteral("--folder"), db.folder()});
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();

    // The README's label example: the range the label screen's fields make of 101 and 112 (000101
    // to 000112) holds the twelve retail products.
    const QString csv = QDir(db.folder()).filePath(QStringLiteral("etiquetas.csv"));
    const AdminRun labels = RunAdmin({QStringLiteral("report"), QStringLiteral("barcode-labels"), QStringLiteral("--codes"),
                                      QStringLiteral("101-112"), QStringLiteral("--per-row"), QStringLiteral("1"),
                                      QStringLiteral("--folder"), db.folder(), QStringLiteral("--csv"), csv});
    ASSERT_EQ(labels.code, 0) << labels.err.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QStringLiteral(";Code 39")), 12);
}

TEST(Demo, MoreSalesGoIntoTheDemoSalonAndNothingElseIsTouched)
{
    Installation db;
    ASSERT_EQ(db.demo({QStringLiteral("--clients"), QStringLiteral("40")}).code, 0);
    EXPECT_EQ(db.count(QStringLiteral("FATURA")), 0);
    EXPECT_EQ(db.number(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")), 0);
    const QMap<QString, double> before = db.snapshot();

    const AdminRun r = db.demo({QStringLiteral("--sales"), QStringLiteral("12"), QStringLiteral("--sessions"), QStringLiteral("2")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("FATURA")), 12);
    EXPECT_EQ(db.count(QStringLiteral("CONTDATA")), 2);
    for (const char *registry : {"CLIENTES", "PRODUTOS", "KITMASTER", "VENDEDOR", "TIPOS", "FORNECEDOR", "FORMAPAGA"})
        EXPECT_EQ(db.count(QLatin1String(registry)), before.value(QLatin1String(registry))) << registry;
    ExpectSalesAddUp(db);

    // A second run goes on from where the first stopped, with other sales.
    ASSERT_EQ(db.demo({QStringLiteral("--sales"), QStringLiteral("5")}).code, 0);
    EXPECT_EQ(db.count(QStringLiteral("FATURA")), 17);
    EXPECT_EQ(db.number(QStringLiteral("SELECT NUMEDADOR FROM CONTCAIXA")), 3);
    ExpectSalesAddUp(db);
}

TEST(Demo, DatabasesItMustNotFillAreRefusedWithNothingChanged)
{
    Installation salon;
    ASSERT_EQ(salon.demo({QStringLiteral("--clients"), QStringLiteral("10")}).code, 0);
    Installation real;
    // A salon's own client (no example e-mail).
    RunSql(real.main(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, EMAIL) VALUES (1, 1, 'MARIA REAL', 'maria@gmail.com')"));
    Installation products;
    RunSql(products.main(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '10', 'SHAMPOO')"));
    Installation openCash;
    ASSERT_EQ(openCash.demo({QStringLiteral("--clients"), QStringLiteral("10")}).code, 0);
    RunSql(openCash.main(), QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 7"));

    struct Case {
        const char *what;
        Installation *db;
        QStringList args;
        const char *said;
    };
    const Case cases[] = {
        {"the salon made twice", &salon, {}, "10 clientes"},
        {"the salon again with more clients", &salon, {QStringLiteral("--clients"), QStringLiteral("20")}, "10 clientes"},
        {"clients with sales asked", &salon,
         {QStringLiteral("--sales"), QStringLiteral("5"), QStringLiteral("--clients"), QStringLiteral("20")}, "--clients"},
        {"a real salon's clients", &real, {}, "1 cliente."},
        {"sales into a real salon", &real, {QStringLiteral("--sales"), QStringLiteral("5")}, "example.com"},
        {"products already there", &products, {}, "1 produto"},
        {"an open cash", &openCash, {QStringLiteral("--sales"), QStringLiteral("5")}, "0000007"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, double> before = c.db->snapshot();
        const AdminRun r = c.db->demo(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Nada foi alterado: "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.said))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(c.db->snapshot(), before);
    }
}

TEST(Demo, BadOptionsAreRefusedBeforeAnythingIsOpened)
{
    QTemporaryDir empty;
    struct Case {
        QStringList args;
        const char *said;
    };
    const Case cases[] = {
        {{QStringLiteral("--clients"), QStringLiteral("abc")}, "--clients"},
        {{QStringLiteral("--clients"), QStringLiteral("-5")}, "--clients"},
        {{QStringLiteral("--clients=0")}, "--clients"},
        {{QStringLiteral("--clients"), QStringLiteral("1000001")}, "--clients"},
        {{QStringLiteral("--clients"), QStringLiteral("12abc")}, "--clients"},
        {{QStringLiteral("--sales"), QStringLiteral("1,5")}, "--sales"},
        {{QStringLiteral("--sales"), QStringLiteral("-1")}, "--sales"},
        {{QStringLiteral("--sales"), QStringLiteral("'; DROP TABLE CLIENTES")}, "--sales"},
        {{QStringLiteral("--sessions"), QStringLiteral("3")}, "--sessions"},
        {{QStringLiteral("--sales"), QStringLiteral("5"), QStringLiteral("--sessions"), QStringLiteral("6")}, "--sessions"},
        {{QStringLiteral("--sales"), QStringLiteral("5"), QStringLiteral("--sessions"), QStringLiteral("0")}, "--sessions"},
        {{QStringLiteral("--seed"), QStringLiteral("x")}, "--seed"},
        {{QStringLiteral("--clients")}, "--clients"},
        {{QStringLiteral("--bogus")}, "bogus"},
        {{QStringLiteral("extra")}, "extra"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const AdminRun r = RunAdmin(QStringList{QStringLiteral("demo"), QStringLiteral("--folder"), empty.path()} + c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.said))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("não encontrados"))) << r.err.toStdString();
    }
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());

    // Without databases there is nothing to fill.
    const AdminRun none = RunAdmin({QStringLiteral("demo"), QStringLiteral("--folder"), empty.path()});
    EXPECT_EQ(none.code, 3);
    EXPECT_TRUE(none.err.contains(QStringLiteral("ZENTSALAO22.FDB"))) << none.err.toStdString();

    const AdminRun help = RunAdmin({QStringLiteral("demo"), QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--sessions"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--server-folder"))) << help.out.toStdString();
}

TEST(Demo, TheSameSeedMakesTheSameSalon)
{
    const auto clients = [](const QStringList &seed) {
        Installation db;
        EXPECT_EQ(db.demo(QStringList{QStringLiteral("--clients"), QStringLiteral("25")} + seed).code, 0);
        QStringList rows;
        for (const QVariantList &r : Rows(db.main(), QStringLiteral("SELECT CODIGO, NOME, ENDERECO, DEPEN1, EMAIL, DEPEN3, DEPEN4 "
                                                                    "FROM CLIENTES ORDER BY CODIGO"),
                                          7)) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << v.toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    };
    const QStringList first = clients({});
    EXPECT_EQ(first.size(), 25);
    EXPECT_EQ(clients({QStringLiteral("--seed"), QStringLiteral("1")}), first);
    EXPECT_NE(clients({QStringLiteral("--seed"), QStringLiteral("2")}), first);
}

TEST(Demo, ToldToEndItStopsBetweenSalesWithTheCashClosed)
{
    Installation db;
    ASSERT_EQ(db.demo({QStringLiteral("--clients"), QStringLiteral("20")}).code, 0);
    db.close();
    QProcess p;
    p.start(QStringLiteral(ORLENA_ADMIN_BIN), {QStringLiteral("demo"), QStringLiteral("--folder"), db.folder(),
                                               QStringLiteral("--sales"), QStringLiteral("20000"), QStringLiteral("--sessions"),
                                               QStringLiteral("2")});
    ASSERT_TRUE(p.waitForStarted());
    QString progress;
    // Once the first hundred sales are reported, well before the end.
    while (!progress.contains(QStringLiteral("Vendas: 100 ")) && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        progress += QString::fromUtf8(p.readAllStandardError());
    }
    ASSERT_EQ(p.state(), QProcess::Running) << progress.toStdString();
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGTERM), 0);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 4) << progress.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_EQ(db.number(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")), 0);
    EXPECT_GE(db.count(QStringLiteral("FATURA")), 100);
    EXPECT_LT(db.count(QStringLiteral("FATURA")), 20000);
    ExpectSalesAddUp(db);
}
