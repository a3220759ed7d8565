#include "agenda/agendawatch.h"

#include "platform/sql.h"

#include <QSqlDriver>
#include <QSqlError>

namespace orlena {

AgendaWatch::AgendaWatch(Connections &connections, QObject *parent) : QObject(parent), m_connections(connections) {}

AgendaWatch::~AgendaWatch()
{
    if (m_driver && m_driver->subscribedToNotifications().contains(AgendaChangedEvent))
        m_driver->unsubscribeFromNotification(AgendaChangedEvent);
}

bool AgendaWatch::live() const
{
    const QSqlDatabase db = m_connections.db(Db::Agenda);
    return db.isOpen() && db.driver()->subscribedToNotifications().contains(AgendaChangedEvent);
}

bool AgendaWatch::watch()
{
    const QSqlDatabase db = m_connections.db(Db::Agenda);
    if (!db.isOpen())
        return false;
    QSqlDriver *driver = db.driver();
    if (!driver->hasFeature(QSqlDriver::EventNotifications))
        return false;
    if (m_driver != driver) {
        if (m_driver)
            disconnect(m_driver, nullptr, this, nullptr);
        m_driver = driver;
        connect(driver, &QSqlDriver::notification, this, [this](const QString &name) {
            if (name.compare(AgendaChangedEvent, Qt::CaseInsensitive) == 0)
                Q_EMIT changed();
        });
    }
    if (driver->subscribedToNotifications().contains(AgendaChangedEvent))
        return true;
    if (!driver->subscribeToNotification(AgendaChangedEvent))
        return false;
    // The driver takes the first notice after a subscription for the server's answer to it and
    // passes it on to no one: were that another desk's booking, this desk would miss it. This
    // desk's own notice goes first (every desk then reads its day once more, which costs little).
    RunSql(db, QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'AGENDA_CHANGED'; END"));
    return true;
}

bool AgendaWatch::reconnect(QString *error)
{
    // After a lost server the shared layer opens all five connections again before the next
    // statement: it goes first, so that it does not undo this reconnection and its listening.
    try {
        BeforeStatement(m_connections.db(Db::Agenda));
    } catch (const DbError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    QSqlDatabase db = m_connections.db(Db::Agenda);
    db.close();
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    watch();
    return true;
}

} // namespace orlena
