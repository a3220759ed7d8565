#include "platform/firebirdclient.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <atomic>
#include <cerrno>
#include <ibase.h>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orlena {

namespace {

std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

#ifdef Q_OS_UNIX
// The self-pipe: a signal handler may only write to a descriptor; the event loop reads the other
// end. Both ends are non-blocking so that a handler never waits.
int endPipe[2] = {-1, -1};
#endif

// Runs inside a signal handler or on the client library's own thread: only async-signal-safe
// calls here.
void noteEnd()
{
    endRequested.store(true);
#ifdef Q_OS_UNIX
    if (endPipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
        errno = saved;
    }
#endif
}

int onClientShutdown(const int reason, const int, void *)
{
    if (reason != fb_shutrsn_signal)
        return 0;
    // The program closes its own connections on the way out; an engine shut down under it would
    // leave every screen working on dead connections until then.
    noteEnd();
    return 1; // anything but 0 refuses
}

#ifdef Q_OS_UNIX
void onEndSignal(int)
{
    noteEnd();
}

QString ownerName(uid_t uid)
{
    struct passwd pw {};
    struct passwd *found = nullptr;
    char buf[1024];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString installEndHandling()
{
    if (::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return QStringLiteral("Não foi possível preparar o fim ordenado do programa: %1").arg(qt_error_string(errno));
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // An "ignore" inherited from the shell is not kept: the client library takes SIGINT and SIGTERM
    // at its first attach whatever was there, so the three signals are treated alike.
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    return {};
}

QString lockFolderForThisUser()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/firebird");
    return QStringLiteral("/tmp/firebird-%1").arg(::geteuid());
}
#endif

QString startClient()
{
#ifdef Q_OS_UNIX
    // The engine keeps its lock files in /tmp/firebird, which only the firebird user may write;
    // an ordinary desktop user gets a private folder instead. Root may use the engine's own.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && ::geteuid() != 0) {
        const QString folder = lockFolderForThisUser();
        const QString problem = PrepareLockFolder(folder);
        if (!problem.isEmpty())
            return problem;
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    }
    if (const QString problem = installEndHandling(); !problem.isEmpty())
        return problem;
#endif
    ISC_STATUS_ARRAY status{};
    if (fb_shutdown_callback(status, onClientShutdown, fb_shut_confirmation, nullptr))
        return QStringLiteral("A biblioteca do Firebird recusou o aviso de encerramento (código %1).").arg(status[1]);
    return {};
}

} // namespace

QString StartFirebirdClient()
{
    static const QString answer = startClient();
    return answer;
}

QString PrepareLockFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("Não foi possível criar a pasta %1, onde o Firebird guarda seus arquivos de trava:\r\n%2")
            .arg(folder, qt_error_string(errno));
    // Lock files shared through a folder someone else controls could be replaced under the engine.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("Não foi possível ver a pasta %1, onde o Firebird guarda seus arquivos de trava:\r\n%2")
            .arg(folder, qt_error_string(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("O Firebird guarda seus arquivos de trava em %1, mas o que existe ali não é uma pasta.\r\n"
                              "Apague %1 e abra o programa de novo.")
            .arg(folder);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("A pasta %1, onde o Firebird guarda seus arquivos de trava, pertence a outro usuário (%2).\r\n"
                              "Peça ao administrador do computador que apague essa pasta e abra o programa de novo.")
            .arg(folder, ownerName(st.st_uid));
#else
    Q_UNUSED(folder);
#endif
    return {};
}

bool EndRequested()
{
    return endRequested.load();
}

void ClearStaleInterruption()
{
    errno = 0;
}

void WhenEndRequested(QObject *context, std::function<void()> action)
{
#ifdef Q_OS_UNIX
    if (endPipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [action]() {
        char buf[64];
        while (::read(endPipe[0], buf, sizeof buf) > 0) {
        }
        // The signal interrupted this thread's wait, and action() is likely to close connections.
        ClearStaleInterruption();
        action();
    });
#else
    Q_UNUSED(context);
    Q_UNUSED(action);
#endif
}

} // namespace orlena
