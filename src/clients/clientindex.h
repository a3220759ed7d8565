#pragma once
// The client search over a registry of any size: what the search lists of every client held in
// memory, so that a keystroke is answered without the server reading every row, and kept
// current with what other desks add, change and delete.
//
// How it stays current: a trigger notes every added or deleted client, and every change of what
// the list shows, with the number of the writing transaction (CLIENTES_MUDANCA). Before each
// search the desk asks, in one short statement, for the notes of every transaction from its
// mark on, with the current state of those clients. The mark is the oldest transaction still
// active when the desk last asked: every transaction below it had ended by then, so whatever
// it stored was seen, and a change still uncommitted at that moment is read the next time.
// Notes are never deleted by the program; when someone does delete some, a counter moves
// (CLIENTES_MUDANCA_LIMPEZA) and every desk reads all clients again.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace orlena {

// One client as the search lists it.
struct ClientListing {
    int code = 0;
    QString name;
    QString cnpj;
    QString address;
    QString city;
    QString phone;
    QString ref;
};

class ClientIndex {
    struct Entry {
        qint32 id = 0;
        qint32 code = 0;
        quint16 lengths[6] = {}; // bytes of NOME, CNPJ, ENDERECO, CIDADE, FONE, REF in `packed`
        QByteArray packed;       // those six as UTF-8, one after the other
        QByteArray searchKey;    // NOME in capitals without accents, as UTF-8; null when NOME already is

        QByteArrayView searchedName() const;
        ClientListing listing() const;
    };

public:
    // The index of the clients of that connection's database, one per connection for the whole
    // run, brought up to date before it is returned (the first time: every client read, about
    // a fifth of a second for 100,000 of them). Throws DbError.
    static ClientIndex &current(const QSqlDatabase &main);

    // Reads what changed since the last look; everything when it never looked, or when the
    // connection leads to another database than before. Throws DbError.
    void refresh(const QSqlDatabase &main);

    int size() const { return int(m_entries.size()); }
    // The first `count` clients in code order.
    QList<ClientListing> firstByCode(int count) const;

    // The clients whose name contains a text, both compared as SearchKey (in capitals, without
    // accents: JESS finds JÉSSICA), in code order, handed out a part at a time as the list needs them. They are those of the index when searched:
    // later refreshes do not change them.
    class Matches {
    public:
        Matches() = default;
        // At most `max` further clients; fewer means there are no more.
        QList<ClientListing> next(int max);
        bool atEnd() const { return m_position >= m_entries.size(); }

    private:
        friend class ClientIndex;
        QList<Entry> m_entries;
        QByteArray m_needle;
        qsizetype m_position = 0;
    };
    Matches search(const QString &text) const;

private:
    static Entry entryOf(int id, int code, const QString (&texts)[6]);
    void loadAll(const QSqlDatabase &main);
    void apply(QHash<int, std::optional<Entry>> &changed);

    QList<Entry> m_entries; // by code, then ID
    bool m_loaded = false;
    QString m_database;     // what the connection led to when loaded
    QVariant m_created;     // and when that database was made
    qint64 m_cleanups = 0;  // notes ever deleted, when loaded
    qint64 m_mark = 0;      // every transaction below it has been seen
    QSet<qint64> m_seen;    // transactions at or above the mark whose notes were applied
};

} // namespace orlena
