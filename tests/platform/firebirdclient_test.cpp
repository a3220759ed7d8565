// Readying the Firebird client: the embedded engine's private lock folder.
#include "platform/firebirdclient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orlena;

TEST(LockFolder, OnlyAFolderOfThisUserIsUsed)
{
    // make builds whatever stands at the path beforehand. usable says PrepareLockFolder must
    // answer an empty problem. said is part of the message otherwise.
    struct Case {
        const char *name;
        void (*make)(const QString &path); // what stands at the path beforehand
        bool usable;
        const char *said; // part of the message when it is not usable
    };
    // Captureless lambdas convert to the plain function pointer in Case.
    const Case cases[] = {
        {"missing", [](const QString &) {}, true, nullptr},
        {"own folder", [](const QString &p) { QDir().mkpath(p); }, true, nullptr},
        {"a file",
         [](const QString &p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
         },
         false, "não é uma pasta"},
        {"a link to a folder",
         [](const QString &p) {
             QDir().mkpath(p + QStringLiteral("-real"));
             // On Unix this makes a symbolic link. It must be refused even though it leads to a
             // real folder.
             QFile::link(p + QStringLiteral("-real"), p);
         },
         false, "não é uma pasta"},
        // Only root can give a folder away; an ordinary user skips this one.
        {"someone else's folder",
         [](const QString &p) {
             QDir().mkpath(p);
             // Hands the folder to uid 4242, which the refusal must name. The result is ignored
             // because only root reaches this case.
             [[maybe_unused]] const int r = ::chown(QFile::encodeName(p).constData(), 4242, 4242);
         },
         false, "pertence a outro usuário (4242)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "someone else's folder" && ::geteuid() != 0)
            continue;
        // A fresh temporary folder for each case, so no case sees another's leftovers.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("firebird-lock"));
        c.make(folder);
        const QString problem = PrepareLockFolder(folder);
        if (c.usable) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            struct stat st {};
            // lstat rather than stat, so a link left at the path would fail S_ISDIR instead of
            // being followed.
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, ::geteuid());
        } else {
            EXPECT_TRUE(problem.contains(folder)) << problem.toStdString();
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.said))) << problem.toStdString();
        }
    }
    // A folder the program makes is its user's alone.
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("novo"));
    ASSERT_TRUE(PrepareLockFolder(made).isEmpty());
    // A folder that PrepareLockFolder creates must carry no read or write bit for group or others.
    EXPECT_EQ(QFile::permissions(made) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}
