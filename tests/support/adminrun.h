#pragma once
// Runs the orlena-admin of this build as a user would, for the tests of its commands. The test
// program names the binary with the compile definition ORLENA_ADMIN_BIN.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

} // namespace orlena::test
