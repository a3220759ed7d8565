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

void RegistryScreen::enableWithFields(QWidget *widget)
{
    m_withFields << widget;
    updateEnabled();
}

void RegistryScreen::updateEnabled()
{
    const bool enabled = m_current.isValid() || m_new.isValid();
    m_fields.setEnabled(enabled);
    for (QWidget *w : std::as_const(m_withFields))
        w->setEnabled(enabled);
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
    m_new = QVariant();
    m_offered = QVariant();
    m_fields.fill(*row);
    m_code->setText(codeText(code));
    updateEnabled();
    recordShown(code);
    return true;
}

void RegistryScreen::clearRecord()
{
    m_current = QVariant();
    m_new = QVariant();
    m_fields.clear();
    updateEnabled();
    recordShown(QVariant());
}

void RegistryScreen::showNothing()
{
    // The code of a record that is gone must not stay in the field: leaving the field would then
    // offer to create that record again.
    m_code->clear();
    clearRecord();
}

bool RegistryScreen::storeChanges(bool confirming)
{
    if (!m_current.isValid() && !m_new.isValid())
        return true;
    ColumnValues edited = m_fields.read();
    ColumnValues loaded = m_fields.loaded();
    if (ChangedColumns(loaded, edited).isEmpty() && !(m_new.isValid() && confirming))
        return true;
    if (!readyToStore())
        return false;
    if (m_new.isValid())
        return createNew(loaded, edited);
    for (;;) {
        try {
            SaveChangesByCode(main(), m_options.table, m_current, loaded, edited, alsoStore());
            break;
        } catch (const ChangedElsewhere &conflict) {
            SettleConflict(conflict, AskHowToSettle(this, conflict, [this](const QString &column) {
                               return FieldCaption(m_fields.field(column));
                           }),
                           loaded, edited);
            if (ChangedColumns(loaded, edited).isEmpty())
                break; // the other desk's values kept, and this desk changed nothing else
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
    }
    showCode(m_current); // what is stored now is what the fields compare with
    return true;
}

bool RegistryScreen::createNew(const ColumnValues &loaded, const ColumnValues &edited)
{
    // What a new record starts with, then what was typed into it, then who stored it.
    ColumnValues row = newRow();
    const auto put = [&row](const ColumnValues &values) {
        for (const ColumnValue &v : values) {
            row.removeIf([&](const ColumnValue &r) { return r.column.compare(v.column, Qt::CaseInsensitive) == 0; });
            row << v;
        }
    };
    put(ChangedColumns(loaded, edited));
    put(alsoStore());
    try {
        createRecord(m_new, row);
    } catch (const CodeTaken &taken) {
        // What was typed belongs to the new record still: it is created under the next free code
        // when it is stored again.
        TellCodeTaken(this, taken);
        m_new = taken.nextFree;
        m_code->setText(codeText(m_new));
        return false;
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return false;
    }
    showCode(m_new);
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
    int next = 0;
    try {
        next = NextFreeCode(main(), m_options.table);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    // No other record's values beside the new code: whatever is stored next goes to the record
    // whose code the field shows.
    clearRecord();
    m_code->setText(codeText(next));
    if (m_options.newInFirstField && m_firstField) {
        m_new = next;
        updateEnabled();
        m_firstField->setFocus();
        return;
    }
    m_offered = next;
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
        deleteRecord(gone);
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

void RegistryScreen::createRecord(const QVariant &code, const ColumnValues &columns)
{
    CreateWithCode(*m_session.connections, m_options.table, code, columns);
}

void RegistryScreen::deleteRecord(const QVariant &code)
{
    DeleteByCode(main(), m_options.table, code);
}

void RegistryScreen::codeIsNotANumber()
{
    m_code->setText(QStringLiteral("0"));
    m_code->setFocus();
}

void RegistryScreen::leaveCode()
{
    if (m_code->text().trimmed().isEmpty() && !m_current.isValid() && !m_new.isValid())
        return; // nothing shown, nothing asked for
    const std::optional<int> number = CodeNumber(m_code->text());
    if (!number || *number <= 0) {
        codeIsNotANumber();
        return;
    }
    const bool same = (m_current.isValid() && m_current.toInt() == *number) || (m_new.isValid() && m_new.toInt() == *number);
    if (same) {
        if (m_firstField)
            m_firstField->setFocus();
        return;
    }
    const QString typed = m_code->text();
    if (!storeChanges())
        return;
    // Another code than the record's: from here on the screen holds the record of that code or
    // none, never the previous one's values.
    clearRecord();
    m_code->setText(typed);
    const QVariant offered = m_offered;
    m_offered = QVariant();
    try {
        // The code "Novo" offered was meant for a new record: another desk that stored it since
        // is said, and the next free code offered, instead of that desk's record being shown as if
        // it were the new one.
        if (offered.isValid() && offered.toInt() == *number && CodeExists(main(), m_options.table, *number)) {
            const CodeTaken taken = CodeJustTaken(main(), m_options.table, *number);
            TellCodeTaken(this, taken);
            m_code->setText(codeText(taken.nextFree));
            m_offered = taken.nextFree;
            m_code->setFocus();
            m_code->selectAll();
            return;
        }
        const CodeOutcome outcome =
            FindOrOffer(this, m_code, *number,
                        {m_options.notFoundQuestion, [this](const QVariant &code) { return showCode(code); },
                         [this](const QVariant &code) { createRecord(code, newRow()); }});
        if ((outcome == CodeOutcome::Shown || outcome == CodeOutcome::Created) && m_firstField)
            m_firstField->setFocus();
        if (outcome == CodeOutcome::Taken)
            m_offered = CodeNumber(m_code->text()).value_or(0);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

} // namespace orlena
