// The application shell: settings files, single instance, the ribbon and its gates, the keys
// the main window watches.
#include "agenda/calendar.h"
#include "app/commands.h"
#include "app/connectionscreens.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "counter/counterscreen.h"
#include "ui/ribbon.h"
#include "app/settingsfiles.h"
#include "data/accounts.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/sql.h"
#include "platform/instancelock.h"
#include "platform/serveraddress.h"
#include "platform/workstation.h"
#include "ui/accessgate.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace orlena;
using namespace orlena::test;

namespace {

// A workstation folder of its own for each test.
class WorkstationHome {
public:
    // Keeps the old ZENTARO_HOME and points the variable at a "salao" folder inside a fresh
    // temporary directory. EnsureWorkstationFolder is called only after the variable is set, so it
    // sees this test's folder.
    WorkstationHome() : m_old(qgetenv("ZENTARO_HOME"))
    {
        qputenv("ZENTARO_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("salao"))));
        EnsureWorkstationFolder();
    }
    // The variable is restored in the destructor body, which runs before m_dir is destroyed, so
    // the temporary directory is removed only after the program stops pointing at it.
    ~WorkstationHome() { qputenv("ZENTARO_HOME", m_old); }
    // Goes through WorkstationFile, the same lookup the program uses, rather than joining names
    // onto m_dir; root() is the temporary directory itself, the parent of "salao".
    QString file(const QString &name) const { return WorkstationFile(name); }
    QString root() const { return m_dir.path(); }

private:
    // QTemporaryDir removes the directory and everything in it when it is destroyed.
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Types a name and password into the access gate and confirms, or cancels it, for every gate
// that opens while it lives.
class GateAnswer {
public:
    // The lambda captures name, password and cancel by value, so they stay valid for gates that
    // open after the constructor returns. When cancel is set, the fields are left untouched and
    // only the cancel button is clicked.
    GateAnswer(const QString &name, const QString &password, bool cancel = false)
        : m_watch("orlena::AccessGateDialog", [=](QWidget *w) {
              auto *gate = static_cast<AccessGateDialog *>(w);
              if (cancel) {
                  gate->cancelButton()->click();
                  return;
              }
              TypeInto(gate->nameEdit(), name);
              TypeInto(gate->passwordEdit(), password);
              gate->confirmButton()->click();
          })
    {
    }
    // The number of AccessGateDialog windows the watch has handled so far. Tests compare it with 0
    // or 1 to tell whether a gate was asked at all.
    int seen() const { return m_watch.seen(); }

private:
    ModalWatch m_watch;
};

} // namespace

// A failed write of PORTA.INI must come back through the error string while the defaults are still
// returned. Once the obstacle is removed, the next load must give no error.
TEST(SettingsFiles, APortaIniThatCannotBeWrittenIsReported)
{
    WorkstationHome home;
    // mkpath makes a directory at the path where PORTA.INI belongs, so the file cannot be created
    // there.
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("PORTA.INI")))); // a folder where the file goes
    QString error;
    const ReaderValues r = LoadReaderValues(&error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(r.ReaderPort, QStringLiteral("COM1")); // the defaults all the same
    EXPECT_EQ(r.ReaderEnabled, QStringLiteral("N"));

    // The directory is removed so the next load can write the real file; the error string is
    // cleared first so the old message cannot pass the check.
    QDir(home.file(QStringLiteral("PORTA.INI"))).removeRecursively();
    error.clear();
    LoadReaderValues(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// A missing PORTA.INI is created with six default lines. The checks below show the layout: line
// one is the port, line two the speed and the last line the enabled flag.
TEST(SettingsFiles, PortaIniIsWrittenWithTheDefaultsWhenMissing)
{
    WorkstationHome home;
    const ReaderValues r = LoadReaderValues();
    EXPECT_EQ(r.ReaderEnabled, QStringLiteral("N"));
    EXPECT_EQ(LineFile::load(home.file(QStringLiteral("PORTA.INI"))).lines(),
              (QStringList{QStringLiteral("COM1"), QStringLiteral("2400"), QStringLiteral("0"), QStringLiteral("7"),
                           QStringLiteral("1"), QStringLiteral("N")}));

    LineFile::write(home.file(QStringLiteral("PORTA.INI")),
                    {QStringLiteral("COM3"), QStringLiteral("9600"), QStringLiteral("0"), QStringLiteral("8"),
                     QStringLiteral("1"), QStringLiteral("S")});
    const ReaderValues on = LoadReaderValues();
    EXPECT_EQ(on.ReaderPort, QStringLiteral("COM3"));
    EXPECT_EQ(on.ReaderEnabled, QStringLiteral("S"));

    // With a one-line file only the port is taken from it: COM2 from line one, while the speed
    // (2400) and the flag (N) fall back to their defaults.
    LineFile::write(home.file(QStringLiteral("PORTA.INI")), {QStringLiteral("COM2")}); // short file
    const ReaderValues shortFile = LoadReaderValues();
    EXPECT_EQ(shortFile.ReaderPort, QStringLiteral("COM2"));
    EXPECT_EQ(shortFile.ReaderSpeed, QStringLiteral("2400"));
    EXPECT_EQ(shortFile.ReaderEnabled, QStringLiteral("N"));
}

// Without the setup file the printer port and type are LPT1, there is no second printer ("0") and
// the pitch codes are escape sequences. A file whose second line is "1" switches both codes to
// single control characters. The third line becomes the second printer port.
TEST(SettingsFiles, PrinterTypeChoosesThePitchCodes)
{
    WorkstationHome home;
    PrinterValues p = LoadPrinterValues();
    EXPECT_EQ(p.PrinterPort, QStringLiteral("LPT1"));
    EXPECT_EQ(p.PrinterType, QStringLiteral("LPT1"));
    EXPECT_EQ(p.SecondPrinterPort, QStringLiteral("0"));
    EXPECT_EQ(p.NormalPitchCode, QString(QChar(27)) + QStringLiteral("(s10h"));
    EXPECT_EQ(p.CondensedPitchCode, QString(QChar(27)) + QStringLiteral("(s20h"));
    // LoadPrinterValues reads ZenSetupPath but never creates it, unlike PORTA.INI above.
    EXPECT_FALSE(QFile::exists(ZenSetupPath())); // only read, never written

    LineFile::write(ZenSetupPath(), {QStringLiteral("\\\\CAIXA\\EPSON"), QStringLiteral("1"), QStringLiteral("LPT2")});
    p = LoadPrinterValues();
    EXPECT_EQ(p.PrinterPort, QStringLiteral("\\\\CAIXA\\EPSON"));
    EXPECT_EQ(p.NormalPitchCode, QString(QChar(18)));
    EXPECT_EQ(p.CondensedPitchCode, QString(QChar(15)));
    EXPECT_EQ(p.SecondPrinterPort, QStringLiteral("LPT2"));
}

// A missing setting and a path to bytes that are not an image both give a null QImage rather than
// an error. A real 40x20 PNG is loaded with its size kept.
TEST(SettingsFiles, CentralPictureFailuresLeaveItEmpty)
{
    WorkstationHome home;
    EXPECT_TRUE(LoadCentralPicture().isNull()); // no templogo.ini
    const QString garbage = home.file(QStringLiteral("logo.jpg"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // SaveCentralPicturePath stores only the path, so saving a broken file succeeds and the
    // failure shows up at load time.
    ASSERT_TRUE(SaveCentralPicturePath(garbage, nullptr));
    EXPECT_TRUE(LoadCentralPicture().isNull());

    const QString good = home.file(QStringLiteral("logo.png"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(good));
    ASSERT_TRUE(SaveCentralPicturePath(good, nullptr));
    EXPECT_EQ(LoadCentralPicture().size(), QSize(40, 20));
}

// Two locks on one directory in the same process: the second is refused while the first lives.
// After the scope ends and both are destroyed, a new lock is taken again.
TEST(InstanceLock, OneCopyPerWorkstationAndACrashedCopyDoesNotBlock)
{
    QTemporaryDir dir;
    {
        InstanceLock first(dir.path());
        ASSERT_EQ(first.tryLock(), InstanceLock::Result::Taken);
        InstanceLock second(dir.path());
        EXPECT_EQ(second.tryLock(), InstanceLock::Result::HeldElsewhere);
    }
    InstanceLock after(dir.path());
    EXPECT_EQ(after.tryLock(), InstanceLock::Result::Taken);
}

// A separate flock process holds the lock file, then is killed with no chance to clean up. The
// lock must then be free for probe, which was made before the holder started.
TEST(InstanceLock, ACopyKilledWhileHoldingTheLockLeavesItFree)
{
    QTemporaryDir dir;
    InstanceLock probe(dir.path());
    // Another process takes the same lock and is then killed without any clean-up.
    QProcess holder;
    // -o: only the flock process itself holds the lock, not the command it runs.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), QStringLiteral("-o"), probe.path(), QStringLiteral("sleep"), QStringLiteral("5")});
    ASSERT_TRUE(holder.waitForStarted());
    bool refused = false;
    // The loop polls because waitForStarted only means the process launched, not that flock
    // already holds the lock. 100 tries at 20 ms bound the wait to about two seconds.
    for (int i = 0; i < 100 && !refused; ++i) {
        InstanceLock attempt(dir.path());
        refused = attempt.tryLock() == InstanceLock::Result::HeldElsewhere;
        if (!refused)
            QTest::qWait(20);
    }
    ASSERT_TRUE(refused) << "the other process never held the lock";
    // kill() gives the holder no chance to release anything. A flock lock goes away when the
    // process holding it dies, and the polling loop below allows for the short delay before that
    // happens.
    holder.kill();
    holder.waitForFinished();
    bool taken = false;
    for (int i = 0; i < 100 && !taken; ++i) {
        // The same probe object is retried each time, so a refused tryLock must leave it usable
        // for the next attempt.
        taken = probe.tryLock() == InstanceLock::Result::Taken;
        if (!taken)
            QTest::qWait(20);
    }
    EXPECT_TRUE(taken);
}

// MonthTitle is "<month>, <year>" with Portuguese month names, accents included. Going back from
// January 2026 wraps to December 2025.
TEST(Calendar, TitleIsTheMonthInPortugueseAndTheYear)
{
    EXPECT_EQ(CalendarDialog::MonthTitle(2026, 12), QStringLiteral("Dezembro, 2026"));
    EXPECT_EQ(CalendarDialog::MonthTitle(2024, 3), QString::fromUtf8("Março, 2024"));
    CalendarDialog dlg(nullptr, QDate(2026, 1, 15));
    EXPECT_EQ(dlg.title(), QStringLiteral("Janeiro, 2026"));
    dlg.previousButton()->click();
    EXPECT_EQ(dlg.title(), QStringLiteral("Dezembro, 2025"));
}

// Each test gets a fresh local database from LocalDbTest, a Session pointing at its connections
// and its own workstation folder through home.
class Shell : public LocalDbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that conns() is ready before the session points at it.
        LocalDbTest::SetUp();
        session = Session{};
        session.connections = &conns();
    }
    // Adds an account through the same NewAccount and SaveAccount path the program uses, so gate
    // tests can type its name and password.
    void addUser(const QString &name, const QString &password, const QString &profile, int rights)
    {
        Account a = NewAccount(conns());
        a.name = name;
        a.profile = profile;
        a.rights = rights;
        SaveAccount(mainDb(), std::nullopt, a, password);
    }
    // Sets the operator fields directly with no login dialog. GateRights is set to the same rights
    // as OperatorRights.
    void loginAs(const QString &name, int rights, const QString &profile)
    {
        session.OperatorName = name;
        session.OperatorProfile = profile;
        session.OperatorRights = rights;
        session.GateRights = rights;
    }
    Session session;
    WorkstationHome home;
};

// The menu as the salon knows it: tab, button, gate and right, written out here rather than taken
// from the program's own table, so that a caption or gate changed by mistake shows.
struct MenuEntry {
    const char *tab;
    const char *caption;
    const char *gate; // "", "master user", "master gate", "right gate", "right user+gate"
    // The right bit a gate checks: 1, 2, 4, 8, 16 or 32 in this table, and 0 where no right is
    // needed. A null gate means the gate is not checked, as for the drop-down "Programar retorno
    // Cliente".
    int bit;
};
// Order within each tab is the expected button order. Captions are compared exactly, so spacing
// such as "Grupo  Categorias" or " Backup Restore" must match the ribbon character for character.
const MenuEntry Menu[] = {
    {"Principal", "Serviços Vendas", "", 0},
    {"Principal", "Agenda de Serviços", "", 0},
    {"Principal", "Abrir / Fechar mov. Caixa", "right gate", 1},
    {"Principal", "Cadastro Produtos", "right user+gate", 4},
    {"Principal", "Cadastro Clientes", "", 0},
    {"Principal", "Imprimir Mov Caixa", "right user+gate", 2},
    {"Principal", "Movimenta Estoque (Ent/Sai)", "right gate", 32},
    {"Principal", "Controle de Despesas", "master user", 0},
    {"Principal", "Alterar Lançamento", "right gate", 1},
    {"Principal", "Sair do Sistema", "", 0},
    {"Relatórios 1", "Encerramento do dia", "right gate", 1},
    {"Relatórios 1", "Faturamento por Período", "", 0},
    {"Relatórios 1", "Saida por cliente", "", 0},
    {"Relatórios 1", "Venda do Dia", "right gate", 2},
    {"Relatórios 1", "Comissão por Serviços", "", 0},
    {"Relatórios 1", "Relatório Despesas", "", 0},
    {"Relatórios 1", "Tabela de Vendas", "", 0},
    {"Relatórios 1", "Aniversariante do dia", "", 0},
    {"Relatórios 1", "Clientes Sumidos", "", 0},
    {"Relatórios 1", "Programar retorno Cliente", nullptr, 0},
    {"Relatórios 1", "Sair do Sistema", "", 0},
    {"Relatórios 2", "Listagem Clientes", "", 0},
    {"Relatórios 2", "Rel. saida p/Fornecedor", "", 0},
    {"Relatórios 2", "Mala Direta (Etiquetas)", "", 0},
    {"Relatórios 2", "Gerar endereço e-mails", "", 0},
    {"Relatórios 2", "Etiqueta Cod Barra", "", 0},
    {"Relatórios 2", "Sair Sistema", "", 0},
    {"Funcionarios", "Cadastro de Profissionais", "master gate", 0},
    {"Funcionarios", "Controle de vales", "", 0},
    {"Funcionarios", "Ficha de movimento", "", 0},
    {"Funcionarios", "Sair Sistema", "", 0},
    {"Cadastros", "Cadastro da empresa", "", 0},
    {"Cadastros", "Cadastro produtos", "", 0},
    {"Cadastros", "Cadastro Clientes", "", 0},
    {"Cadastros", "Cadastro Fornecedor", "master user", 0},
    {"Cadastros", "Grupo  Categorias", "master user", 0},
    {"Cadastros", "Forma de Pagamento", "", 0},
    {"Cadastros", "Composição de Serviços", "", 0},
    {"Cadastros", "Manutenção de Senhas", "master gate", 0},
    {"Cadastros", "Sair Sistema", "", 0},
    {"Estoque", "Imprimir Estoque", "right gate", 32},
    {"Estoque", "Mov Estoque (Ent/Sai)", "right gate", 32},
    {"Estoque", "Ficha de Movimento", "right gate", 32},
    {"Estoque", "Listagem dos Produtos", "", 0},
    {"Estoque", "Relatorio de Entrada", "right gate", 32},
    {"Estoque", "Relatorio de Saida", "right gate", 32},
    {"Estoque", "Sair Sistema", "", 0},
    {"C. Pagar", "Cadastro Titulos", "right gate", 16},
    {"C. Pagar", "Ficha de movimento", "", 0},
    {"C. Pagar", "Titulos Baixados", "", 0},
    {"C. Pagar", "Titulos por Periodo", "", 0},
    {"C. Pagar", "Titulos Emitidos", "", 0},
    {"C. Pagar", "Titulos p/fornecedor", "", 0},
    {"C. Pagar", "Sair Sistema", "", 0},
    {"C. Receber", "Controle C. Receber", "right gate", 8},
    {"C. Receber", "Listagem Debitos Clientes", "master gate", 0},
    {"C. Receber", "Listagem C/C Clientes", "master gate", 0},
    {"C. Receber", "Listagem por tipo pagamento", "", 0},
    {"C. Receber", "Sair Sistema", "", 0},
    {"Configuração", "Configura Rede (IP Servidor)", "", 0},
    {"Configuração", "Altera Imagem Central do Sistema", "", 0},
    {"Configuração", "Inicializar Arquivos", "master gate", 0},
    {"Configuração", "Cancelar Vendas", "master gate", 0},
    {"Configuração", " Backup Restore", "", 0},
    {"Configuração", "Sair do Sistema", "", 0},
};
// The drop-down "Programar retorno Cliente" of "Relatórios 1".
const char *const ReturnMenu[] = {"Visualizar Arquivo", "Gerar Etiquetas", "Gerar Emails"};

// Turns a Gate into the strings used in Menu so EXPECT_STREQ can compare them. "?" is returned for
// any value outside the five cases.
const char *gateName(Gate g)
{
    switch (g) {
    case Gate::None: return "";
    case Gate::MasterUser: return "master user";
    case Gate::MasterGate: return "master gate";
    case Gate::RightGate: return "right gate";
    case Gate::RightUserThenGate: return "right user+gate";
    }
    return "?";
}

// Checks the tab list, each tab's buttons in order, every command's gate and bit, the drop-down
// entries, and that a button is enabled exactly when the window has a screen for it.
TEST_F(Shell, RibbonHasEveryTabAndButtonInOrderWithItsGate)
{
    MainWindow w(session);
    const QStringList tabs{QStringLiteral("Principal"),    QStringLiteral("Relatórios 1"), QStringLiteral("Relatórios 2"),
                           QStringLiteral("Funcionarios"), QStringLiteral("Cadastros"),    QStringLiteral("Estoque"),
                           QStringLiteral("C. Pagar"),     QStringLiteral("C. Receber"),   QStringLiteral("Configuração")};
    // ASSERT rather than EXPECT, because the loops below index tabs and ribbon buttons by the same
    // position.
    ASSERT_EQ(w.ribbon()->tabTitles(), tabs);
    EXPECT_EQ(w.ribbon()->tabs()->currentIndex(), 0);
    for (int t = 0; t < tabs.size(); ++t) {
        SCOPED_TRACE(tabs.at(t).toStdString());
        QStringList expected;
        // The expected captions for tab t are the Menu entries of that tab, kept in table order.
        for (const MenuEntry &e : Menu)
            if (tabs.at(t) == QString::fromUtf8(e.tab))
                expected << QString::fromUtf8(e.caption);
        QStringList shown;
        for (QToolButton *b : w.ribbon()->buttons(t))
            shown << b->accessibleName();
        EXPECT_EQ(shown, expected);
    }
    // Entries with a null gate are skipped. Every other entry must be found by tab and caption and
    // carry the same gate and right bit.
    for (const MenuEntry &e : Menu) {
        if (!e.gate)
            continue;
        SCOPED_TRACE(e.caption);
        const CommandDef *c = FindCommand(QString::fromUtf8(e.tab), QString::fromUtf8(e.caption));
        ASSERT_TRUE(c);
        EXPECT_STREQ(gateName(c->gate), e.gate);
        EXPECT_EQ(c->bit, e.bit);
    }
    // Index 9 of tab 1 is the tenth button of "Relatórios 1", which in Menu is "Programar retorno
    // Cliente".
    QToolButton *group = w.ribbon()->buttons(1).at(9);
    ASSERT_TRUE(group->menu());
    QStringList items;
    for (QAction *a : group->menu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QString::fromUtf8(ReturnMenu[0]), QString::fromUtf8(ReturnMenu[1]),
                                  QString::fromUtf8(ReturnMenu[2])}));
    // Each drop-down entry is a command of its own under "Relatórios 1" and asks for no gate.
    for (const char *item : ReturnMenu) {
        const CommandDef *c = FindCommand(QStringLiteral("Relatórios 1"), QString::fromUtf8(item));
        ASSERT_TRUE(c) << item;
        EXPECT_EQ(c->gate, Gate::None);
    }
    // Commands whose screens are not part of this installation yet are shown but disabled.
    auto button = [&](const char *caption) -> QToolButton * {
        // Looks for the first button with this caption across all tabs, or returns nullptr when
        // none matches.
        for (int t = 0; t < w.ribbon()->tabTitles().size(); ++t)
            for (QToolButton *b : w.ribbon()->buttons(t))
                if (b->accessibleName() == QString::fromUtf8(caption))
                    return b;
        return nullptr;
    };
    // Plain buttons are enabled exactly when the window has a screen for the command. Buttons with
    // no command, or with a group, are skipped.
    for (int t = 0; t < w.ribbon()->tabTitles().size(); ++t) {
        for (QToolButton *b : w.ribbon()->buttons(t)) {
            const CommandDef *c = FindCommand(w.ribbon()->tabTitles().at(t), b->accessibleName());
            if (!c || c->group)
                continue; // a drop-down button: its entries are checked above
            EXPECT_EQ(b->isEnabled(), w.hasScreen(*c)) << c->caption;
        }
    }
    // These buttons must be enabled, whatever the hasScreen check above found.
    EXPECT_TRUE(button("Encerramento do dia")->isEnabled());
    EXPECT_TRUE(w.ribbon()->buttons(0).at(0)->isEnabled()); // Serviços Vendas
    EXPECT_TRUE(w.ribbon()->buttons(4).at(0)->isEnabled());  // Cadastro da empresa
}

// Both buttons named "Cadastro Clientes" lead to the same screen name, compared by content, yet
// they are two separate CommandDef entries.
TEST_F(Shell, TwoButtonsOfOneScreenOpenTheSameScreen)
{
    const CommandDef *principal = FindCommand(QStringLiteral("Principal"), QStringLiteral("Cadastro Clientes"));
    const CommandDef *registries = FindCommand(QStringLiteral("Cadastros"), QStringLiteral("Cadastro Clientes"));
    ASSERT_TRUE(principal && registries);
    EXPECT_STREQ(principal->screen, registries->screen);
    EXPECT_NE(principal, registries);
}

// Reads of EMPRESA are made to fail on a separate database. Running the company screen must show
// exactly one failure box carrying BrokenReadText, and runCommand must return normally.
TEST_F(Shell, AFailureInsideAScreenIsShownAndTheProgramGoesOn)
{
    // The company screen reads the EMPRESA row; on databases whose reads break it must tell the
    // operator, and the main window carries on.
    auto broken = TestDatabases::local(QStringLiteral("shell-broken/"));
    BreakReads(broken->main(), QStringLiteral("EMPRESA"));
    session.connections = &broken->connections();
    // 63 is 1+2+4+8+16+32, every right bit in Menu, with the "S" profile.
    loginAs(QStringLiteral("ADMIN"), 63, QStringLiteral("S"));
    MainWindow w(session);
    MessageBoxes boxes;
    w.runCommand(*FindCommand(QStringLiteral("Cadastros"), QStringLiteral("Cadastro da empresa")));
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(BrokenReadText)) << boxes.failures().first().toStdString();
}

// The logged-in operator is CAIXA with rights 18 (2+16) and profile "N". A gate asks for another
// user, whose rights and profile then decide. A "right user+gate" command skips the gate when the
// operator already has the bit.
TEST_F(Shell, CommandGatesFollowProfileAndRights)
{
    addUser(QStringLiteral("ESTOQUISTA"), QStringLiteral("E1"), QStringLiteral("N"), 32);
    addUser(QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 1);
    addUser(QStringLiteral("CAIXA"), QStringLiteral("C1"), QStringLiteral("N"), 2 + 16);

    // One call of PassGate. gateUser is who answers the gate; cancel clicks "Cancela"; allowed is
    // the expected result.
    struct Case {
        const char *tab;
        const char *caption;
        const char *gateUser; // typed into the gate; nullptr: no gate expected
        const char *gatePassword;
        bool cancel;
        bool allowed;
    };
    // Worked through: GERENTE has profile "S" but only bit 1, so the bit-32 gate refuses it.
    // Cadastro Produtos needs bit 4; CAIXA lacks it, the gate opens and ESTOQUISTA (32) lacks it
    // too. Controle de Despesas needs a master operator, so profile "N" is refused with no gate.
    const Case cases[] = {
        {"Principal", "Movimenta Estoque (Ent/Sai)", "ESTOQUISTA", "E1", false, true}, // restricted user with right 32
        {"Principal", "Movimenta Estoque (Ent/Sai)", "CAIXA", "C1", false, false},     // restricted user without it
        {"Principal", "Movimenta Estoque (Ent/Sai)", "GERENTE", "G1", false, false},   // a master without right 32
        {"Estoque", "Mov Estoque (Ent/Sai)", "ESTOQUISTA", "E1", true, false},         // "Cancela" always refuses
        {"Cadastros", "Manutenção de Senhas", "GERENTE", "G1", false, true},           // master gate
        {"Cadastros", "Manutenção de Senhas", "ESTOQUISTA", "E1", false, false},
        {"C. Pagar", "Cadastro Titulos", "CAIXA", "C1", false, true},                  // right 16
        {"Principal", "Imprimir Mov Caixa", nullptr, nullptr, false, true},            // the operator's own right 2
        {"Principal", "Cadastro Produtos", "ESTOQUISTA", "E1", false, false},          // right 4: nobody has it
        {"Principal", "Controle de Despesas", nullptr, nullptr, false, false},         // master (user)
        {"Cadastros", "Cadastro da empresa", nullptr, nullptr, false, true},           // no gate
    };
    loginAs(QStringLiteral("CAIXA"), 2 + 16, QStringLiteral("N"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Without a user to type, any gate that shows is cancelled and counted.
        GateAnswer gate(c.gateUser ? QLatin1String(c.gateUser) : QString(),
                        c.gatePassword ? QLatin1String(c.gatePassword) : QString(), c.cancel || !c.gateUser);
        // MessageBoxes collects the boxes shown during this single case, so the texts of earlier
        // cases do not carry over.
        MessageBoxes boxes;
        // nullptr is passed as the parent widget. The result alone says whether the command may go
        // on.
        const bool allowed = PassGate(session, *FindCommand(QLatin1String(c.tab), QString::fromUtf8(c.caption)), nullptr);
        EXPECT_EQ(allowed, c.allowed);
        // Exactly one gate when a user is listed, none otherwise. A gate that showed anyway would
        // be cancelled so the test cannot hang, but counted here as a failure.
        EXPECT_EQ(gate.seen(), c.gateUser ? 1 : 0);
        // Every refusal, the cancelled gate included, shows exactly the padded "Usuario não
        // autorizado" text once. An allowed command shows no box.
        EXPECT_EQ(boxes.texts, c.allowed ? QStringList() : QStringList{QStringLiteral("     Usuario não autorizado      ")});
    }
}

// The operator (profile "N") cannot cancel sales alone. GERENTE, profile "S" with no right bits,
// passes the master gate and the screen opens with its title.
TEST_F(Shell, CancelarVendasOpensTheCancellationOnceAMasterPassesTheGate)
{
    addUser(QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 0);
    loginAs(QStringLiteral("CAIXA"), 2, QStringLiteral("N"));
    MainWindow w(session);
    const CommandDef *cancel = FindCommand(QStringLiteral("Configuração"), QStringLiteral("Cancelar Vendas"));
    ASSERT_TRUE(cancel);
    GateAnswer gate(QStringLiteral("GERENTE"), QStringLiteral("G1"));
    ModalWatch screen("orlena::CancelSaleScreen", [](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cancelar Vendas"));
        // Rejecting the dialog ends its modal loop so runCommand can return.
        static_cast<QDialog *>(d)->reject();
    });
    w.runCommand(*cancel);
    EXPECT_EQ(gate.seen(), 1);
    EXPECT_EQ(screen.seen(), 1);
}

// Each stock command is run twice: answered by CAIXA (bit 2 only), it is refused with the message
// and no screen; answered by ESTOQUISTA (bit 32), the screen opens.
TEST_F(Shell, TheStockScreensOpenOnlyPastTheStockMovementGate)
{
    addUser(QStringLiteral("ESTOQUISTA"), QStringLiteral("E1"), QStringLiteral("N"), 32);
    addUser(QStringLiteral("CAIXA"), QStringLiteral("C1"), QStringLiteral("N"), 2);
    loginAs(QStringLiteral("CAIXA"), 2, QStringLiteral("N"));
    MainWindow w(session);
    const struct {
        const char *tab;
        const char *caption;
        const char *screen;
    } commands[] = {{"Principal", "Movimenta Estoque (Ent/Sai)", "orlena::StockMoveScreen"},
                    {"Estoque", "Ficha de Movimento", "orlena::MovementCardScreen"},
                    {"Estoque", "Relatorio de Entrada", "orlena::StockEntriesScreen"},
                    {"Estoque", "Relatorio de Saida", "orlena::StockIssuesScreen"}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.caption);
        const CommandDef *command = FindCommand(QLatin1String(c.tab), QString::fromUtf8(c.caption));
        ASSERT_TRUE(command);
        // The watches and MessageBoxes are made inside the loop, so each run counts only its own
        // gate, screen and boxes.
        for (const bool right : {false, true}) {
            GateAnswer gate(right ? QStringLiteral("ESTOQUISTA") : QStringLiteral("CAIXA"),
                            right ? QStringLiteral("E1") : QStringLiteral("C1"));
            ModalWatch screen(c.screen, [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
            MessageBoxes boxes;
            w.runCommand(*command);
            EXPECT_EQ(gate.seen(), 1);
            EXPECT_EQ(screen.seen(), right ? 1 : 0);
            EXPECT_EQ(boxes.texts, right ? QStringList() : QStringList{QStringLiteral("     Usuario não autorizado      ")});
        }
    }
    // The client card and the return list ask nobody.
    for (const char *caption : {"Saida por cliente", "Visualizar Arquivo"}) {
        const CommandDef *command = FindCommand(QStringLiteral("Relatórios 1"), QString::fromUtf8(caption));
        ASSERT_TRUE(command);
        EXPECT_TRUE(w.hasScreen(*command)) << caption;
        EXPECT_EQ(command->gate, Gate::None);
    }
}

// Each payables listing has no gate, opens for an operator with only bit 2, shows its window title
// and raises no box. Titles are compared exactly, including the double space in "Titulos
// Baixados".
TEST_F(Shell, ThePayablesListingsOpenForAnyone)
{
    loginAs(QStringLiteral("CAIXA"), 2, QStringLiteral("N"));
    MainWindow w(session);
    const struct {
        const char *caption;
        const char *screen;
        const char *title;
    } commands[] = {{"Titulos Baixados", "orlena::SettledPayablesScreen", "Listagem de Titulos  Baixados"},
                    {"Titulos por Periodo", "orlena::DuePayablesScreen", "Listagem de Titulos por Periodo"},
                    {"Titulos Emitidos", "orlena::IssuedPayablesScreen", "Listagem de Titulos Emitidos"},
                    {"Titulos p/fornecedor", "orlena::SupplierPayablesScreen", "Listagem por Fornecedor"}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.caption);
        const CommandDef *command = FindCommand(QStringLiteral("C. Pagar"), QString::fromUtf8(c.caption));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->gate, Gate::None);
        QString title;
        // The title is captured before reject, while the dialog is still alive.
        ModalWatch screen(c.screen, [&title](QWidget *d) {
            title = d->windowTitle();
            static_cast<QDialog *>(d)->reject();
        });
        MessageBoxes boxes;
        w.runCommand(*command);
        EXPECT_EQ(screen.seen(), 1);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
}

// The company name is set in EMPRESA so the status bar can be checked. The login is typed the way
// an operator would, pressing Return after each field.
TEST_F(Shell, LoginThroughTheMainWindowFillsTheStatusBar)
{
    RunSql(mainDb(), QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'STUDIO BELLA'"));
    MainWindow w(session);
    ModalWatch login("orlena::LoginDialog", [](QWidget *d) {
        auto *dialog = static_cast<LoginDialog *>(d);
        TypeInto(dialog->nameEdit(), QStringLiteral("admin"));
        QTest::keyClick(dialog->nameEdit(), Qt::Key_Return);
        TypeInto(dialog->passwordEdit(), QStringLiteral("senha1"));
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
    });
    // The name typed as "admin" ends up as "ADMIN" in the session and in the status bar.
    ASSERT_TRUE(w.startSession());
    EXPECT_EQ(session.OperatorName, QStringLiteral("ADMIN"));
    EXPECT_EQ(w.statusText(), QStringLiteral("|   STUDIO BELLA   |   Operador: ADMIN   | "));
    // The reader file was written on the way.
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("PORTA.INI"))));
    w.show();
    MessageBoxes boxes;
    // Closing the shown main window raises exactly one box, the backup reminder.
    w.close();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("Faça backup do sistema regularmente")));
}

// Quitting the login makes startSession return false and leaves the session with no operator.
TEST_F(Shell, QuittingTheLoginEndsTheProgram)
{
    MainWindow w(session);
    ModalWatch login("orlena::LoginDialog", [](QWidget *d) { static_cast<LoginDialog *>(d)->quitButton()->click(); });
    EXPECT_FALSE(w.startSession());
    EXPECT_TRUE(session.OperatorName.isEmpty());
}

// Profiles "C" and "G" skip the ribbon. Showing the window opens the counter, and leaving it hides
// the main window. Only "C" may close payments. Each profile gets its own window and watches.
TEST_F(Shell, ACounterOnlyUserGetsTheCounterAndLeavingItEndsTheProgram)
{
    for (const char *profile : {"C", "G"}) {
        loginAs(QStringLiteral("BALCAO"), 0, QLatin1String(profile));
        MainWindow w(session);
        MessageBoxes boxes;
        // Starts as true so that the "G" check can only pass if the callback really ran and saw a
        // disabled button.
        bool closePaymentEnabled = true;
        ModalWatch counter("orlena::CounterScreen", [&](QWidget *d) {
            auto *c = static_cast<CounterScreen *>(d);
            closePaymentEnabled = c->closePaymentButton()->isEnabled();
            c->command(QStringLiteral("Sair de Vendas"))->click();
        });
        w.show();
        // The counter opens once the window is shown, so this polls up to 200 times at 20 ms,
        // about four seconds, for the window to hide.
        for (int i = 0; i < 200 && w.isVisible(); ++i)
            QTest::qWait(20);
        EXPECT_EQ(counter.seen(), 1) << profile;
        EXPECT_FALSE(w.isVisible()) << profile;
        EXPECT_EQ(closePaymentEnabled, QLatin1String(profile) == QLatin1String("C")) << "a G user cannot close comandas";
        // No cash is open in this salon, so the counter says so once; nothing else (no backup reminder).
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("Caixa Fechado"))) << profile;
    }
}

// F3 opens the calendar through the application-wide key filter. A second F3 inside the open
// calendar must not open another one, and after Escape none is left open.
TEST_F(Shell, F3TwiceGivesOneCalendar)
{
    loginAs(QStringLiteral("ADMIN"), 63, QStringLiteral("S"));
    MainWindow w(session);
    // The filter is installed on qApp so that keys sent to any widget, the calendar dialog
    // included, pass through keyWatch.
    qApp->installEventFilter(w.keyWatch());
    w.show();
    QApplication::setActiveWindow(&w);
    int calendars = 0;
    bool secondOpened = false;
    ModalWatch calendar("orlena::CalendarDialog", [&](QWidget *d) {
        // Counts the visible calendars at the moment the first one opens; exactly one is expected.
        calendars = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("orlena::CalendarDialog") && top->isVisible())
                ++calendars;
        QTest::keyClick(d, Qt::Key_F3); // a second F3 while it is open
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("orlena::CalendarDialog") && top->isVisible() && top != d)
                secondOpened = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::keyClick(w.ribbon(), Qt::Key_F3);
    // The filter is removed so later tests do not get this window's key handling.
    qApp->removeEventFilter(w.keyWatch());
    EXPECT_EQ(calendars, 1);
    EXPECT_FALSE(secondOpened);
    EXPECT_FALSE(CalendarIsOpen());
    w.hide();
}

// With nothing configured the field starts empty. Return saves the address, accepts the dialog and
// confirms with one box. A new dialog reads the saved address back.
TEST_F(Shell, NetworkSetupWritesTheAddressOrSaysWhyNot)
{
    {
        NetworkSetupDialog dlg;
        EXPECT_EQ(dlg.addressEdit()->text(), QString()); // nothing configured yet
        dlg.addressEdit()->setText(QStringLiteral("192.168.0.10"));
        MessageBoxes boxes;
        QTest::keyClick(dlg.addressEdit(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("IP do Servidor Gravado com sucesso")));
        // LineFile::line(1) is the line where the dialog stores the server address.
        EXPECT_EQ(LineFile::load(SetupRedePath()).line(1), QStringLiteral("192.168.0.10"));
    }
    // The first dialog's scope has ended, so this one can only get the address from the file.
    NetworkSetupDialog again;
    EXPECT_EQ(again.addressEdit()->text(), QStringLiteral("192.168.0.10"));
}

TEST_F(Shell, NetworkSetupWriteFailureIsShownAndNothingEnds)
{
    QDir().mkpath(SetupRedePath()); // a folder where the file should be: it cannot be written
    NetworkSetupDialog dlg;
    dlg.addressEdit()->setText(QStringLiteral("192.168.0.10"));
    MessageBoxes boxes;
    QTest::keyClick(dlg.addressEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes.failures().size(), 1);
    EXPECT_TRUE(boxes.failures().first().contains(QStringLiteral("SetupRede.Ini"))) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// A desk connection set is opened against a server database. After DropAttachments on it, the next
// command shows the communication failure instead of an empty screen, and the try after that opens
// the screen and raises one restored notice.
TEST(ShellOnServer, AfterALostServerAScreenDoesNotOpenEmptyAndTheNextTryOpensIt)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("shell-lost/"));
    ORLENA_REQUIRE_SERVER(dbs);
    WorkstationHome home;
    Connections desk(QStringLiteral("shell-lost-desk/"));
    desk.setTarget(dbs->target());
    // open returns an empty optional here, which the test requires before going on.
    ASSERT_FALSE(desk.open(StartOrder).has_value());
    QStringList notices;
    // Collects every restored notice so the end of the test can check that exactly one was given.
    desk.setRestoredNotice([&notices](const QString &text) { notices << text; });
    Session session;
    session.connections = &desk;
    session.OperatorName = QStringLiteral("ADMIN");
    session.OperatorProfile = QStringLiteral("S");
    session.OperatorRights = 63;
    MainWindow w(session);
    const CommandDef *clients = FindCommand(QStringLiteral("Principal"), QStringLiteral("Cadastro Clientes"));
    ASSERT_TRUE(clients);

    {
        // The receptionist has worked with the registry before the server went away.
        ModalWatch registry("orlena::ClientRegistry", [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        w.runCommand(*clients);
        ASSERT_EQ(registry.seen(), 1);
    }
    // Runs between the first, working run and the second, failing one; desk is the connection set
    // MainWindow uses through session.
    DropAttachments(desk, dbs->connections());
    {
        MessageBoxes boxes;
        ModalWatch registry("orlena::ClientRegistry", [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        w.runCommand(*clients);
        // The registry must not open on a lost connection, where it would look as if there were no
        // clients.
        EXPECT_EQ(registry.seen(), 0); // not opened as if there were no clients
        ASSERT_FALSE(boxes.failures().isEmpty());
        EXPECT_TRUE(boxes.failures().first().startsWith(QStringLiteral("Não foi possível comunicar com o servidor")))
            << boxes.failures().first().toStdString();
    }
    {
        MessageBoxes boxes;
        ModalWatch registry("orlena::ClientRegistry", [](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        // The third run must open the registry with no failure, and the notice list must then hold
        // exactly one RestoredNoticeText.
        w.runCommand(*clients);
        EXPECT_EQ(registry.seen(), 1);
        EXPECT_TRUE(boxes.failures().isEmpty()) << boxes.failures().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(notices, QStringList{RestoredNoticeText});
}
