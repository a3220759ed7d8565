#pragma once
// Driving screens from a test the way the receptionist does: modal windows are answered as they
// open, and typing goes key by key into a field.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace orlena::test {

// While it lives, hands every modal window whose class inherits `className` (any modal window
// when it is empty) to `action` as soon as it is the active modal one. A window the action
// leaves open is rejected and counted, so that a failing test ends instead of hanging.
class ModalWatch {
public:
    ModalWatch(const char *className, std::function<void(QWidget *)> action);
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

    int seen() const { return m_seen; }
    bool leftOpen() const { return m_leftOpen; }

private:
    QTimer m_timer;
    bool m_busy = false;
    int m_seen = 0;
    bool m_leftOpen = false;
};

// Answers the system's message boxes while it lives and records them: questions with the next
// of `answers` ("S" or "N"; "S" when none is left), notices with their one button.
class MessageBoxes {
public:
    explicit MessageBoxes(QStringList answers = {});

    QStringList texts;     // every message, in order
    QList<bool> failure;   // whether each was a failure: a notice in the alert style
    QStringList answers;   // answers still to give

    // The failures shown, and every other message (notices and questions).
    QStringList failures() const;
    QStringList notices() const;
    void clear();

private:
    ModalWatch m_watch;
};

// Types into a field as a person does: focus on it, the typing replaces what it held, one key
// press per character (accented letters included).
void TypeInto(QWidget *field, const QString &text);

// The text of every QLabel on the widget, joined by new lines.
QString LabelsText(QWidget *widget);

} // namespace orlena::test
