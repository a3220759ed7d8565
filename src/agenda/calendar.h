#pragma once
// "Calendario Zentaro": the month calendar the F3 key opens anywhere in the program.
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace orlena {

class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget *parent = nullptr, const QDate &shown = QDate::currentDate());

    // "Dezembro, 2026": the month as the title shows it.
    static QString MonthTitle(int year, int month);
    QString title() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }

private:
    void updateTitle();
    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

// Shows the calendar modally unless it is already shown: pressing F3 twice, or F3 inside
// the calendar, gives one calendar. Returns false when one was already open.
bool ShowCalendarOnce(QWidget *parent);
bool CalendarIsOpen();

} // namespace orlena
