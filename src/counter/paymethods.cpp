#include "counter/paymethods.h"

#include "common/numberformat.h"
#include "common/plainnumber.h"
#include "platform/settingsfile.h"
#include "platform/sql.h"

namespace orlena {

namespace {

// Finds BX by a case-insensitive column name and returns its value as text. With no BX column the
// result is empty, which IsSettlementKind rejects, so the save ends as BadKind.
QString kindIn(const ColumnValues &values)
{
    for (const ColumnValue &v : values)
        if (v.column.compare(QLatin1String("BX"), Qt::CaseInsensitive) == 0)
            return v.value.toString();
    return QString();
}

// The amounts of a closing in progress start at 0 on a new method, as on the one every
// installation starts with.
ColumnValues withZeroAmounts(ColumnValues values)
{
    values << ColumnValue{"VALOR", 0} << ColumnValue{"VALOR1", 0} << ColumnValue{"VALOR2", 0};
    return values;
}

// taxaadm.INI: line 1, the fee percentage as typed in the closing's fee field.
struct FeeFile {
    QString text;
};
SettingsFile<FeeFile> feeFile()
{
    return std::move(SettingsFile<FeeFile>(QStringLiteral("taxaadm.INI")).text(1, &FeeFile::text));
}

} // namespace

QList<PaymentMethod> PaymentMethods(const QSqlDatabase &main)
{
    QList<PaymentMethod> list;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CD, NOME, BX FROM FORMAPAGA ORDER BY CD"));
    while (rows.next())
        list.push_back({rows.integer("CD"), rows.text("NOME"), rows.text("BX")});
    return list;
}

QString PaymentCodeText(int code)
{
    return FormatNumber(QStringLiteral("00"), code);
}

int PaymentCodeOf(const QString &text)
{
    bool ok = false;
    // Leading and trailing blanks are ignored: " 07 " gives 7, while "-3", "0" and "abc" all give
    // 0.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

bool IsSettlementKind(const QString &kind)
{
    return kind == QLatin1String("N") || kind == QLatin1String("S") || kind == QLatin1String("C");
}

QString SettlementKindMessage()
{
    return QStringLiteral("BX aceita somente:\r\n"
                          "N - conta corrente (fica em aberto na conta do cliente)\r\n"
                          "S - cartão e outras formas (débito e crédito ao mesmo tempo)\r\n"
                          "C - cartões de crédito ou débito (com taxas)");
}

PaymentSave SavePaymentMethod(Connections &connections, int code, const ColumnValues &loaded, const ColumnValues &edited)
{
    if (code <= 0)
        return PaymentSave::NoCode;
    if (!IsSettlementKind(kindIn(edited)))
        return PaymentSave::BadKind;
    const QSqlDatabase main = connections.db(Db::Main);
    ColumnValues before = loaded;
    // The loop runs at most twice. On the first pass the code is missing, so the create throws
    // CodeTaken and `before` is emptied. On the second pass CodeExists is true, and
    // SaveChangesByCode then writes every edited column. A second CodeTaken is rethrown.
    for (int attempt = 0;; ++attempt) {
        if (CodeExists(main, PaymentMethodTable, code))
            return SaveChangesByCode(main, PaymentMethodTable, code, before, edited) > 0 ? PaymentSave::Updated
                                                                                        : PaymentSave::Unchanged;
        try {
            CreateWithCode(connections, PaymentMethodTable, code, withZeroAmounts(edited));
            return PaymentSave::Created;
        } catch (const CodeTaken &) {
            // Stored by another desk a moment ago: it is the method with that code now, and the
            // screen showed none of its values.
            if (attempt > 0)
                throw;
            before.clear();
        }
    }
}

void CreatePaymentMethod(Connections &connections, const PaymentMethod &method)
{
    if (!IsSettlementKind(method.kind))
        throw DbError(SettlementKindMessage());
    CreateWithCode(connections, PaymentMethodTable, method.code,
                   withZeroAmounts({{"NOME", method.name}, {"BX", method.kind}}));
}

std::optional<double> ParseAdministrativeFee(const QString &text)
{
    const std::optional<double> fee = ParsePlainNumber(text, 3, 6);
    // A number outside 0 to 100, such as 120 or -1, counts as no fee at all, just like unparsable
    // text.
    return fee && *fee >= 0 && *fee <= 100 ? fee : std::nullopt;
}

double ReadAdministrativeFee()
{
    return ParseAdministrativeFee(feeFile().read().text).value_or(0.0);
}

bool WriteAdministrativeFee(const QString &fieldText, QString *error)
{
    return feeFile().write({fieldText}, error);
}

QString AdministrativeFeeText(double fee)
{
    // Fifteen significant digits drop binary noise, so 3.5 shows as "3,5" and 0 as "0". The comma
    // matches the decimal comma the file and field use.
    return QString::number(fee, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString AdministrativeFeePath()
{
    return feeFile().path();
}

} // namespace orlena
