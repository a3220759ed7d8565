// Start and end of the program: the workstation folder and the one copy per workstation, and
// ending it from outside (SIGTERM, SIGINT, SIGHUP) while it waits for the operator.
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dbfixture.h"
#include "endsignals.h"
#include "modal.h"
#include "platform/sql.h"
#include "platform/firebirdclient.h"
#include "platform/instancelock.h"
#include "platform/workstation.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <ibase.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orlena;
using namespace orlena::test;

namespace {

// ZENTARO_HOME pointed somewhere for the length of a scope.
class HomeAt {
public:
    explicit HomeAt(const QString &folder) : m_old(qgetenv("ZENTARO_HOME"))
    {
        qputenv("ZENTARO_HOME", QFile::encodeName(folder));
    }
    ~HomeAt() { qputenv("ZENTARO_HOME", m_old); }

private:
    QByteArray m_old;
};

} // namespace

TEST(Workstation, EachReasonNotToStartIsToldForWhatItIs)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char *name;
        const char *home;        // below the test's own folder
        WorkstationCheck expected;
        int reason;              // the system's error the message must give, 0 for none
    };
    const Case cases[] = {
        // A regular file stands where a parent folder should be: the folder cannot be made.
        {"missing folder that cannot be made", "arquivo/salao", WorkstationCheck::Unusable, ENOTDIR},
        // Root writes in read-only folders, so only an ordinary user sees this one.
        {"read-only folder", "somente-leitura", WorkstationCheck::Unusable, EACCES},
        {"missing folder that can be made", "nova/salao", WorkstationCheck::Ready, 0},
        {"another copy running", "ocupada", WorkstationCheck::AnotherCopyRuns, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reason == EACCES && root)
            continue;
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("arquivo")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString home = dir.filePath(QLatin1String(c.home));
        std::unique_ptr<InstanceLock> otherCopy;
        if (c.reason == EACCES) {
            ASSERT_TRUE(QDir().mkpath(home));
            ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0555), 0);
        }
        if (c.expected == WorkstationCheck::AnotherCopyRuns) {
            ASSERT_TRUE(QDir().mkpath(home));
            otherCopy = std::make_unique<InstanceLock>(home);
            ASSERT_EQ(otherCopy->tryLock(), InstanceLock::Result::Taken);
        }

        HomeAt at(home);
        InstanceLock lock;
        QString problem;
        EXPECT_EQ(TakeWorkstation(lock, &problem), c.expected);
        if (c.expected == WorkstationCheck::Unusable) {
            EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(home))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(qt_error_string(c.reason))) << problem.toStdString();
            EXPECT_FALSE(problem.contains(QStringLiteral("Ja existe"))) << problem.toStdString();
        }
        EXPECT_EQ(lock.isLocked(), c.expected == WorkstationCheck::Ready);
        if (c.expected == WorkstationCheck::Ready) {
            EXPECT_TRUE(QFileInfo(home).isDir());
        }
        ::chmod(QFile::encodeName(home).constData(), 0755);
    }
}

namespace {

// The database files a process has open, by the names it opened them with.
QSet<QString> openDatabaseFiles(qint64 pid)
{
    QSet<QString> files;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.endsWith(QLatin1String(".FDB"), Qt::CaseInsensitive))
            files.insert(target);
    }
    return files;
}

// The state letter of the process's main thread: 'S' while it sleeps waiting for something.
char mainThreadState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')'); // the program's name may hold spaces
    return close > 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

// Leaves this thread as a signal arriving during a wait leaves it: poll() failed with EINTR.
// SIGUSR1, with a handler of its own for the moment, so that the program's end is not asked again.
void interruptThisThreadsWait()
{
    struct sigaction quiet {}, before {};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    ::sigaction(SIGUSR1, &quiet, &before);
    const pthread_t self = ::pthread_self();
    std::thread sender([self]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(self, SIGUSR1);
    });
    const int polled = ::poll(nullptr, 0, 5000);
    const int error = errno;
    sender.join();
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(polled, -1);
    EXPECT_EQ(error, EINTR);
    errno = error;
}

} // namespace

TEST(EndFromOutside, TheRunningProgramEndsCleanlyAtTheLogin)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("salao"));
    QProcess admin;
    admin.start(QStringLiteral(ORLENA_ADMIN_BIN),
                {QStringLiteral("init"), QStringLiteral("--folder"), home, QStringLiteral("--password"),
                 MasterPassword});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTARO_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (const EndSignal &sig : EndSignals) {
        SCOPED_TRACE(sig.name);
        QFile::remove(QDir(home).filePath(QStringLiteral("PORTA.INI")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ORLENA_BIN), {});
        ASSERT_TRUE(program.waitForStarted());
        const qint64 pid = program.processId();

        // At the login: the five databases are open, the reader settings written just before the
        // login screen are there, and the main thread sleeps in the login's event loop.
        bool atLogin = false;
        QElapsedTimer clock;
        clock.start();
        int sleeping = 0;
        while (!atLogin && clock.elapsed() < 20000 && program.state() == QProcess::Running) {
            const bool ready = openDatabaseFiles(pid).size() == 5
                && QFile::exists(QDir(home).filePath(QStringLiteral("PORTA.INI")));
            sleeping = ready && mainThreadState(pid) == 'S' ? sleeping + 1 : 0;
            atLogin = sleeping >= 3;
            QTest::qWait(50);
        }
        ASSERT_TRUE(atLogin) << "never reached the login; its output: "
                             << program.readAllStandardError().toStdString();

        ASSERT_EQ(::kill(pid_t(pid), sig.number), 0);
        EXPECT_TRUE(program.waitForFinished(5000)) << "still running after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        InstanceLock after(home);
        EXPECT_EQ(after.tryLock(), InstanceLock::Result::Taken);
    }
}

// The program's own answer to the end, in this process: main window shown, a screen open over
// it and a question over the screen. The end may come as a signal, or as the client library's
// request to shut its engine down for one (what its own signal handler does, from its own
// thread). The library reports a real signal that way too, a moment after the signal itself,
// so the signal comes last: nothing else then listens for the end.
TEST(EndFromOutside, EveryWindowReturnsWithoutAQuestionAndTheConnectionsStayUsable)
{
    auto dbs = TestDatabases::local(QStringLiteral("end/"));
    ASSERT_FALSE(EndRequested());
    Session session;
    session.connections = &dbs->connections();
    session.OperatorName = MasterName;
    session.OperatorProfile = QStringLiteral("S");
    session.OperatorRights = 63;

    struct Case {
        const char *name;
        std::function<void()> endFromOutside;
    };
    bool refused = false;
    const Case cases[] = {
        {"engine shutdown for a signal", [&refused]() { refused = fb_shutdown(0, fb_shutrsn_signal) != 0; }},
        {"SIGTERM", []() { ::raise(SIGTERM); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow window(session);
        window.show();
        int ends = 0;
        QString answer;
        QPointer<QWidget> screen;
        QPointer<QWidget> question;
        QStringList askedAfterwards;
        bool ended = false;
        {
            QObject watch;
            WhenEndRequested(&watch, [&ends]() {
                ++ends;
                QCoreApplication::exit(0);
            });
            ModalWatch company("orlena::CompanyDialog", [&](QWidget *dlg) {
                screen = dlg;
                answer = ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Gravar as alterações?"),
                                        QStringLiteral("2"), QString(), dlg);
            });
            ModalWatch box("orlena::MessageBoxDialog", [&](QWidget *box) {
                question = box;
                ended = true;
                c.endFromOutside();
            });
            // Whatever becomes modal once the end was asked for is something the program asked.
            QTimer spy;
            QObject::connect(&spy, &QTimer::timeout, [&]() {
                QWidget *m = QApplication::activeModalWidget();
                if (ended && m && m != screen && m != question && !askedAfterwards.contains(LabelsText(m)))
                    askedAfterwards << LabelsText(m);
            });
            spy.start(5);
            QTimer::singleShot(0, &window, [&window]() { window.runCommand(*FindCommand(QStringLiteral("Cadastros"), QStringLiteral("Cadastro da empresa"))); });
            QTimer::singleShot(15000, qApp, []() { QCoreApplication::exit(99); }); // never hang
            EXPECT_EQ(qApp->exec(), 0);
        }
        EXPECT_TRUE(ended);
        EXPECT_GE(ends, 1);
        EXPECT_TRUE(EndRequested());
        EXPECT_TRUE(askedAfterwards.isEmpty()) << askedAfterwards.join(QStringLiteral(" / ")).toStdString();
        EXPECT_NE(answer, QStringLiteral("S")); // the question was not answered "yes"
        EXPECT_TRUE(screen.isNull() || !screen->isVisible());
        EXPECT_TRUE(question.isNull() || !question->isVisible());
        // Never closed, so no backup reminder.
        EXPECT_TRUE(window.isVisible());

        // The engine was not shut down under the program: its connections still work, close,
        // and open again, even when a second signal interrupted the wait just before closing.
        QTest::qWait(300);
        EXPECT_EQ(CountRows(dbs->main(), QStringLiteral("ZENTARO")), 1);
        interruptThisThreadsWait();
        dbs->connections().closeAll();
        EXPECT_FALSE(dbs->connections().open(StartOrder).has_value());
    }
    EXPECT_TRUE(refused);
}
