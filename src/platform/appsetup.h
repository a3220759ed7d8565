#pragma once
// What every program of the system (the program and orlena-admin) does around the making of its
// Qt application object.
class QCoreApplication;

namespace orlena {

// Before the application object exists: where the user has no runtime folder of the session
// (XDG_RUNTIME_DIR unset, as for root or a service), a private one (owner only) is named, so that
// Qt does not warn about it on every run and a tool's output is only its own.
void PrepareProcessEnvironment();

// After it exists: Qt's own texts (print, page set-up and file dialogs, their buttons) in
// Brazilian Portuguese, from Qt's installed translations. False when they are not installed;
// the dialogs then stay in English.
bool InstallQtTranslations(QCoreApplication &app);

} // namespace orlena
