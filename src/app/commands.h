#pragma once
// The menu of the main window: nine tabs, their buttons in order, and the gate each command
// passes before its screen opens.
#include "data/session.h"

#include <QStringList>
#include <vector>

class QWidget;

namespace orlena {

enum class Gate {
    None,
    MasterUser,        // the operator must be a master user
    MasterGate,        // someone must pass the access gate as a master user
    RightGate,         // someone must pass the access gate with the right's bit
    RightUserThenGate, // the operator's own right, else as RightGate
};

struct CommandDef {
    const char *tab;
    const char *caption;
    Gate gate;
    int bit;           // the right, for the right gates
    const char *screen; // the screen it opens; two buttons of the same screen share it
    const char *group; // the drop-down button the command sits under, or nullptr
    const char *icon;  // theme icon name
};

QStringList RibbonTabs();
const std::vector<CommandDef> &MenuCommands();
// The command under a tab's button (or drop-down item) of that caption.
const CommandDef *FindCommand(const QString &tab, const QString &caption);

// Whether the command may run now. A refusal has already been shown to the operator
// ("Usuario não autorizado"); a cancelled gate refuses too.
bool PassGate(Session &session, const CommandDef &command, QWidget *parent);

} // namespace orlena
