#pragma once
// ".: Grupos / Família :.": the groups of products and services.
#include "data/session.h"
#include "staff/groups.h"
#include "ui/registry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace orlena {

class RowsModel;

class GroupScreen : public QDialog {
    Q_OBJECT
public:
    explicit GroupScreen(Session &session, QWidget *parent = nullptr);

    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameField() const { return m_name; }
    QTableView *grid() const { return m_grid; }
    NavigationButtons *navigation() const { return m_navigation; }
    QPushButton *button(const QString &caption) const;

    // "Confirme": stores the group of the fields (see SaveGroup).
    void save();
    // "Novo": the next free code, the cursor on it.
    void offerNew();
    // "Excluir": the group under the grid's cursor, after the question.
    void deleteCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the groups again; the cursor goes to the group with `code` (else to `row`).
    void reload(int code, int row = 0);
    void moveTo(Move move);
    // The grid's current group in the fields, the code with six digits or as a plain number.
    void showRow(int row, bool sixDigits);
    int currentRow() const;

    Session &m_session;
    QList<GroupRow> m_groups;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QTableView *m_grid = nullptr;
    RowsModel *m_model = nullptr;
    NavigationButtons *m_navigation = nullptr;
    QList<QPushButton *> m_buttons;
    // The code "Novo" offered while it is still in the field: it is created, never renames.
    std::optional<int> m_offered;
};

} // namespace orlena
