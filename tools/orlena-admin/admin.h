#pragma once
// What every command of orlena-admin shares: the output streams, the exit codes, and the choice
// of databases (--folder, or --server with --server-folder).
#include "platform/connections.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <variant>

namespace orlena::admin {

enum ExitCode { Ok = 0, Usage = 1, AlreadyThere = 2, Failed = 3, Interrupted = 4, NotWorkable = 5 };

QTextStream &out();
QTextStream &err();

// The help lines of the options that say where the databases are (--folder, --server,
// --server-folder), with the defaults of this workstation; `what` says what they choose.
QString TargetHelp(const QString &what);

// Parses the arguments of a command that works on databases: the options the command added to
// `parser` and those of TargetHelp. Gives the databases chosen, or the exit code when there is
// nothing more to do (help shown: Ok; a wrong or conflicting option, said on err(): Usage).
// Arguments that are not options are refused, unless `positional` is given to receive them.
std::variant<int, ConnectionTarget> ParseTargetCommand(QCommandLineParser &parser, const QStringList &args,
                                                       const QString &help, QStringList *positional = nullptr);

// The five databases of the target, opened; a failure is said on err() and gives std::nullopt.
// Databases missing altogether are named.
bool OpenTarget(Connections &connections, const ConnectionTarget &target);

int RunInit(const QStringList &args);
int RunCheck(const QStringList &args);
int RunConvert(const QStringList &args);
int RunReport(const QStringList &args);
int RunDemo(const QStringList &args);
int RunBackup(const QStringList &args);
int RunRestore(const QStringList &args);
int RunAudit(const QStringList &args);

} // namespace orlena::admin
