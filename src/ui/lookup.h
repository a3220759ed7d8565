#pragma once
// The lookup-dialog pattern: a heading, a prompt with a search field, a read-only grid. The
// dialog hands back the code the user chose (chosenCode) instead of leaving it in a shared
// place; what counts as choosing, and what an empty grid gives, each lookup sets once.
#include "ui/rowsmodel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;
class QVBoxLayout;

namespace orlena {

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString caption;           // window caption
        QString heading;           // the heading strip
        QString prompt = QStringLiteral("Digite");
        QString searchTip;         // tooltip of the search field
        bool searchField = true;   // false: a grid only (the cash picker, the staff list)
        bool closeChooses = true;  // closing by any means hands back the row under the cursor
        bool anyKeyChooses = false; // any key in the grid chooses the row under the cursor
        bool enterInSearchChooses = false; // Enter in the search field chooses (else goes to the grid)
        QString emptyResult;       // what an empty grid hands back
    };
    LookupDialog(const Options &options, QList<RowsModel::Column> columns, int codeColumn, QWidget *parent = nullptr);

    // What the caller reads once exec() returns: the chosen row's code; `emptyResult` when the
    // grid has no rows; empty when closing does not choose and nothing was chosen.
    QString chosenCode() const { return m_chosen; }

    QLineEdit *searchEdit() const { return m_search; }
    QTableView *grid() const { return m_grid; }
    RowsModel *rows() const { return m_model; }
    // Text of a column of the row under the cursor ("" without one).
    QString currentCell(int column) const;
    void setCurrentRow(int row);

    void done(int result) override;

protected:
    // The search text changed (typed in capitals, as the field forces).
    virtual void searchChanged(const QString &text) { Q_UNUSED(text); }
    // Closes with the row under the cursor chosen.
    void choose();
    QVBoxLayout *body() const { return m_body; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Options m_options;
    int m_codeColumn;
    bool m_choosing = false;
    QString m_chosen;
    QLineEdit *m_search = nullptr;
    QTableView *m_grid = nullptr;
    RowsModel *m_model = nullptr;
    QVBoxLayout *m_body = nullptr;
};

} // namespace orlena
