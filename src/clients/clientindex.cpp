#include "clients/clientindex.h"

#include "common/textfold.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>

namespace orlena {

namespace {

const char *const ListedColumns[6] = {"NOME", "CNPJ", "ENDERECO", "CIDADE", "FONE", "REF"};

// The monitoring row of the statement's own transaction: the oldest transaction that was still
// active when it started. Everything below had ended, so its snapshot holds all they stored.
// The database's creation moment tells one database from another at the same place (a restored
// backup numbers its transactions anew).
const QString OwnTransaction = QStringLiteral("FROM MON$TRANSACTIONS T CROSS JOIN MON$DATABASE D "
                                              "WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION");

bool byCode(int codeA, int idA, int codeB, int idB)
{
    return codeA != codeB ? codeA < codeB : idA < idB;
}

} // namespace

ClientIndex &ClientIndex::current(const QSqlDatabase &main)
{
    static QHash<QString, std::shared_ptr<ClientIndex>> indexes;
    std::shared_ptr<ClientIndex> &index = indexes[main.connectionName()];
    if (!index)
        index = std::make_shared<ClientIndex>();
    index->refresh(main);
    return *index;
}

QByteArrayView ClientIndex::Entry::searchedName() const
{
    if (!searchKey.isNull())
        return searchKey;
    return QByteArrayView(packed.constData(), lengths[0]);
}

ClientListing ClientIndex::Entry::listing() const
{
    QString texts[6];
    qsizetype at = 0;
    for (int i = 0; i < 6; ++i) {
        texts[i] = QString::fromUtf8(packed.constData() + at, lengths[i]);
        at += lengths[i];
    }
    return {code, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]};
}

ClientIndex::Entry ClientIndex::entryOf(int id, int code, const QString (&texts)[6])
{
    Entry e;
    e.id = id;
    e.code = code;
    QByteArray bytes[6];
    qsizetype total = 0;
    for (int i = 0; i < 6; ++i) {
        bytes[i] = texts[i].toUtf8();
        total += bytes[i].size();
    }
    e.packed.reserve(total);
    for (int i = 0; i < 6; ++i) {
        e.packed += bytes[i];
        e.lengths[i] = quint16(bytes[i].size());
    }
    const QString key = SearchKey(texts[0]);
    if (key != texts[0])
        e.searchKey = key.toUtf8();
    return e;
}

void ClientIndex::loadAll(const QSqlDatabase &main)
{
    // Notes of transactions numbered above the current one can only come from before the
    // database was restored from a backup (numbering starts again); left there, every desk
    // would read them again at each search.
    try {
        RunSql(main, QStringLiteral("DELETE FROM CLIENTES_MUDANCA WHERE TRANSACAO > CURRENT_TRANSACTION"));
    } catch (const DbError &) {
        // Another desk clearing them at the same time; they only cost time, never a client.
    }
    // Read before the snapshot: notes deleted from here on make the next look start afresh.
    const qint64 cleanups =
        SqlValue(main, QStringLiteral("SELECT GEN_ID(CLIENTES_MUDANCA_LIMPEZA, 0) FROM RDB$DATABASE")).value_or(0).toLongLong();
    QList<Entry> entries;
    qint64 mark = 0;
    QVariant created;
    QSet<qint64> seen;
    // One transaction: its mark, the notes it already holds and its rows come from the same
    // snapshot.
    UnitOfWork work(main);
    {
        SqlRows own = RunSql(work.db(), QStringLiteral("SELECT T.MON$OLDEST_ACTIVE AS MARCA, D.MON$CREATION_DATE AS CRIADO ")
                                            + OwnTransaction);
        if (!own.next())
            throw DbError(QStringLiteral("O servidor não informou a transação da pesquisa de clientes."));
        mark = own.value("MARCA").toLongLong();
        created = own.value("CRIADO");
    }
    {
        SqlRows notes = RunSql(work.db(),
                               QStringLiteral("SELECT TRANSACAO FROM CLIENTES_MUDANCA WHERE TRANSACAO >= ? GROUP BY TRANSACAO"),
                               {mark});
        while (notes.next())
            seen.insert(notes.value("TRANSACAO").toLongLong());
    }
    {
        SqlRows rows = RunSql(work.db(), QStringLiteral("SELECT ID, CODIGO, NOME, CNPJ, ENDERECO, CIDADE, FONE, REF FROM CLIENTES"));
        QString texts[6];
        while (rows.next()) {
            for (int i = 0; i < 6; ++i)
                texts[i] = rows.text(ListedColumns[i]);
            entries.push_back(entryOf(rows.integer("ID"), rows.integer("CODIGO"), texts));
        }
    }
    work.commit();
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return byCode(a.code, a.id, b.code, b.id); });
    m_entries = std::move(entries);
    m_mark = mark;
    m_created = created;
    m_cleanups = cleanups;
    m_database = main.hostName() + QLatin1Char(':') + main.databaseName();
    m_seen = std::move(seen);
    m_loaded = true;
}

void ClientIndex::refresh(const QSqlDatabase &main)
{
    if (!m_loaded || m_database != main.hostName() + QLatin1Char(':') + main.databaseName()) {
        loadAll(main);
        return;
    }
    // The one statement of every keystroke: the new mark, and the transactions with notes from
    // the old mark on (as a rule none, or the few of the last moments).
    qint64 mark = m_mark;
    bool sameDatabase = true;
    QList<qint64> fresh;
    qint64 freshNotes = 0;
    {
        SqlRows rows = RunSql(main,
                              QStringLiteral("SELECT T.MON$OLDEST_ACTIVE AS MARCA, D.MON$CREATION_DATE AS CRIADO, "
                                             "GEN_ID(CLIENTES_MUDANCA_LIMPEZA, 0) AS LIMPEZA, L.TRANSACAO, L.NOTAS "
                                             "FROM MON$TRANSACTIONS T CROSS JOIN MON$DATABASE D "
                                             "LEFT JOIN (SELECT TRANSACAO, COUNT(*) AS NOTAS FROM CLIENTES_MUDANCA "
                                             "WHERE TRANSACAO >= ? GROUP BY TRANSACAO) L ON 1 = 1 "
                                             "WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION"),
                              {m_mark});
        bool answered = false;
        while (rows.next()) {
            answered = true;
            mark = rows.value("MARCA").toLongLong();
            // Transaction numbers never go back in one database.
            if (rows.value("CRIADO") != m_created || mark < m_mark || rows.value("LIMPEZA").toLongLong() != m_cleanups) {
                sameDatabase = false;
                break;
            }
            const QVariant transaction = rows.value("TRANSACAO");
            if (transaction.isNull() || m_seen.contains(transaction.toLongLong()))
                continue;
            fresh << transaction.toLongLong();
            freshNotes += rows.value("NOTAS").toLongLong();
        }
        if (!answered)
            throw DbError(QStringLiteral("O servidor não informou a transação da pesquisa de clientes."));
    }
    // Another database where this one was (a backup restored: its numbers mean nothing to the
    // mark), notes deleted that may not have been read, or so many changes (clients created in
    // bulk) that reading everything is quicker.
    if (!sameDatabase || freshNotes > 2000) {
        loadAll(main);
        return;
    }
    if (!fresh.isEmpty()) {
        // A transaction's notes all become visible when it commits, so a transaction seen once
        // has been seen whole; its clients are read as they are now.
        QHash<int, std::optional<Entry>> changed;
        QString texts[6];
        QVariantList binds;
        for (qint64 t : fresh)
            binds << t;
        RunSqlInBatches(
            main,
            QStringLiteral("SELECT L.IDCLIENTE, C.ID, C.CODIGO, C.NOME, C.CNPJ, C.ENDERECO, C.CIDADE, C.FONE, C.REF "
                           "FROM CLIENTES_MUDANCA L LEFT JOIN CLIENTES C ON C.ID = L.IDCLIENTE "
                           "WHERE L.TRANSACAO IN (%1)"),
            binds,
            [&](SqlRows &rows) {
                const QVariant id = rows.value("IDCLIENTE");
                if (id.isNull())
                    return;
                if (rows.value("ID").isNull()) {
                    changed.insert(id.toInt(), std::nullopt);
                } else {
                    for (int i = 0; i < 6; ++i)
                        texts[i] = rows.text(ListedColumns[i]);
                    changed.insert(id.toInt(), entryOf(id.toInt(), rows.integer("CODIGO"), texts));
                }
            },
            50);
        apply(changed);
        for (qint64 t : fresh)
            m_seen.insert(t);
    }
    // Transactions below the new mark cannot bring notes any more.
    m_mark = mark;
    m_seen.removeIf([this](qint64 t) { return t < m_mark; });
}

void ClientIndex::apply(QHash<int, std::optional<Entry>> &changed)
{
    if (changed.isEmpty())
        return;
    m_entries.removeIf([&](const Entry &e) { return changed.contains(e.id); });
    const qsizetype kept = m_entries.size();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        if (it.value())
            m_entries.push_back(std::move(*it.value()));
    const auto order = [](const Entry &a, const Entry &b) { return byCode(a.code, a.id, b.code, b.id); };
    std::sort(m_entries.begin() + kept, m_entries.end(), order);
    std::inplace_merge(m_entries.begin(), m_entries.begin() + kept, m_entries.end(), order);
}

QList<ClientListing> ClientIndex::firstByCode(int count) const
{
    QList<ClientListing> list;
    for (qsizetype i = 0; i < m_entries.size() && list.size() < count; ++i)
        list << m_entries.at(i).listing();
    return list;
}

ClientIndex::Matches ClientIndex::search(const QString &text) const
{
    Matches m;
    m.m_entries = m_entries;
    m.m_needle = SearchKey(text).toUtf8();
    return m;
}

QList<ClientListing> ClientIndex::Matches::next(int max)
{
    QList<ClientListing> list;
    const QByteArrayView needle(m_needle);
    while (m_position < m_entries.size() && list.size() < max) {
        const Entry &e = m_entries.at(m_position++);
        if (e.searchedName().indexOf(needle) >= 0)
            list << e.listing();
    }
    return list;
}

} // namespace orlena
