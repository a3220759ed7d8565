#include "ui/registryscreen.h"

#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QLineEdit>
#include <QPushButton>

namespace orlena {

RegistryScreen::RegistryScreen(Session &session, const Options &options, QWidget *parent)
    : QDialog(parent), m_session(session), m_options(options)
{
    setWindowTitle(options.caption);
    setModal(true);
    m_frame = std::make_unique<ScreenFrame>(this, options.header);
    m_navigation = new NavigationButtons(this);
    m_frame->addToolWidget(m_navigation);
    connect(m_navigation, &NavigationButtons::moved, this, [this](Move m) { move(m); });
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("codigo"));
    m_code->setMaxLength(9);
    m_code->setFixedWidth(WidthForChars(m_code, 8));
    WhenLeft(m_code, [this] { leaveCode(); });
}

void RegistryScreen::addToolButtons(std::initializer_list<const char *> captions)
{
    for (const char *caption : captions)
        keepButton(m_frame->addToolButton(QString::fromUtf8(caption)));
}

QPushButton *RegistryScreen::keepButton(QPushButton *button, const QString &caption)
{
    m_buttons.insert(caption.isEmpty() ? button->text() : caption, button);
    return button;
}

void RegistryScreen::reject()
{
    if (storeChanges())
        QDialog::reject();
}

QString RegistryScreen::codeText(const QVariant &code) const
{
    return CodeText6(code);
}

bool RegistryScreen::showCode(const QVariant &code)
{
    const std::optional<ColumnValues> row = LoadByCode(main(), m_options.table, code, m_fields.columns());
    if (!row)
        return false;
    m_current = code;
    m_fields.fill(*row);
    m_code->setText(codeText(code));
    recordShown(code);
    return true;
}

void RegistryScreen::showNothing()
{
    m_current = QVariant();
    m_fields.clear();
    // The code of a record that is gone must not stay in the field: leaving the field would then
    // offer to create that record again.
    m_code->clear();
    recordShown(QVariant());
}

bool RegistryScreen::storeChanges()
{
    if (!m_current.isValid())
        return true;
    ColumnValues edited = m_fields.read();
    ColumnValues loaded = m_fields.loaded();
    if (ChangedColumns(loaded, edited).isEmpty())
        return true;
    if (!readyToStore())
        return false;
    edited << alsoStore();
    try {
        SaveChangesByCode(main(), m_options.table, m_current, loaded, edited);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        // A record another desk deleted is no longer on screen: otherwise every later move or
        // leaving would try the same store again, and the operator could never get away.
        try {
            if (!CodeExists(main(), m_options.table, m_current))
                showNothing();
        } catch (const std::exception &) {
            // The store's failure has been shown; this one has the same cause.
        }
        return false;
    }
    showCode(m_current); // what is stored now is what the fields compare with
    return true;
}

void RegistryScreen::move(Move move)
{
    if (!storeChanges())
        return;
    try {
        const std::optional<QVariant> to = MoveCode(main(), m_options.table, move, m_current);
        if (to)
            showCode(*to);
        else if (!m_current.isValid())
            showNothing();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void RegistryScreen::offerNextCode()
{
    if (!storeChanges())
        return;
    try {
        m_code->setText(codeText(NextFreeCode(main(), m_options.table)));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    m_code->setFocus();
    m_code->selectAll();
}

void RegistryScreen::deleteCurrent()
{
    if (!m_current.isValid())
        return;
    if (ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"),
                       QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    try {
        const QVariant gone = m_current;
        DeleteByCode(main(), m_options.table, gone);
        std::optional<QVariant> next = MoveCode(main(), m_options.table, Move::Next, gone);
        if (!next)
            next = MoveCode(main(), m_options.table, Move::Previous, gone);
        if (next)
            showCode(*next);
        else
            showNothing();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void RegistryScreen::codeIsNotANumber()
{
    m_code->setText(QStringLiteral("0"));
    m_code->setFocus();
}

void RegistryScreen::leaveCode()
{
    if (m_code->text().trimmed().isEmpty() && !m_current.isValid())
        return; // nothing shown, nothing asked for
    const std::optional<int> number = CodeNumber(m_code->text());
    if (!number || *number <= 0) {
        codeIsNotANumber();
        return;
    }
    if (m_current.isValid() && m_current.toInt() == *number) {
        if (m_firstField)
            m_firstField->setFocus();
        return;
    }
    if (!storeChanges())
        return;
    try {
        const CodeOutcome outcome =
            FindOrOffer(this, m_code, *number,
                        {m_options.notFoundQuestion, [this](const QVariant &code) { return showCode(code); },
                         [this](const QVariant &code) {
                             CreateWithCode(*m_session.connections, m_options.table, code, newRow());
                         }});
        if ((outcome == CodeOutcome::Shown || outcome == CodeOutcome::Created) && m_firstField)
            m_firstField->setFocus();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

} // namespace orlena
