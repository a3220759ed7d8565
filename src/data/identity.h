#pragma once
// Record identity: every new row's ID is the next value of its table's server generator.
#include "platform/connections.h"

#include <QHash>
#include <QPair>
#include <QString>

namespace orlena {

// Reads the next value of the named generator (any letter case) from the database that holds
// it. A value once read is never handed out again, whether or not its row is stored.
// Throws DbError when the generator is unknown or the read fails.
int AllocateId(Connections &connections, const QString &generator);

// Reserves `count` consecutive values of the generator in one read, for work that stores many
// rows at once (the same values `count` calls of AllocateId could have given), and returns the
// first of them. Throws DbError; std::invalid_argument when count is not positive.
int AllocateIds(Connections &connections, const QString &generator, int count);

// IDs for a piece of work that writes rows of several tables: taken from the generators in
// blocks, so that a closing of many lines does not ask the server once per row. Values left
// over when the work ends are simply never used.
class IdPool {
public:
    explicit IdPool(Connections &connections, int block = 16) : m_connections(connections), m_block(block) {}
    int next(const QString &generator);

private:
    Connections &m_connections;
    int m_block;
    QHash<QString, QPair<int, int>> m_free; // generator -> (next value, values left)
};

} // namespace orlena
