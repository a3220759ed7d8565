#pragma once
// Operations that write several rows run in one transaction: all of it is stored or none.
#include "platform/connections.h"
#include "platform/dberror.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QThread>
#include <optional>
#include <utility>

namespace orlena {

// A scoped transaction: commit() stores the work; leaving the scope without it rolls back.
// Let every query of the work go out of scope before commit().
class UnitOfWork {
public:
    explicit UnitOfWork(QSqlDatabase db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    QSqlDatabase db() const { return m_db; }
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
    std::optional<TransactionMark> m_mark;
};

// Runs work(db) in a transaction and commits it. When another workstation changed the same
// row at the same time the whole work is run again, a bounded number of times, after a pause
// of random length that grows with each attempt (a desk that retried at once would find the
// other desk's next change there again, every time: two desks closing comandas back to back
// lock the same cash session row each time, and five quick attempts were seen to lose them all
// on a busy server); any other error rolls back and is thrown to the caller.
template <class Work>
auto RunInTransaction(QSqlDatabase db, Work &&work, int attempts = 12)
{
    for (int attempt = 1;; ++attempt) {
        try {
            UnitOfWork unit(db);
            if constexpr (std::is_void_v<decltype(work(db))>) {
                work(db);
                unit.commit();
                return;
            } else {
                auto result = work(db);
                unit.commit();
                return result;
            }
        } catch (const DbError &e) {
            if (!e.isUpdateConflict() || attempt >= attempts)
                throw;
            QThread::msleep(1 + QRandomGenerator::global()->bounded(20u * unsigned(attempt)));
        }
    }
}

} // namespace orlena
