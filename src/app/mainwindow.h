#pragma once
// The main window: the ribbon menu, the central picture and the status bar.
#include "ui/failure.h"
#include "data/session.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QLabel;

namespace orlena {

class Ribbon;
struct CommandDef;

// The process-wide key watch: F2 starts the calculator and F3 opens the month calendar,
// whatever has the focus. It also follows the keyboard state the status bar shows.
class KeyWatch : public QObject {
    Q_OBJECT
public:
    explicit KeyWatch(QObject *parent = nullptr);
    // Screens that put their own key handling in place suspend it while they are open.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    QString keyboardState() const;

Q_SIGNALS:
    void keyboardStateChanged(const QString &state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_suspended = false;
    bool m_caps = false;
    bool m_num = false;
    bool m_scroll = false;
    bool m_insert = true;
    const QEvent *m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Session &session, QWidget *parent = nullptr);

    // The creation steps that end in the login. False when nobody logged in and the
    // program must end.
    bool startSession();
    // Runs a menu command: its gate, then its screen. Any failure inside the screen is shown to
    // the operator and the main window goes on.
    void runCommand(const CommandDef &command);
    // Whether this installation has the screen a command opens.
    bool hasScreen(const CommandDef &command) const;

    Ribbon *ribbon() const { return m_ribbon; }
    QLabel *centralPicture() const { return m_picture; }
    QString statusText() const;
    KeyWatch *keyWatch() const { return m_keys; }
    // True once the program should end without the backup reminder (network set-up saved).
    bool endsWithoutReminder() const { return m_skipReminder; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildRibbon();
    void bindActions();
    // The command `name` opens screen S modally over the main window.
    // Makes the screen and runs it; a screen whose data could not be read while it was made
    // (the failure has been shown) does not open as if it were empty.
    template <class S> void runScreen()
    {
        const FailureWatch watch;
        S screen(m_session, this);
        if (!watch.databaseFailed())
            screen.exec();
    }
    template <class S> void addScreen(const QString &name)
    {
        m_actions.insert(name, [this] { runScreen<S>(); });
    }
    void setPicture(const QPixmap &picture);
    void changePicture();
    void openCounter();
    void updateStatus();

    Session &m_session;
    Ribbon *m_ribbon = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_keyboardPanel = nullptr;
    QLabel *m_sessionPanel = nullptr;
    KeyWatch *m_keys = nullptr;
    QPixmap m_pixmap;
    QHash<QString, std::function<void()>> m_actions;
    bool m_shownOnce = false;
    bool m_skipReminder = false;
    bool m_reminded = false;
};

} // namespace orlena
