#pragma once
// "Reimprimir Cupom": the sales in closing-number order, and the reprint of the one under the
// cursor.
#include "counter/counterreports.h"
#include "data/session.h"

#include <QDialog>
#include <optional>

class QPushButton;

namespace orlena {

class SalesGrid;

class ReceiptReprintScreen : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptReprintScreen(Session &session, QWidget *parent = nullptr);

    SalesGrid *grid() const { return m_grid; }
    QPushButton *showButton() const { return m_show; }
    QPushButton *returnButton() const { return m_return; }
    // What "&V-Visualizar Nota" shows: the reprint of the sale under the cursor (nothing
    // without one).
    std::optional<report::Output> currentReprint() const;

private:
    void showReprint();

    Session &m_session;
    SalesGrid *m_grid = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_return = nullptr;
};

} // namespace orlena
