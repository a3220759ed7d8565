/*
 * Holds the main window's menu as one static table and decides whether a chosen command may open
 * its screen. Each entry names its tab, caption, gate, right bit, screen key, optional drop-down
 * group and icon. FindCommand finds an entry by tab and caption, and PassGate runs the check that
 * entry's gate names. The names RibbonTabs lists are the same strings the entries carry as their
 * tab, so a tab's buttons are the entries bearing its name, in table order.
 */
#include "app/commands.h"

#include "ui/accessgate.h"


namespace orlena {

QStringList RibbonTabs()
{
    // Each string here must match, character for character, the tab field of the entries in
    // MenuCommands, because FindCommand compares them exactly.
    return {QStringLiteral("Principal"),    QStringLiteral("Relatórios 1"), QStringLiteral("Relatórios 2"),
            QStringLiteral("Funcionarios"), QStringLiteral("Cadastros"),    QStringLiteral("Estoque"),
            QStringLiteral("C. Pagar"),     QStringLiteral("C. Receber"),   QStringLiteral("Configuração")};
}

const std::vector<CommandDef> &MenuCommands()
{
    using G = Gate;
    // Built once on the first call as a function-local static and returned by reference, so the
    // pointers FindCommand hands out stay valid for the rest of the program. The gate and bit
    // belong to each entry, not to its screen: "stockmove" sits behind RightGate with bit 32 on
    // two tabs, while "products" is gated under Principal and has no gate under Cadastros. The
    // three entries grouped under "Programar retorno Cliente" sit as items of one drop-down rather
    // than as three buttons.
    static const std::vector<CommandDef> commands{
        {"Principal", "Serviços Vendas", G::None, 0, "counter", nullptr, "accessories-text-editor"},
        {"Principal", "Agenda de Serviços", G::None, 0, "agenda", nullptr, "x-office-calendar"},
        {"Principal", "Abrir / Fechar mov. Caixa", G::RightGate, 1, "cash", nullptr, "system-lock-screen"},
        {"Principal", "Cadastro Produtos", G::RightUserThenGate, 4, "products", nullptr, "package-x-generic"},
        {"Principal", "Cadastro Clientes", G::None, 0, "clients", nullptr, "contact-new"},
        {"Principal", "Imprimir Mov Caixa", G::RightUserThenGate, 2, "cashprint", nullptr, "document-print"},
        {"Principal", "Movimenta Estoque (Ent/Sai)", G::RightGate, 32, "stockmove", nullptr, "go-jump"},
        {"Principal", "Controle de Despesas", G::MasterUser, 0, "expenses", nullptr, "accessories-calculator"},
        {"Principal", "Alterar Lançamento", G::RightGate, 1, "correction", nullptr, "edit-undo"},
        {"Principal", "Sair do Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"Relatórios 1", "Encerramento do dia", G::RightGate, 1, "dayclosing", nullptr, "document-print-preview"},
        {"Relatórios 1", "Faturamento por Período", G::None, 0, "turnover", nullptr, "x-office-spreadsheet"},
        {"Relatórios 1", "Saida por cliente", G::None, 0, "clientcard", nullptr, "x-office-address-book"},
        {"Relatórios 1", "Venda do Dia", G::RightGate, 2, "daysales", nullptr, "x-office-document"},
        {"Relatórios 1", "Comissão por Serviços", G::None, 0, "commissions", nullptr, "x-office-spreadsheet"},
        {"Relatórios 1", "Relatório Despesas", G::None, 0, "expensesreport", nullptr, "document-properties"},
        {"Relatórios 1", "Tabela de Vendas", G::None, 0, "pricetable", nullptr, "text-x-generic"},
        {"Relatórios 1", "Aniversariante do dia", G::None, 0, "birthdays", nullptr, "emblem-favorite"},
        {"Relatórios 1", "Clientes Sumidos", G::None, 0, "absentclients", nullptr, "edit-find"},
        {"Relatórios 1", "Visualizar Arquivo", G::None, 0, "returnlist", "Programar retorno Cliente", "document-open"},
        {"Relatórios 1", "Gerar Etiquetas", G::None, 0, "returnlabels", "Programar retorno Cliente", "document-new"},
        {"Relatórios 1", "Gerar Emails", G::None, 0, "returnemails", "Programar retorno Cliente", "mail-message-new"},
        {"Relatórios 1", "Sair do Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"Relatórios 2", "Listagem Clientes", G::None, 0, "clientlist", nullptr, "x-office-address-book"},
        {"Relatórios 2", "Rel. saida p/Fornecedor", G::None, 0, "supplierlist", nullptr, "document-print"},
        {"Relatórios 2", "Mala Direta (Etiquetas)", G::None, 0, "mailinglabels", nullptr, "mail-send-receive"},
        {"Relatórios 2", "Gerar endereço e-mails", G::None, 0, "emaillist", nullptr, "mail-message-new"},
        {"Relatórios 2", "Etiqueta Cod Barra", G::None, 0, "barcodelabels", nullptr, "printer"},
        {"Relatórios 2", "Sair Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"Funcionarios", "Cadastro de Profissionais", G::MasterGate, 0, "staff", nullptr, "system-users"},
        {"Funcionarios", "Controle de vales", G::None, 0, "vouchers", nullptr, "x-office-spreadsheet"},
        {"Funcionarios", "Ficha de movimento", G::None, 0, "staffcard", nullptr, "x-office-document"},
        {"Funcionarios", "Sair Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"Cadastros", "Cadastro da empresa", G::None, 0, "company", nullptr, "go-home"},
        {"Cadastros", "Cadastro produtos", G::None, 0, "products", nullptr, "package-x-generic"},
        {"Cadastros", "Cadastro Clientes", G::None, 0, "clients", nullptr, "contact-new"},
        {"Cadastros", "Cadastro Fornecedor", G::MasterUser, 0, "suppliers", nullptr, "system-file-manager"},
        {"Cadastros", "Grupo  Categorias", G::MasterUser, 0, "groups", nullptr, "folder"},
        {"Cadastros", "Forma de Pagamento", G::None, 0, "paymethods", nullptr, "x-office-spreadsheet"},
        {"Cadastros", "Composição de Serviços", G::None, 0, "kits", nullptr, "edit-copy"},
        {"Cadastros", "Manutenção de Senhas", G::MasterGate, 0, "users", nullptr, "system-lock-screen"},
        {"Cadastros", "Sair Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"Estoque", "Imprimir Estoque", G::RightGate, 32, "stockprint", nullptr, "document-print"},
        {"Estoque", "Mov Estoque (Ent/Sai)", G::RightGate, 32, "stockmove", nullptr, "go-jump"},
        {"Estoque", "Ficha de Movimento", G::RightGate, 32, "productcard", nullptr, "x-office-document"},
        {"Estoque", "Listagem dos Produtos", G::None, 0, "productlist", nullptr, "text-x-generic"},
        {"Estoque", "Relatorio de Entrada", G::RightGate, 32, "stockin", nullptr, "go-down"},
        {"Estoque", "Relatorio de Saida", G::RightGate, 32, "stockout", nullptr, "go-up"},
        {"Estoque", "Sair Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"C. Pagar", "Cadastro Titulos", G::RightGate, 16, "payables", nullptr, "document-new"},
        {"C. Pagar", "Ficha de movimento", G::None, 0, "suppliercard", nullptr, "x-office-document"},
        {"C. Pagar", "Titulos Baixados", G::None, 0, "paidlist", nullptr, "document-print"},
        {"C. Pagar", "Titulos por Periodo", G::None, 0, "periodlist", nullptr, "document-print"},
        {"C. Pagar", "Titulos Emitidos", G::None, 0, "issuedlist", nullptr, "document-print"},
        {"C. Pagar", "Titulos p/fornecedor", G::None, 0, "bysupplierlist", nullptr, "document-print"},
        {"C. Pagar", "Sair Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"C. Receber", "Controle C. Receber", G::RightGate, 8, "receivables", nullptr, "x-office-spreadsheet"},
        {"C. Receber", "Listagem Debitos Clientes", G::MasterGate, 0, "debitlist", nullptr, "document-print"},
        {"C. Receber", "Listagem C/C Clientes", G::MasterGate, 0, "accountlist", nullptr, "document-print"},
        {"C. Receber", "Listagem por tipo pagamento", G::None, 0, "bymethodlist", nullptr, "document-print"},
        {"C. Receber", "Sair Sistema", G::None, 0, "quit", nullptr, "system-log-out"},

        {"Configuração", "Configura Rede (IP Servidor)", G::None, 0, "network", nullptr, "network-server"},
        {"Configuração", "Altera Imagem Central do Sistema", G::None, 0, "picture", nullptr, "preferences-desktop-wallpaper"},
        {"Configuração", "Inicializar Arquivos", G::MasterGate, 0, "cleanup", nullptr, "edit-clear"},
        {"Configuração", "Cancelar Vendas", G::MasterGate, 0, "cancelsale", nullptr, "edit-delete"},
        {"Configuração", " Backup Restore", G::None, 0, "backup", nullptr, "drive-harddisk"},
        {"Configuração", "Sair do Sistema", G::None, 0, "quit", nullptr, "system-log-out"},
    };
    return commands;
}

const CommandDef *FindCommand(const QString &tab, const QString &caption)
{
    // Tab and caption must both match exactly, case and spaces included. " Backup Restore", with
    // its leading space, and "Grupo  Categorias", with two spaces, are found only as written.
    // "Cadastro Clientes", present on two tabs, is told apart only by its tab. The first match in
    // table order wins.
    for (const CommandDef &c : MenuCommands())
        if (QString::fromUtf8(c.tab) == tab && QString::fromUtf8(c.caption) == caption)
            return &c;
    // No entry has that tab and caption, so callers get null and must check it.
    return nullptr;
}

bool PassGate(Session &session, const CommandDef &command, QWidget *parent)
{
    // Gate::None leaves this true, so ungated commands run with no check and no dialog.
    bool allowed = true;
    // The right gates get the entry's bit along with the parent. The master gates take no bit,
    // which is why those entries carry 0.
    switch (command.gate) {
    case Gate::None: break;
    case Gate::MasterUser: allowed = OperatorIsMaster(session); break;
    case Gate::MasterGate: allowed = GateMasterCheck(session, parent); break;
    case Gate::RightGate: allowed = GateRightCheck(session, command.bit, parent); break;
    case Gate::RightUserThenGate: allowed = GateOperatorFirstCheck(session, command.bit, parent); break;
    }
    // The refusal message is shown here for every kind of gate alike, whether the check refused or
    // was cancelled.
    if (!allowed)
        ShowUnauthorized(parent);
    return allowed;
}

} // namespace orlena
