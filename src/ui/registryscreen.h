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
    };

    QLineEdit *codeField() const { return m_code; }
    // A button of the screen by its caption; null when there is none.
    QPushButton *button(const QString &caption) const { return m_buttons.value(caption); }
    NavigationButtons *navigation() const { return m_navigation; }
    BoundFields &fields() { return m_fields; }
    // The code of the record on screen; invalid when none is.
    QVariant currentCode() const { return m_current; }

    // Shows the record with that code; false (and nothing shown) when it is not on file.
    bool showCode(const QVariant &code);
    // Stores the changes of the fields to the current record. False (the failure shown) when
    // the store failed; true when stored or when nothing changed.
    bool storeChanges();
    // Moves in code order, storing changes first.
    void move(Move move);
    // Puts the next free code in the code field (six digits) and the cursor there.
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
    // The code text as the field shows it.
    QString codeText(const QVariant &code) const;
    // Tool-bar buttons in this order, each kept under its caption for button().
    void addToolButtons(std::initializer_list<const char *> captions);
    // Keeps a button of the screen under its caption (or the one given) for button().
    QPushButton *keepButton(QPushButton *button, const QString &caption = QString());
    // Where the cursor goes once a record is shown from the code field.
    QWidget *m_firstField = nullptr;

private:
    void showNothing();
    Session &m_session;
    Options m_options;
    std::unique_ptr<ScreenFrame> m_frame;
    QLineEdit *m_code = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    NavigationButtons *m_navigation = nullptr;
    BoundFields m_fields;
    QVariant m_current;
};

} // namespace orlena
