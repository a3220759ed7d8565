#pragma once
// The Firebird client library in this process: the embedded engine's lock folder, and being
// told to end from outside (SIGTERM, SIGINT, SIGHUP).
//
// Measured with Firebird 3.0.11: the library installs its own SIGINT and SIGTERM handlers at the
// first attach (not when it is loaded), keeping a handler that was there before and calling it
// too. Its handler shuts the engine down, closing every attachment of the process, and the
// process goes on over dead connections. So our handler goes in first, and a shutdown callback
// refuses the engine shutdown a signal asks for: whichever of the two handlers runs, the process
// is told to end and ends in order, with its connections intact until it closes them.
#include <QString>
#include <functional>

class QObject;

namespace orlena {

// Readies the process for the Firebird client library. Runs in main() before any other Firebird
// call; later calls do nothing and give the first answer. Empty when all is well, else the text
// to show before the program ends.
QString StartFirebirdClient();

// Creates the embedded engine's private lock folder when it is missing. Empty when the folder is
// a folder of this user's, else the message naming the folder, what is wrong and what to do.
QString PrepareLockFolder(const QString &folder);

// True once SIGTERM, SIGINT or SIGHUP arrived, or the client library was asked to shut its engine
// down because of one. It stays true.
bool EndRequested();

// Firebird 3.0.11 retries its fstat() while errno says "interrupted", without looking at what
// fstat() returned: entered with an EINTR left over from a signal that interrupted an earlier
// wait of this thread, an attach or a detach spins for ever. Runs before such calls.
void ClearStaleInterruption();

// Calls action from the event loop of context's thread each time the process is told to end; a
// signal that came before this call counts too. Until an event loop runs, nothing is called.
void WhenEndRequested(QObject *context, std::function<void()> action);

} // namespace orlena
