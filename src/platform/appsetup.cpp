#include "platform/appsetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orlena {

namespace {
#ifdef Q_OS_UNIX
// A folder only this user may enter: ours, a real folder (no link), nobody else's bits.
bool privateFolder(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}
#endif
} // namespace

void PrepareProcessEnvironment()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // One folder per user in the temporary folder, made once and reused; one that someone else
    // made under that name is never used.
    QByteArray tmp = qgetenv("TMPDIR");
    if (tmp.isEmpty())
        tmp = "/tmp";
    const QByteArray path = tmp + "/orlena-runtime-" + QByteArray::number(uint(::geteuid()));
    if ((::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && privateFolder(path)) {
        qputenv("XDG_RUNTIME_DIR", path);
        return;
    }
    QByteArray unique = tmp + "/orlena-runtime-XXXXXX";
    if (::mkdtemp(unique.data()))
        qputenv("XDG_RUNTIME_DIR", unique);
#endif
}

bool InstallQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace orlena
