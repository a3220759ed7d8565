#pragma once
// The screen every registry is built on: a code field, the record's fields bound to their
// columns, navigation in code order, and the operations the registries share (show a code,
// store what changed, offer the next free code, delete). A registry adds its own fields, buttons
// and rules; it never writes rows its own way.
#include "data/session.h"
#include "ui/form.h"
#include "ui/registry.h"

#include <QDialog>
#include <initializer_list>
#include <QHash>
#include <memory>

class QLineEdit;

class QPushButton;

namespace orlena {

class RegistryScreen : public QDialog {
    Q_OBJECT
public:
    struct Options {
        CodedTable table;
        QString caption;          // window caption
        QString header;           // heading strip
        QString notFoundQuestion; // asked when a typed code is not on file
        // "Novo" puts the cursor in the first field, the next code beside it, and the record is
        // created with what was typed when it is stored. Otherwise the cursor goes to the code
        // field, and leaving it asks notFoundQuestion.
        bool newInFirstField = false;
    };

    QLineEdit *codeField() const { return m_code; }
    // A button of the screen by its caption; null when there is none.
    QPushButton *button(const QString &caption) const { return m_buttons.value(caption); }
    NavigationButtons *navigation() const { return m_navigation; }
    BoundFields &fields() { return m_fields; }
    // The code of the record on screen; invalid when none is (also while a new one is typed).
    QVariant currentCode() const { return m_current; }
    // The code of the new record being typed after "Novo" (newInFirstField); invalid otherwise.
    QVariant newCode() const { return m_new; }

    // Shows the record with that code; false (and nothing shown) when it is not on file.
    bool showCode(const QVariant &code);
    // Stores the changes of the fields to the current record, or creates the new record with
    // them. When another desk changed a field this desk changes since the record was shown, the
    // operator chooses whose value stays. False (the failure shown) when the store failed or was
    // refused; true when stored or when nothing changed. `confirming`: the operator confirmed,
    // so a new record is created even with nothing typed.
    bool storeChanges(bool confirming = false);
    // Moves in code order, storing changes first.
    void move(Move move);
    // "Novo": stores what was typed, takes the record off the screen and puts the next free code
    // (six digits) in the code field; the cursor goes to the code field, or with newInFirstField
    // to the first field of the new record.
    void offerNextCode();
    // Asks "Deseja Excluir Este Registro ?" and deletes the current record; the record that
    // takes its place (the next one, else the previous one) is shown.
    void deleteCurrent();
    // What leaving the code field does: a code on file is shown, an unknown one offered.
    void leaveCode();
    // Escape and the close box keep what was typed, as "Retornar" does; a store that failed
    // keeps the screen open.
    void reject() override;

protected:
    RegistryScreen(Session &session, const Options &options, QWidget *parent);
    ScreenFrame &frame() { return *m_frame; }
    Session &session() { return m_session; }
    QSqlDatabase main() const { return m_session.main(); }
    // Shown when the code field is left holding no whole number, or 0 or less (a code no row
    // may take). Default: "0", cursor stays.
    virtual void codeIsNotANumber();
    // Called after a record was shown (a photograph, a looked-up name ...); invalid when none.
    virtual void recordShown(const QVariant &code) { Q_UNUSED(code); }
    // Called before changed fields are stored: false keeps them unstored (a field that does not
    // read as its kind, a day 40 ...); the screen has told the operator why and put the cursor
    // there. Without it such a field would be stored as NULL.
    virtual bool readyToStore() { return true; }
    // Columns to store with every change the operator confirms (the operator's name ...).
    virtual ColumnValues alsoStore() { return {}; }
    // The columns a new row starts with (a memo template ...).
    virtual ColumnValues newRow() { return {}; }
    // Creates the record with that code (CreateWithCode: throws CodeTaken when it is taken).
    virtual void createRecord(const QVariant &code, const ColumnValues &columns);
    // Deletes the record with that code, and with it what belongs to it alone (a photograph ...).
    virtual void deleteRecord(const QVariant &code);
    // The code text as the field shows it.
    QString codeText(const QVariant &code) const;
    // Widgets that work on the record (a confirm button ...): enabled with the fields.
    void enableWithFields(QWidget *widget);
    // Tool-bar buttons in this order, each kept under its caption for button().
    void addToolButtons(std::initializer_list<const char *> captions);
    // Keeps a button of the screen under its caption (or the one given) for button().
    QPushButton *keepButton(QPushButton *button, const QString &caption = QString());
    // Where the cursor goes once a record is shown from the code field.
    QWidget *m_firstField = nullptr;

private:
    // Nothing on screen: no record, empty fields; the code field is left as it is.
    void clearRecord();
    void showNothing();
    // The fields take typing only for a record on screen or a new one: typing is never kept for
    // no record, nor stored on another record than the one whose code is shown.
    void updateEnabled();
    bool createNew(const ColumnValues &loaded, const ColumnValues &edited);
    Session &m_session;
    Options m_options;
    std::unique_ptr<ScreenFrame> m_frame;
    QLineEdit *m_code = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    NavigationButtons *m_navigation = nullptr;
    BoundFields m_fields;
    QList<QWidget *> m_withFields;
    QVariant m_current;
    QVariant m_new;
    QVariant m_offered; // the code "Novo" put in the code field, until it is left
};

} // namespace orlena
