#pragma once
// "Cadastro de forma Pagamento": the payment methods, their grid and the fields of one method.
#include "counter/paymethods.h"
#include "data/session.h"
#include "ui/registry.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orlena {

class RowsModel;
class ScreenFrame;

// Unlike the other registries, a typed code that is not on file is not offered for creation: the
// fields are emptied and "Confirme" stores the new method; moving through the methods does not
// store what was typed either, only "Confirme" does.
class PaymentMethodScreen : public QDialog {
    Q_OBJECT
public:
    explicit PaymentMethodScreen(Session &session, QWidget *parent = nullptr);
    ~PaymentMethodScreen() override;

    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *kindField() const { return m_kind; }
    QTableView *grid() const { return m_grid; }
    NavigationButtons *navigation() const { return m_navigation; }
    QPushButton *button(const QString &caption) const;
    QLabel *helpText() const { return m_help; }
    // The help text beside the grid, line by line.
    static QStringList HelpLines();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadGrid();
    void selectCode(int code);
    void showRow(int row);
    bool showCode(int code);
    void showNothing();
    void leaveCode();
    void offerNextCode();
    void deleteShown();
    void confirm();
    void moveTo(Move move);

    Session &m_session;
    std::unique_ptr<ScreenFrame> m_frame;
    NavigationButtons *m_navigation = nullptr;
    QTableView *m_grid = nullptr;
    RowsModel *m_model = nullptr;
    QLabel *m_help = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_kind = nullptr;
    QList<QPushButton *> m_buttons;
    BoundFields m_fields;
    std::optional<int> m_shown; // the method whose values the fields show
    bool m_quiet = false;       // the grid's cursor is being set by the screen itself
};

} // namespace orlena
