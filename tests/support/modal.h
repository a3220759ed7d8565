#pragma once
// Driving modal windows from a test: the window is found once it is the active modal one,
// then the test's action runs on it; a window nobody handled is closed after a time limit so
// a failing test never hangs.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace orlena::test {

// Waits (from the event loop) for a modal widget whose class inherits `className`, or any
// modal widget when className is empty, then calls action(widget). Returns at once; the
// action runs later, while the caller is inside exec(). The returned watch can be stopped
// (deleteLater) when the test no longer wants it.
QPointer<QTimer> WhenModal(const char *className, std::function<void(QWidget *)> action, int timeoutMs = 5000);

// The text of every QLabel on the widget, joined by new lines.
QString LabelsText(QWidget *widget);

} // namespace orlena::test
