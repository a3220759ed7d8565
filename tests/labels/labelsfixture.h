/*
 * Base fixture for label tests. It builds on LocalDbTest's emptied databases and points the home
 * environment variable at a temporary folder made for each test, putting the previous value back
 * in TearDown. That way the settings files the screens write land in the test's own folder.
 * writeFile and fileLines read and write that folder with CRLF line ends. addProduct, addClient
 * and addHistory insert rows whose ids come from AllocateId.
 */
#pragma once
// Databases emptied before each test and a workstation folder of the test's own, where the
// label settings files are written and read.
#include "data/identity.h"
#include "data/tablewrite.h"
#include "dbfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orlena::test {

class LabelsTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // Kept so TearDown can put it back. home already exists, because members are built before
        // SetUp runs.
        m_oldHome = qgetenv("ZENTARO_HOME");
        qputenv("ZENTARO_HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("ZENTARO_HOME", m_oldHome); }

    // Writes a settings file of the workstation folder, lines joined as the program writes them.
    void writeFile(const QString &name, const QStringList &lines)
    {
        QFile f(QDir(home.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every line ends in CRLF, the last one included.
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    QStringList fileLines(const QString &name) const
    {
        QFile f(QDir(home.path()).filePath(name));
        // A missing file gives an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // Drops the empty piece the final CRLF leaves, so lines written with writeFile come back
        // unchanged. Empty lines in the middle are kept.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    static void addProduct(const QString &code, const QString &name, const QVariant &price)
    {
        InsertRow(mainDb(), QStringLiteral("PRODUTOS"),
                  {{"ID", AllocateId(conns(), QStringLiteral("PRODUTOS"))}, {"CODIGO", code}, {"NOME", name}, {"VALOR", price}});
    }
    static void addClient(int code, const QString &name, const QString &street, const QString &city, const QString &state,
                          const QString &cep, const QString &month = QString())
    {
        InsertRow(mainDb(), QStringLiteral("CLIENTES"),
                  {{"ID", AllocateId(conns(), QStringLiteral("CLIENTES"))}, {"CODIGO", code}, {"NOME", name},
                   {"ENDERECO", street}, {"CIDADE", city}, {"ESTADO", state}, {"CEP", cep}, {"DEPEN4", month}});
    }
    static void addHistory(int client, const QDate &validity)
    {
        // History rows go to the History database. DATA is set 30 days before the validity date
        // the return list filters on.
        InsertRow(conns().db(Db::History), QStringLiteral("HISTORICO"),
                  {{"ID", AllocateId(conns(), QStringLiteral("HISTORICO"))}, {"CLIENTE", client}, {"DATA", validity.addDays(-30)},
                   {"VALIDADE", validity}, {"SERVICO", QStringLiteral("CORTE")}});
    }

    // Removed together with the fixture, so each test starts with no settings files.
    QTemporaryDir home;

private:
    QByteArray m_oldHome;
};

} // namespace orlena::test
