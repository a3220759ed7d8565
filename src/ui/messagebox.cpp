#include "ui/messagebox.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Vertical budget of everything that is not the message, top to bottom. The parts must add up to
// ExtraHeight so the window is always exactly that much taller than the message area.
constexpr int BorderWidth = 1;
constexpr int HeaderHeight = 38;
constexpr int GapAboveMessage = 22;
constexpr int GapAboveButtons = 24;
constexpr int ButtonHeight = 30;
constexpr int BottomMargin = 30;
static_assert(2 * BorderWidth + HeaderHeight + GapAboveMessage + GapAboveButtons + ButtonHeight + BottomMargin
                  == MessageBoxDialog::ExtraHeight,
              "the fixed parts of the box must add up to ExtraHeight");
static_assert(MessageBoxDialog::MessageWidth < MessageBoxDialog::Width - 2 * BorderWidth,
              "the message needs a margin on both sides");

constexpr int ButtonWidth = 96;
constexpr int ButtonSpacing = 24;

const QColor NormalHeader(0, 64, 64); // dark teal
const QColor AlertHeader(128, 0, 0);  // maroon

// Messages come from all over the program (and from the old database texts) with CR LF as the
// line break; a bare LF or CR is accepted as well so nobody has to care which one they used.
QString normaliseLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

bool isAlertStyle(const QString &style)
{
    const QString s = style.trimmed().toUpper();
    return s == QLatin1String("1") || s == QLatin1String("ALERTA");
}

} // namespace

int MessageBoxDialog::wrappedLineCount(const QString &text, const QFont &font)
{
    // Same wrapping rule QLabel applies to plain word-wrapped text (QTextOption::WordWrap), so the
    // count matches what is actually drawn.
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);

    int lines = 0;
    const QStringList paragraphs = normaliseLineBreaks(text).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int paragraphLines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(MessageWidth);
            ++paragraphLines;
        }
        layout.endLayout();
        // An empty paragraph still takes a line on screen (e.g. a blank line between two texts).
        lines += qMax(1, paragraphLines);
    }
    return lines;
}

MessageBoxDialog::MessageBoxDialog(const QString &title, const QString &text, const QString &kind,
                                   const QString &style, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_answer(text) // what the caller gets back if the box is closed without a button
    , m_alert(isAlertStyle(style))
    , m_question(kind.trimmed() != QLatin1String("1"))
    , m_headerColour(m_alert ? AlertHeader : NormalHeader)
{
    setModal(true);
    setWindowTitle(title.trimmed());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    layout->setSpacing(0);

    m_header = new QLabel(title.trimmed().toUpper(), this);
    m_header->setTextFormat(Qt::PlainText);
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setFixedHeight(HeaderHeight);
    m_header->setAutoFillBackground(true);
    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::Window, m_headerColour);
    headerPalette.setColor(QPalette::WindowText, Qt::white);
    m_header->setPalette(headerPalette);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    layout->addWidget(m_header);

    layout->addSpacing(GapAboveMessage);

    m_message = new QLabel(normaliseLineBreaks(text), this);
    m_message->setTextFormat(Qt::PlainText); // messages may contain '<' and must never be read as HTML
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // Measure with the font the label will really use, including any application style sheet.
    m_message->ensurePolished();
    m_areaHeight = wrappedLineCount(text, m_message->font()) * LineHeight;
    m_message->setFixedSize(MessageWidth, m_areaHeight);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);

    layout->addSpacing(GapAboveButtons);

    m_left = new QPushButton(QStringLiteral("Não"), this);
    m_right = new QPushButton(m_question ? QStringLiteral("Sim") : QStringLiteral("Ok"), this);
    for (QPushButton *button : {m_left, m_right}) {
        button->setFixedSize(ButtonWidth, ButtonHeight);
        button->setFocusPolicy(Qt::StrongFocus);
        // Each button answers Enter while it has the focus, so Enter always means "the one I see
        // highlighted" rather than a fixed default.
        button->setAutoDefault(true);
        button->installEventFilter(this);
    }
    m_left->setVisible(m_question);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ButtonSpacing);
    buttons->addStretch();
    buttons->addWidget(m_left);
    buttons->addWidget(m_right);
    buttons->addStretch();
    layout->addLayout(buttons);

    layout->addSpacing(BottomMargin);

    connect(m_right, &QPushButton::clicked, this, [this] {
        m_answer = QStringLiteral("S");
        accept();
    });
    connect(m_left, &QPushButton::clicked, this, [this] {
        m_answer = QStringLiteral("N");
        accept();
    });

    setFixedSize(Width, m_areaHeight + ExtraHeight);
    m_right->setFocus();
    centreOverAnchor();
}

int MessageBoxDialog::messageAreaHeight() const
{
    return m_areaHeight;
}

void MessageBoxDialog::centreOverAnchor()
{
    QWidget *anchor = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (anchor == this)
        anchor = nullptr;

    QScreen *screen = anchor ? anchor->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();

    QRect area;
    if (anchor && anchor->isVisible())
        area = anchor->frameGeometry();
    else if (screen)
        area = screen->availableGeometry();
    else
        return;

    QRect box(QPoint(0, 0), size());
    box.moveCenter(area.center());

    // A parent hanging off the edge of the screen must not drag the box out of sight.
    if (screen) {
        const QRect visible = screen->availableGeometry();
        if (box.right() > visible.right())
            box.moveRight(visible.right());
        if (box.bottom() > visible.bottom())
            box.moveBottom(visible.bottom());
        if (box.left() < visible.left())
            box.moveLeft(visible.left());
        if (box.top() < visible.top())
            box.moveTop(visible.top());
    }
    move(box.topLeft());
}

void MessageBoxDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Whatever QDialog picked while showing, the box opens with the right-hand button focused.
    m_right->setFocus(Qt::OtherFocusReason);
}

bool MessageBoxDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A button would take a typed space as a press: swallowed like every other typed character.
    if ((watched == m_left || watched == m_right) && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && isTyping(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool MessageBoxDialog::isTyping(const QKeyEvent *event)
{
    // Letters, digits, blanks and signs are what someone typing ahead into the field behind the
    // box sends; Enter, Escape, Tab and the arrows are not text.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

void MessageBoxDialog::keyPressEvent(QKeyEvent *event)
{
    // The buttons carry no mnemonic, so no typed character answers: a receptionist typing a name
    // when the box comes up must not answer it with the name's first letter. Enter presses the
    // focused button, Escape closes the box (the answer then stays the message text).
    if (isTyping(event))
        return;
    QDialog::keyPressEvent(event);
}

void MessageBoxDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without an OS frame the box would melt into a white screen behind it; a thin outline in the
    // header colour keeps it apart.
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_headerColour);
    const QRect r = rect();
    painter.drawRect(QRect(r.left(), r.top(), r.width(), BorderWidth));
    painter.drawRect(QRect(r.left(), r.bottom() - BorderWidth + 1, r.width(), BorderWidth));
    painter.drawRect(QRect(r.left(), r.top(), BorderWidth, r.height()));
    painter.drawRect(QRect(r.right() - BorderWidth + 1, r.top(), BorderWidth, r.height()));
}

QString ShowMessageBox(const QString &title, const QString &text, const QString &kind, const QString &style,
                       QWidget *parent)
{
    // Without an explicit parent the box belongs to whatever window the user is looking at, so it
    // stays above it and is centred over it.
    if (!parent)
        parent = QApplication::activeWindow();
    MessageBoxDialog box(title, text, kind, style, parent);
    box.exec();
    return box.answer();
}

void ShowNotice(const QString &text, QWidget *parent)
{
    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), parent);
}

} // namespace orlena
