// The technician's tool on a workstation as the program finds it: the server named in the
// workstation folder, the password file kept to its owner, and nothing on the output but what the
// tool itself says.
#include "dbfixture.h"
#include "platform/workstation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

struct ToolRun {
    int code;
    QString out;
    QString err;
};

// orlena-admin as root runs it from a shell: no runtime folder of a session, the workstation
// folder `home`, and the database password only from the workstation's file.
ToolRun AdminAt(const QString &home, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("ORLENA_DB_PASSWORD"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("ZENTARO_HOME"), home);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(ORLENA_ADMIN_BIN), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(AdminOnAWorkstation, ReportsComeFromTheWorkstationsServerWithAPrivatePasswordFile)
{
    auto dbs = TestDatabases::onServer(QStringLiteral("admin-ws/"));
    ORLENA_REQUIRE_SERVER(dbs);
    InsertRow(dbs->main(), QStringLiteral("PRODUTOS"),
              {{"ID", AllocateId(dbs->connections(), QStringLiteral("PRODUTOS"))}, {"CODIGO", QStringLiteral("000001")},
               {"NOME", QStringLiteral("ESCOVA DE CABELO")}, {"VALOR", 12.5}});
    // A workstation folder with no database files of its own: only the server's settings.
    QTemporaryDir home;
    ASSERT_TRUE(LineFile::write(home.filePath(QStringLiteral("SetupRede.Ini")), {dbs->target().serverAddress}));
    ASSERT_TRUE(LineFile::write(home.filePath(QStringLiteral("BaseDados.ini")),
                                {dbs->target().serverFolder, dbs->target().credentials.user}));
    const QString passwordFile = home.filePath(QStringLiteral("SenhaBanco.ini"));
    ASSERT_TRUE(LineFile::write(passwordFile, {dbs->target().credentials.password}));

    // Readable by others: refused, saying how to mend it.
    QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther);
    const ToolRun refused = AdminAt(home.path(), {QStringLiteral("report"), QStringLiteral("barcode-labels"), QStringLiteral("--csv"),
                                              QStringLiteral("p.csv")});
    EXPECT_EQ(refused.code, 3) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("chmod 600 ") + passwordFile)) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("p.csv"))));

    QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ToolRun ok = AdminAt(home.path(), {QStringLiteral("report"), QStringLiteral("barcode-labels"), QStringLiteral("--csv"),
                                         QStringLiteral("p.csv")});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    // Nothing but the tool's own words: no warning of Qt about a missing runtime folder.
    EXPECT_EQ(ok.err, QString());
    EXPECT_EQ(ok.out, QString());
    QFile csv(home.filePath(QStringLiteral("p.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("ESCOVA DE CABELO")));

    // --folder still means the local files of that folder, whatever the workstation says.
    const ToolRun local = AdminAt(home.path(), {QStringLiteral("report"), QStringLiteral("barcode-labels"), QStringLiteral("--folder"),
                                            home.path(), QStringLiteral("--csv"), QStringLiteral("q.csv")});
    EXPECT_EQ(local.code, 3);
    EXPECT_TRUE(local.err.contains(QStringLiteral("não encontrados"))) << local.err.toStdString();
}
