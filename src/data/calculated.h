#pragma once
// The calculated and looked-up columns that lists show beside the stored ones. They are
// computed from the row each time it is read and never stored.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace orlena {

// MESA.tot: QUANT x VALOR (shown "0.00").
double MesaTot(double quant, double valor);
// MESA.CODIGONOME: CODIGO padded or cut to 14 characters, a blank, then NOMEP.
QString MesaCodigoNome(const QString &codigo, const QString &nomep);
// CABMESA.Estado: "Aberta" when STATUS is 0 (or empty), "Fechada" otherwise.
QString CabmesaEstado(const QVariant &status);
// CABMESA.EDelivery: "Delivery" when DELIVERY is not 0, empty otherwise.
QString CabmesaEDelivery(const QVariant &delivery);
// PRODUTOS.Valor2: VALOR with "0.00" (decimal comma, no grouping), blanks trimmed.
QString ProdutosValor2(double valor);
// SERVICO.LIBERADO: "SIM" when TIPO is 1, "NAO" otherwise (an empty TIPO included).
QString ServicoLiberado(const QVariant &tipo);

// CABMESA.CLIENTE read as a client code: the decimal integer it holds, 0 when empty or not one.
int ClientCodeOf(const QVariant &cliente);
// CABMESA.NomeCliente: the client's NOME, or "Nao Declarado" when the code is 0 or not on file.
// Throws DbError when the look-up fails.
QString CabmesaNomeCliente(const QSqlDatabase &main, const QVariant &cliente);

// A code -> name map read once, for lists that show a looked-up name on every row.
// An unknown code gives an empty name.
class NameLookup {
public:
    // VENDEDOR.NOME by CODIGO (CABMESA.Nome, 20 characters).
    static NameLookup staff(const QSqlDatabase &main);
    // PRODUTOS.NOME by CODIGO (KITPROD.NOME, 30 characters).
    static NameLookup products(const QSqlDatabase &main);
    // TIPOS.NOME by CODIGO (PRODUTOS.NomeCusto, 30 characters).
    static NameLookup groups(const QSqlDatabase &main);

    QString name(const QVariant &code) const;

private:
    NameLookup(const QSqlDatabase &db, const QString &sql, int width);
    QHash<QString, QString> m_names;
    int m_width = 0;
};

// Single look-ups for one row (a screen showing one record).
QString StaffName(const QSqlDatabase &main, int staffCode);
QString ProductName(const QSqlDatabase &main, const QString &productCode);
QString GroupName(const QSqlDatabase &main, int groupCode);

} // namespace orlena
