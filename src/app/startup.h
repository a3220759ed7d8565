#pragma once
// Starting up: the workstation folder and the one copy per workstation, choosing where the
// databases are, opening them in order, and the structure upgrade that must succeed before
// anyone logs in.
#include "platform/connections.h"
#include "platform/instancelock.h"
#include "platform/serveraddress.h"

#include <QString>
#include <functional>

class QWidget;

namespace orlena {

enum class WorkstationCheck { Ready, AnotherCopyRuns, Unusable };

// Makes sure the workstation folder is there and takes the single-instance lock in it (a lock
// made without a folder of its own). On Unusable, *problem names the folder and gives the
// system's reason, for the operator.
WorkstationCheck TakeWorkstation(InstanceLock &lock, QString *problem);

enum class StartOutcome { Ready, EndProgram };

struct StartHooks {
    // Shows the connection error screen; true when the operator chose the local files.
    std::function<bool(const QString &serverAddress)> askUseLocalFiles;
    // Shows a message to the operator.
    std::function<void(const QString &text)> notify;
    // Shows a database error (the server's text).
    std::function<void(const QString &text)> showError;
};

// Opens the connections for the target and runs the structure upgrade; on the way reports
// through the hooks exactly what went wrong.
StartOutcome ConnectAtStart(Connections &connections, const ConnectionTarget &target, const StartHooks &hooks);

} // namespace orlena
