/*
 * Builds the supplier list as a report::Output that holds both an A4 page report and a plain
 * table. Each FORNECEDOR row, in CODIGO order, becomes one block of three lines drawn from three
 * slot layouts, plus one ten-column table row with the same values. The column titles repeat the
 * same three-line arrangement, with a ruled line beneath. The summary is a single ruled line.
 */
#include "stock/supplierlist.h"

#include "platform/sql.h"

namespace orlena {

using namespace report;

Output SupplierList(const QSqlDatabase &main, const CompanyValues &company)
{
    Output out;
    Report r;
    r.name = QStringLiteral("Listegem de Fornecedores");
    r.paper = Paper::A4;
    // The returned indexes let each Line name the layout it uses; titles and details share these
    // three.
    const int first = r.addLayout({Slot{0, 16, Qt::AlignRight}, Slot{20, 80}, Slot{104, 86}});
    const int second = r.addLayout({Slot{20, 40}, Slot{62, 14}, Slot{78, 22}, Slot{102, 40}, Slot{144, 46}});
    const int third = r.addLayout({Slot{20, 40}, Slot{62, 40}});
    r.pageHeader = ShortHeader(r, QStringLiteral("Listegem de Fornecedores"), company);
    // The title lines mirror the three detail lines, so each caption sits over the value in the
    // same slot.
    r.columnTitles = {Line::of(first, {QStringLiteral("CODIGO"), QStringLiteral("NOME DO FORNECEDOR"), QStringLiteral("ENDEREÇO")}, true),
                      Line::of(second, {QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), QStringLiteral("CEP"),
                                    QStringLiteral("CNPJ"), QStringLiteral("I.ESTADUAL")}, true),
                      Line::of(third, {QStringLiteral("TELEFONE"), QStringLiteral("FAX")}, true), Line::ruled()};
    // The same ten captions, in one flat row, for the tabular output.
    out.table.headers = {QStringLiteral("CODIGO"), QStringLiteral("NOME DO FORNECEDOR"), QStringLiteral("ENDEREÇO"),
                         QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), QStringLiteral("CEP"), QStringLiteral("CNPJ"),
                         QStringLiteral("I.ESTADUAL"), QStringLiteral("TELEFONE"), QStringLiteral("FAX")};
    // A single group holds every supplier, so the list has no breaks; with no suppliers it has no
    // details.
    Group all;
    SqlRows rows = RunSql(main, QStringLiteral("SELECT CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, CNPJ, ESTADUAL, FONE, FAX "
                                               "FROM FORNECEDOR ORDER BY CODIGO"));
    while (rows.next()) {
        // The code is read once and used for both the page block and the table row.
        const QString code = rows.text("CODIGO");
        Block b;
        b.lines = {Line::of(first, {code, rows.text("NOME"), rows.text("ENDERECO")}),
                   Line::of(second, {rows.text("CIDADE"), rows.text("ESTADO"), rows.text("CEP"), rows.text("CNPJ"),
                                 rows.text("ESTADUAL")}),
                   Line::of(third, {rows.text("FONE"), rows.text("FAX")})};
        all.details << b;
        out.table.rows << QStringList{code, rows.text("NOME"), rows.text("ENDERECO"), rows.text("CIDADE"),
                                      rows.text("ESTADO"), rows.text("CEP"), rows.text("CNPJ"), rows.text("ESTADUAL"),
                                      rows.text("FONE"), rows.text("FAX")};
    }
    r.groups << all;
    r.summary.lines = {Line::ruled()};
    out.report = r;
    return out;
}

} // namespace orlena
