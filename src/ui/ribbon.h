#pragma once
// A ribbon bar: tabs of large buttons with icons. Alt+1 … Alt+9 bring a tab forward with the
// focus on its first button; the arrow keys walk the buttons; Enter or Space presses one.
#include <QIcon>
#include <QWidget>

class QTabWidget;
class QToolButton;
class QMenu;

namespace orlena {

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    void addTab(const QString &title);
    // A button under the named tab (added before). The full caption is the button's accessible
    // name; the text shown may be broken into two lines to keep the button narrow.
    QToolButton *addButton(const QString &tab, const QString &caption, const QIcon &icon);
    // A button that opens a menu of further commands.
    QMenu *addMenuButton(const QString &tab, const QString &caption, const QIcon &icon);

    QTabWidget *tabs() const { return m_tabs; }
    QStringList tabTitles() const;
    // Buttons of a tab in their order.
    QList<QToolButton *> buttons(int tab) const;
    void showTab(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *page(const QString &tab) const;
    QTabWidget *m_tabs = nullptr;
};

// "Movimenta Estoque (Ent/Sai)" -> "Movimenta Estoque\n(Ent/Sai)": the shown text of a
// ribbon button, broken at the blank nearest the middle when the caption is long.
QString RibbonButtonText(const QString &caption);

} // namespace orlena
