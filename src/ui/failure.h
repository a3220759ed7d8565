#pragma once
// The one way a screen shows a failure it could not prevent: the server's own text (or the
// library's) in the system's message box, so the operator reads what went wrong in the same box
// as every other message.
#include <QString>
#include <exception>

class QWidget;

namespace orlena {

// The text the operator reads for a failure: the server's text; for a lost connection, first a
// plain statement that the server cannot be reached.
QString FailureText(const std::exception &error);

// Shows the failure in the alert style of ShowMessageBox.
void ShowFailure(const std::exception &error, QWidget *parent);
// The same for a failure that arrives as text (a file that cannot be written, say).
void ShowFailure(const QString &text, QWidget *parent);

// Whether a database failure was shown while it lived: a screen whose data could not be read
// while it was being made is not opened as if it were empty (the failure has been told).
class FailureWatch {
public:
    FailureWatch();
    bool databaseFailed() const;

private:
    int m_start;
};

} // namespace orlena
