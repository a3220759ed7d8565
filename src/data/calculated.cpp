/*
 * Turns stored row values into the texts that lists show beside them, and looks up names by code
 * in the main database. NameLookup reads a whole code-to-name table once, for lists that show a
 * name on every row. StaffName, ProductName and GroupName run one query per call, for screens that
 * show a single record.
 */
#include "data/calculated.h"

#include "common/numberformat.h"
#include "platform/sql.h"

namespace orlena {

double MesaTot(double quant, double valor)
{
    return quant * valor;
}

QString MesaCodigoNome(const QString &codigo, const QString &nomep)
{
    return PadRight(codigo, 14) + QLatin1Char(' ') + nomep;
}

QString CabmesaEstado(const QVariant &status)
{
    // A null or empty STATUS converts to 0, so it reads "Aberta".
    return status.toInt() == 0 ? QStringLiteral("Aberta") : QStringLiteral("Fechada");
}

QString CabmesaEDelivery(const QVariant &delivery)
{
    return delivery.toDouble() != 0.0 ? QStringLiteral("Delivery") : QString();
}

QString ProdutosValor2(double valor)
{
    return FormatNumber(QStringLiteral("0.00"), valor).trimmed();
}

QString ServicoLiberado(const QVariant &tipo)
{
    bool ok = false;
    // Trimming lets " 1 " count as 1, while "1.0" or letters fail to convert and give "NAO".
    const int t = tipo.toString().trimmed().toInt(&ok);
    return ok && t == 1 ? QStringLiteral("SIM") : QStringLiteral("NAO");
}

int ClientCodeOf(const QVariant &cliente)
{
    bool ok = false;
    const int code = cliente.toString().trimmed().toInt(&ok);
    // An empty or non-numeric CLIENTE gives 0, the same code as one that really holds 0.
    return ok ? code : 0;
}

QString CabmesaNomeCliente(const QSqlDatabase &main, const QVariant &cliente)
{
    // A failed read is not "no client": it is thrown, so that no wrong name is shown or printed.
    const std::optional<QVariant> name =
        SqlValue(main, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ?"), {ClientCodeOf(cliente)});
    // When the query finds no row, for example for code 0 when no client has it, the fallback name
    // is shown.
    return name ? name->toString() : QStringLiteral("Nao Declarado");
}

NameLookup::NameLookup(const QSqlDatabase &db, const QString &sql, int width) : m_width(width)
{
    SqlRows rows = RunSql(db, sql);
    // Codes are trimmed here and again in name(), so CHAR padding on either side still matches;
    // names are cut to m_width only when read.
    while (rows.next())
        m_names.insert(rows.text("CODIGO").trimmed(), rows.text("NOME"));
}

NameLookup NameLookup::staff(const QSqlDatabase &main)
{
    return NameLookup(main, QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR"), 20);
}

NameLookup NameLookup::products(const QSqlDatabase &main)
{
    return NameLookup(main, QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS"), 30);
}

NameLookup NameLookup::groups(const QSqlDatabase &main)
{
    return NameLookup(main, QStringLiteral("SELECT CODIGO, NOME FROM TIPOS"), 30);
}

QString NameLookup::name(const QVariant &code) const
{
    return m_names.value(code.toString().trimmed()).left(m_width);
}

namespace {
QString lookupOne(const QSqlDatabase &db, const QString &sql, const QVariant &code, int width)
{
    // No row gives an empty name, which is cut to the column width just like a found one.
    return SqlValue(db, sql, {code}).value_or(QVariant()).toString().left(width);
}
} // namespace

QString StaffName(const QSqlDatabase &main, int staffCode)
{
    return lookupOne(main, QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO = ?"), staffCode, 20);
}

QString ProductName(const QSqlDatabase &main, const QString &productCode)
{
    return lookupOne(main, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ?"), productCode, 30);
}

QString GroupName(const QSqlDatabase &main, int groupCode)
{
    return lookupOne(main, QStringLiteral("SELECT FIRST 1 NOME FROM TIPOS WHERE CODIGO = ?"), groupCode, 30);
}

} // namespace orlena
