#pragma once
// Runs the orlena-admin of this build as a user would, for the tests of its commands. The test
// program names the binary with the compile definition ORLENA_ADMIN_BIN.
#include "platform/connections.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace orlena::test {

struct AdminRun {
    int code;
    QString out;
    QString err;
};

// `input` goes to its standard input (closed afterwards, so nothing waits on it); `home`, when
// given, is the workstation folder (ZENTARO_HOME) the command sees.
inline AdminRun RunAdmin(const QStringList &args, const QByteArray &input = {}, const QString &home = {})
{
    QProcess p;
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZENTARO_HOME"), home);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ORLENA_ADMIN_BIN), args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A folder with the five databases of a new installation, made by `orlena-admin init` as a
// technician makes them. open() gives this process's connections to fill them; close() them
// before orlena-admin works on them, for an embedded file is opened by one process at a time.
class AdminInstallation {
public:
    AdminInstallation()
    {
        const AdminRun r = RunAdmin({QStringLiteral("init"), QStringLiteral("--folder"), m_dir.path(),
                                     QStringLiteral("--password"), QStringLiteral("X")});
        m_made = r.code == 0;
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    ~AdminInstallation() { close(); }
    AdminInstallation(const AdminInstallation &) = delete;
    AdminInstallation &operator=(const AdminInstallation &) = delete;

    bool made() const { return m_made; }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    Connections &open()
    {
        if (!m_connections) {
            m_connections = std::make_unique<Connections>(QStringLiteral("admin-installation/%1/").arg(++s_opened));
            ConnectionTarget t;
            t.localFolder = m_dir.path();
            t.credentials = DatabaseSettings::load().credentials;
            m_connections->setTarget(t);
            if (auto failure = m_connections->open(StartOrder))
                ADD_FAILURE() << failure->error.toStdString();
        }
        return *m_connections;
    }
    void close()
    {
        if (m_connections)
            m_connections->closeAll();
        m_connections.reset();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Connections> m_connections;
    bool m_made = false;
    static inline int s_opened = 0;
};

} // namespace orlena::test
