#include "data/transaction.h"

#include <QSqlError>

namespace orlena {

UnitOfWork::UnitOfWork(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw DbError(m_db.lastError());
    m_open = true;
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
        const QSqlError err = m_db.lastError();
        m_db.rollback();
        m_open = false;
        throw DbError(err);
    }
    m_open = false;
}

} // namespace orlena
