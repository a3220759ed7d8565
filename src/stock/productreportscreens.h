#pragma once
// The screens of the printed product lists: the group to print, "&Imprimir" and "&Retorna".
// Each closes itself once its report is out. The kit report has no screen of its own: the kit
// editor's menu shows it with ShowKitReport.
#include "data/session.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace orlena {

namespace report {
struct Output;
}

// What the group lists share: the group choice ("0000 - Todos" first) and the two buttons.
class GroupReportScreen : public QDialog {
    Q_OBJECT
public:
    QComboBox *groupChoice() const { return m_group; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *backButton() const { return m_back; }
    // The chosen group's code; 0 for all groups.
    int chosenGroup() const;

protected:
    GroupReportScreen(Session &session, const QString &caption, const QString &header, QWidget *parent);
    // Lays the group choice and the buttons out; `options` (may be null) goes under the choice.
    void build(QWidget *options);
    // Builds and shows the report; a failure is shown and the screen stays open to try again.
    virtual void print();
    virtual report::Output produce() = 0;

    Session &m_session;

private:
    QString m_header;
    QComboBox *m_group = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_back = nullptr;
};

// "Listagem Geral dos Produtos".
class ProductListScreen : public GroupReportScreen {
    Q_OBJECT
public:
    explicit ProductListScreen(Session &session, QWidget *parent = nullptr);

protected:
    report::Output produce() override;
};

// "Tabela de Venda".
class PriceTableScreen : public GroupReportScreen {
    Q_OBJECT
public:
    explicit PriceTableScreen(Session &session, QWidget *parent = nullptr);

protected:
    report::Output produce() override;
};

// ".: Estoque Atual - Impressão Rapida :.": stock quantity and value by group, on the printer
// directly or in the preview.
class StockPrintScreen : public GroupReportScreen {
    Q_OBJECT
public:
    explicit StockPrintScreen(Session &session, QWidget *parent = nullptr);
    QRadioButton *costChoice() const { return m_cost; }
    QRadioButton *saleChoice() const { return m_sale; }
    QRadioButton *printerChoice() const { return m_printer; }
    QRadioButton *previewChoice() const { return m_preview; }

protected:
    void print() override;
    report::Output produce() override;

private:
    QRadioButton *m_cost = nullptr;
    QRadioButton *m_sale = nullptr;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
};

// The kit report "RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS" in the print preview, for the kit
// editor's "&A-Relatorios dos Kits". A failure to read the kits is shown over `parent`.
void ShowKitReport(Session &session, QWidget *parent);

} // namespace orlena
