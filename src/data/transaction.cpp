#include "data/transaction.h"

#include <QSqlError>

namespace orlena {

namespace {
// The transaction's failure, noted so that a lost server is opened again by the next act.
DbError failed(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return DbError::notConnected(db.databaseName());
    DbError e(db.lastError());
    NoteFailure(db, e);
    return e;
}
} // namespace

UnitOfWork::UnitOfWork(QSqlDatabase db) : m_db(std::move(db))
{
    // An act begins here: after a lost server its connections come back first.
    BeforeStatement(m_db);
    if (!m_db.transaction())
        throw failed(m_db);
    m_open = true;
    m_mark.emplace(m_db);
}

UnitOfWork::~UnitOfWork()
{
    if (m_open)
        m_db.rollback();
}

void UnitOfWork::commit()
{
    if (!m_open)
        return;
    if (!m_db.commit()) {
        const DbError err = failed(m_db);
        m_db.rollback();
        m_open = false;
        m_mark.reset();
        throw err;
    }
    m_open = false;
    m_mark.reset();
}

} // namespace orlena
