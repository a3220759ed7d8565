#pragma once
// Hearing of other desks' bookings: the trigger on AGENDA posts the event AGENDA_CHANGED when a
// booking is stored, changed or deleted, and the server hands it to every desk that listens on
// its agenda connection, as soon as the change is committed. A desk fills its grid again when it
// hears it; no desk reads the day over and over to find out.
#include "platform/connections.h"

#include <QObject>
#include <QPointer>

class QSqlDriver;

namespace orlena {

inline const QString AgendaChangedEvent = QStringLiteral("AGENDA_CHANGED");

class AgendaWatch : public QObject {
    Q_OBJECT
public:
    explicit AgendaWatch(Connections &connections, QObject *parent = nullptr);
    // Stops listening: events are only for the screen that shows the book.
    ~AgendaWatch() override;

    // Listens on the agenda connection unless it already does: the first time, and again after
    // the connection was opened anew (a listening belongs to one attachment). False when the
    // engine cannot deliver events here (local files worked by one desk): the screen's own
    // refresh points remain.
    bool watch();
    bool live() const;
    // Opens the agenda connection again after it was lost and listens on it again. False with
    // the reason in *error when the database cannot be reached.
    bool reconnect(QString *error = nullptr);

Q_SIGNALS:
    // A booking changed somewhere (this desk's own included).
    void changed();

private:
    Connections &m_connections;
    QPointer<QSqlDriver> m_driver; // the driver whose notifications reach changed()
};

} // namespace orlena
