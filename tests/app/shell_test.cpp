// The application shell: settings files, single instance, the ribbon and its gates, the keys
// the main window watches.
#include "agenda/calendar.h"
#include "app/commands.h"
#include "app/connectionscreens.h"
#include "app/login.h"
#include "app/mainwindow.h"
#include "app/ribbon.h"
#include "app/settingsfiles.h"
#include "data/accounts.h"
#include "dbfixture.h"
#include "modal.h"
#include "platform/dberror.h"
#include "platform/instancelock.h"
#include "platform/serveraddress.h"
#include "platform/workstation.h"
#include "ui/accessgate.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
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
    WorkstationHome() : m_old(qgetenv("ZENTARO_HOME"))
    {
        qputenv("ZENTARO_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("salao"))));
        EnsureWorkstationFolder();
    }
    ~WorkstationHome() { qputenv("ZENTARO_HOME", m_old); }
    QString file(const QString &name) const { return WorkstationFile(name); }
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Answers the next message box with its right button and keeps its text.
void AnswerNextMessage(QString *text, bool right = true)
{
    WhenModal("orlena::MessageBoxDialog", [text, right](QWidget *w) {
        auto *box = static_cast<MessageBoxDialog *>(w);
        if (text)
            *text = LabelsText(box);
        (right ? box->rightButton() : box->leftButton())->click();
    });
}

// Types a name and password into the access gate and confirms, or cancels it.
void AnswerGate(const QString &name, const QString &password, bool cancel = false)
{
    WhenModal("orlena::AccessGateDialog", [=](QWidget *w) {
        auto *gate = static_cast<AccessGateDialog *>(w);
        if (cancel) {
            gate->cancelButton()->click();
            return;
        }
        QTest::keyClicks(gate->nameEdit(), name);
        QTest::keyClicks(gate->passwordEdit(), password);
        gate->confirmButton()->click();
    });
}

} // namespace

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

    LineFile::write(home.file(QStringLiteral("PORTA.INI")), {QStringLiteral("COM2")}); // short file
    const ReaderValues shortFile = LoadReaderValues();
    EXPECT_EQ(shortFile.ReaderPort, QStringLiteral("COM2"));
    EXPECT_EQ(shortFile.ReaderSpeed, QStringLiteral("2400"));
    EXPECT_EQ(shortFile.ReaderEnabled, QStringLiteral("N"));
}

TEST(SettingsFiles, PrinterTypeChoosesThePitchCodes)
{
    WorkstationHome home;
    PrinterValues p = LoadPrinterValues();
    EXPECT_EQ(p.PrinterPort, QStringLiteral("LPT1"));
    EXPECT_EQ(p.PrinterType, QStringLiteral("LPT1"));
    EXPECT_EQ(p.SecondPrinterPort, QStringLiteral("0"));
    EXPECT_EQ(p.NormalPitchCode, QString(QChar(27)) + QStringLiteral("(s10h"));
    EXPECT_EQ(p.CondensedPitchCode, QString(QChar(27)) + QStringLiteral("(s20h"));
    EXPECT_FALSE(QFile::exists(ZenSetupPath())); // only read, never written

    LineFile::write(ZenSetupPath(), {QStringLiteral("\\\\CAIXA\\EPSON"), QStringLiteral("1"), QStringLiteral("LPT2")});
    p = LoadPrinterValues();
    EXPECT_EQ(p.PrinterPort, QStringLiteral("\\\\CAIXA\\EPSON"));
    EXPECT_EQ(p.NormalPitchCode, QString(QChar(18)));
    EXPECT_EQ(p.CondensedPitchCode, QString(QChar(15)));
    EXPECT_EQ(p.SecondPrinterPort, QStringLiteral("LPT2"));
}

TEST(SettingsFiles, CentralPictureFailuresLeaveItEmpty)
{
    WorkstationHome home;
    EXPECT_TRUE(LoadCentralPicture().isNull()); // no templogo.ini
    const QString garbage = home.file(QStringLiteral("logo.jpg"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    ASSERT_TRUE(SaveCentralPicturePath(garbage, nullptr));
    EXPECT_TRUE(LoadCentralPicture().isNull());

    const QString good = home.file(QStringLiteral("logo.png"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(good));
    ASSERT_TRUE(SaveCentralPicturePath(good, nullptr));
    EXPECT_EQ(LoadCentralPicture().size(), QSize(40, 20));
}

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
    for (int i = 0; i < 100 && !refused; ++i) {
        InstanceLock attempt(dir.path());
        refused = attempt.tryLock() == InstanceLock::Result::HeldElsewhere;
        if (!refused)
            QTest::qWait(20);
    }
    ASSERT_TRUE(refused) << "the other process never held the lock";
    holder.kill();
    holder.waitForFinished();
    bool taken = false;
    for (int i = 0; i < 100 && !taken; ++i) {
        taken = probe.tryLock() == InstanceLock::Result::Taken;
        if (!taken)
            QTest::qWait(20);
    }
    EXPECT_TRUE(taken);
}

TEST(Calendar, TitleIsTheMonthInPortugueseAndTheYear)
{
    EXPECT_EQ(CalendarDialog::MonthTitle(2026, 12), QStringLiteral("Dezembro, 2026"));
    EXPECT_EQ(CalendarDialog::MonthTitle(2024, 3), QString::fromUtf8("Março, 2024"));
    CalendarDialog dlg(nullptr, QDate(2026, 1, 15));
    EXPECT_EQ(dlg.title(), QStringLiteral("Janeiro, 2026"));
    dlg.previousButton()->click();
    EXPECT_EQ(dlg.title(), QStringLiteral("Dezembro, 2025"));
}

class Shell : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        session = Session{};
        session.connections = &conns();
    }
    void addUser(const QString &name, const QString &password, const QString &profile, int rights)
    {
        Account a = NewAccount(conns());
        a.name = name;
        a.profile = profile;
        a.rights = rights;
        SaveAccount(mainDb(), a, password);
    }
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

TEST_F(Shell, RibbonHasEveryTabAndButtonInOrder)
{
    MainWindow w(session);
    EXPECT_EQ(w.ribbon()->tabTitles(), RibbonTabs());
    for (int t = 0; t < RibbonTabs().size(); ++t) {
        QStringList expected;
        QString lastGroup;
        for (const CommandDef &c : MenuCommands()) {
            if (QString::fromUtf8(c.tab) != RibbonTabs().at(t))
                continue;
            const QString entry = c.group ? QString::fromUtf8(c.group) : QString::fromUtf8(c.caption);
            if (c.group && entry == lastGroup)
                continue;
            lastGroup = c.group ? entry : QString();
            expected << entry;
        }
        QStringList shown;
        for (QToolButton *b : w.ribbon()->buttons(t))
            shown << b->accessibleName();
        EXPECT_EQ(shown, expected) << RibbonTabs().at(t).toStdString();
    }
    EXPECT_EQ(w.ribbon()->tabs()->currentIndex(), 0);
    // The drop-down of "Programar retorno Cliente" holds its three commands.
    QToolButton *group = w.ribbon()->buttons(1).at(9);
    ASSERT_TRUE(group->menu());
    QStringList items;
    for (QAction *a : group->menu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Visualizar Arquivo"), QStringLiteral("Gerar Etiquetas"),
                                  QStringLiteral("Gerar Emails")}));
    // Commands whose screens are not part of this installation yet are shown but disabled.
    EXPECT_FALSE(w.ribbon()->buttons(0).at(0)->isEnabled()); // Serviços Vendas
    EXPECT_TRUE(w.ribbon()->buttons(4).at(0)->isEnabled());  // Cadastro da empresa
}

TEST_F(Shell, CommandGatesFollowProfileAndRights)
{
    addUser(QStringLiteral("ESTOQUISTA"), QStringLiteral("E1"), QStringLiteral("N"), 32);
    addUser(QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 1);
    addUser(QStringLiteral("CAIXA"), QStringLiteral("C1"), QStringLiteral("N"), 2 + 16);

    struct Case {
        const char *command;
        const char *gateUser; // typed into the gate; nullptr: no gate expected
        const char *gatePassword;
        bool cancel;
        bool allowed;
    };
    const Case cases[] = {
        {"stockmove", "ESTOQUISTA", "E1", false, true},  // restricted user with right 32
        {"stockmove", "CAIXA", "C1", false, false},      // restricted user without it
        {"stockmove", "GERENTE", "G1", false, false},    // a master without right 32: bits only
        {"stockmove", "ESTOQUISTA", "E1", true, false},  // "Cancela" always refuses
        {"users", "GERENTE", "G1", false, true},         // master gate
        {"users", "ESTOQUISTA", "E1", false, false},
        {"payables", "CAIXA", "C1", false, true},        // right 16
        {"cashprint", nullptr, nullptr, false, true},    // the operator's own right 2
        {"products", "ESTOQUISTA", "E1", false, false},  // right 4: nobody has it
        {"expenses", nullptr, nullptr, false, false},    // master (user): the operator is not one
        {"company", nullptr, nullptr, false, true},      // no gate
    };
    loginAs(QStringLiteral("CAIXA"), 2 + 16, QStringLiteral("N"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        auto unexpectedGate = std::make_shared<bool>(false);
        QPointer<QTimer> watch;
        if (c.gateUser) {
            AnswerGate(QLatin1String(c.gateUser), QLatin1String(c.gatePassword), c.cancel);
        } else {
            // No gate may show; if one does, note it and cancel it so the test goes on.
            watch = WhenModal("orlena::AccessGateDialog", [unexpectedGate](QWidget *g) {
                *unexpectedGate = true;
                static_cast<AccessGateDialog *>(g)->cancelButton()->click();
            }, 1500);
        }
        QString refusal;
        if (!c.allowed)
            AnswerNextMessage(&refusal);
        const bool allowed = PassGate(session, *FindCommand(c.command), nullptr);
        EXPECT_EQ(allowed, c.allowed);
        if (!c.allowed) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("     Usuario não autorizado      ")));
        }
        EXPECT_FALSE(*unexpectedGate);
        if (watch)
            watch->deleteLater();
        QTest::qWait(30);
    }
}

TEST_F(Shell, LoginThroughTheMainWindowFillsTheStatusBar)
{
    RunSql(mainDb(), QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'STUDIO BELLA'"));
    MainWindow w(session);
    WhenModal("orlena::LoginDialog", [](QWidget *d) {
        auto *login = static_cast<LoginDialog *>(d);
        QTest::keyClicks(login->nameEdit(), QStringLiteral("admin"));
        QTest::keyClick(login->nameEdit(), Qt::Key_Return);
        QTest::keyClicks(login->passwordEdit(), QStringLiteral("senha1"));
        QTest::keyClick(login->passwordEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(w.startSession());
    EXPECT_EQ(session.OperatorName, QStringLiteral("ADMIN"));
    EXPECT_EQ(w.statusText(), QStringLiteral("|   STUDIO BELLA   |   Operador: ADMIN   | "));
    // The reader file was written on the way.
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("PORTA.INI"))));
    w.show();
    QString reminder;
    AnswerNextMessage(&reminder);
    w.close();
    EXPECT_TRUE(reminder.contains(QStringLiteral("Faça backup do sistema regularmente")));
}

TEST_F(Shell, QuittingTheLoginEndsTheProgram)
{
    MainWindow w(session);
    WhenModal("orlena::LoginDialog", [](QWidget *d) { static_cast<LoginDialog *>(d)->quitButton()->click(); });
    EXPECT_FALSE(w.startSession());
    EXPECT_TRUE(session.OperatorName.isEmpty());
}

TEST_F(Shell, ACounterOnlyUserIsToldAndTheProgramEnds)
{
    loginAs(QStringLiteral("BALCAO"), 0, QStringLiteral("C"));
    MainWindow w(session);
    QString text;
    AnswerNextMessage(&text);
    w.show();
    for (int i = 0; i < 100 && w.isVisible(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(text.contains(QString::fromUtf8("balcão")));
}

TEST_F(Shell, F3TwiceGivesOneCalendar)
{
    loginAs(QStringLiteral("ADMIN"), 63, QStringLiteral("S"));
    MainWindow w(session);
    qApp->installEventFilter(w.keyWatch());
    w.show();
    QApplication::setActiveWindow(&w);
    int calendars = 0;
    bool secondOpened = false;
    WhenModal("orlena::CalendarDialog", [&](QWidget *d) {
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
    qApp->removeEventFilter(w.keyWatch());
    EXPECT_EQ(calendars, 1);
    EXPECT_FALSE(secondOpened);
    EXPECT_FALSE(CalendarIsOpen());
    w.hide();
}

TEST_F(Shell, NetworkSetupWritesTheAddressOrSaysWhyNot)
{
    {
        NetworkSetupDialog dlg;
        EXPECT_EQ(dlg.addressEdit()->text(), QString()); // nothing configured yet
        dlg.addressEdit()->setText(QStringLiteral("192.168.0.10"));
        QString message;
        AnswerNextMessage(&message);
        QTest::keyClick(dlg.addressEdit(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(message.contains(QStringLiteral("IP do Servidor Gravado com sucesso")));
        EXPECT_EQ(LineFile::load(SetupRedePath()).line(1), QStringLiteral("192.168.0.10"));
    }
    NetworkSetupDialog again;
    EXPECT_EQ(again.addressEdit()->text(), QStringLiteral("192.168.0.10"));
}

TEST_F(Shell, NetworkSetupWriteFailureIsShownAndNothingEnds)
{
    QDir().mkpath(SetupRedePath()); // a folder where the file should be: it cannot be written
    NetworkSetupDialog dlg;
    dlg.addressEdit()->setText(QStringLiteral("192.168.0.10"));
    QString shown;
    WhenModal("QMessageBox", [&shown](QWidget *w) {
        shown = static_cast<QMessageBox *>(w)->text();
        static_cast<QMessageBox *>(w)->accept();
    });
    QTest::keyClick(dlg.addressEdit(), Qt::Key_Return);
    EXPECT_TRUE(shown.contains(QStringLiteral("SetupRede.Ini"))) << shown.toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}
