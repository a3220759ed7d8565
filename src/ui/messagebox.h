#pragma once
// The one message box every screen uses for notices and yes/no questions.
#include <QColor>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QFrame;
class QKeyEvent;

namespace orlena {

// Shows a modal notice (kind "1": one button "Ok") or question (any other kind: "Sim" on the
// right, "Não" on the left). Style "1" or "ALERTA" (any case) gives the maroon header, anything
// else the dark teal one. Returns "S" for the right button, "N" for the left one, and the
// message text itself when the box is closed another way (Escape), which callers treat as "N".
// Typed characters never answer: Enter presses the focused button.
QString ShowMessageBox(const QString &title, const QString &text, const QString &kind = QStringLiteral("1"),
                       const QString &style = QString(), QWidget *parent = nullptr);

// A notice the operator acknowledges: "ATENÇÃO" in the alert style, one button.
void ShowNotice(const QString &text, QWidget *parent);

class MessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int LineHeight = 21;
    static constexpr int ExtraHeight = 146;
    // Fixed width keeps every box in the program looking the same; only the height follows the text.
    static constexpr int Width = 420;
    static constexpr int MessageWidth = 388;

    MessageBoxDialog(const QString &title, const QString &text, const QString &kind, const QString &style,
                     QWidget *parent = nullptr);

    QString answer() const { return m_answer; }
    bool isAlert() const { return m_alert; }
    int messageAreaHeight() const;
    QPushButton *rightButton() const { return m_right; }
    QPushButton *leftButton() const { return m_left; }
    QLabel *headerLabel() const { return m_header; }
    QLabel *messageLabel() const { return m_message; }

    // Number of lines the message occupies in a MessageWidth-wide area drawn with `font`:
    // one per line break, plus the extra lines word wrapping produces.
    static int wrappedLineCount(const QString &text, const QFont &font);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_answer;
    bool m_alert = false;
    bool m_question = false;
    QLabel *m_header = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_right = nullptr;
    QPushButton *m_left = nullptr;
    QColor m_headerColour;
    int m_areaHeight = LineHeight;

    void centreOverAnchor();
    static bool isTyping(const QKeyEvent *event);
};

} // namespace orlena
