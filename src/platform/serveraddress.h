#pragma once
// Which server this workstation works with.
#include "platform/connections.h"

#include <QString>

namespace orlena {

// Stand-in for the maker's client-service library (function kvz): this build has no address
// built in and answers "nil" for selector 6, the server address, and an empty text otherwise.
QString kvz(int selector);

// The server address by the rules of the connection module, from the maker library's answer
// and the address configured in SetupRede.Ini (its first line, trimmed; empty when the file or
// the line is missing or blank):
//  - an answer "nil" or shorter than 6 characters counts as none;
//  - a configured address replaces it; when the library had no address the file is consulted
//    only if consultFileWithoutMakerAddress (this build's stand-in never has one, so the file is
//    what configures the workstation);
//  - a result shorter than 8 characters, or not starting with a digit (a host name), is none.
// Returns the trimmed address, or an empty text for local files.
QString ChooseServerAddress(const QString &makerAnswer, const QString &configuredAddress,
                            bool consultFileWithoutMakerAddress);

// ChooseServerAddress with kvz(6) and the workstation's SetupRede.Ini.
QString ChooseServerAddress();

// Where this workstation's databases are, as the program and every orlena-admin command take it
// unless told otherwise: the server address by the rules above, the local files in the
// workstation folder, and the database settings (BaseDados.ini, the password). Throws
// SettingsRefused as DatabaseSettings::load does.
ConnectionTarget WorkstationTarget();

// The workstation file that holds the server address chosen on the network set-up screen,
// its address (empty when none is configured) and writing it.
QString SetupRedePath();
QString SetupRedeAddress(const QString &path = SetupRedePath());
bool SaveSetupRedeAddress(const QString &address, QString *error);

} // namespace orlena
