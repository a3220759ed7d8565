#pragma once
// What every command of orlena-admin shares: the output streams, the exit codes, and the choice
// of databases (--folder, or --server with --server-folder).
#include "platform/connections.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace orlena::admin {

enum ExitCode { Ok = 0, Usage = 1, AlreadyThere = 2, Failed = 3, Interrupted = 4, NotWorkable = 5 };

QTextStream &out();
QTextStream &err();

// The options that say where the databases are, added to a command's parser.
class TargetOptions {
public:
    explicit TargetOptions(QCommandLineParser &parser);
    // The help lines describing them (with the defaults of this workstation).
    static QString help(const QString &verb);
    // The target the options name; std::nullopt (after saying why on err()) when they conflict.
    std::optional<ConnectionTarget> target() const;

private:
    QCommandLineParser &m_parser;
    QCommandLineOption m_folder;
    QCommandLineOption m_server;
    QCommandLineOption m_serverFolder;
};

// Parses a command's arguments: help shown (Ok), a wrong option (Usage), or std::nullopt to go on.
std::optional<int> ParseCommand(QCommandLineParser &parser, const QStringList &args, const QString &help);

// The five databases of the target, opened; a failure is said on err() and gives std::nullopt.
// Databases missing altogether are named.
bool OpenTarget(Connections &connections, const ConnectionTarget &target);

int RunInit(const QStringList &args);
int RunCheck(const QStringList &args);
int RunConvert(const QStringList &args);

} // namespace orlena::admin
