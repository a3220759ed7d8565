/*
 * A month calendar dialog with its own title bar and month buttons, plus a guard that keeps only
 * one such dialog open at a time. The constructor hides the widget's navigation bar and wires the
 * "<" and ">" buttons to page the widget. Every later page change rewrites the title through
 * MonthTitle, so title() reads the month shown. ShowCalendarOnce and CalendarIsOpen share one
 * flag, which is set only while a calendar runs modally.
 */
#include "agenda/calendar.h"

#include "ui/fields.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlena {

namespace {
// True only while ShowCalendarOnce's dialog is executing; no other code here sets it.
bool g_calendarOpen = false;
}

CalendarDialog::CalendarDialog(QWidget *parent, const QDate &shown) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calendario Zentaro"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("<"), this);
    m_previous->setToolTip(QStringLiteral("Mês anterior"));
    m_next = new QPushButton(QStringLiteral(">"), this);
    m_next->setToolTip(QStringLiteral("Próximo mês"));
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_title->setFont(f);
    top->addWidget(m_previous);
    top->addWidget(m_title, 1);
    top->addWidget(m_next);
    layout->addLayout(top);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    // An invalid date falls back to today, so the widget always opens on a real month.
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    layout->addWidget(m_calendar);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_previous, &QPushButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(m_next, &QPushButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int, int) { updateTitle(); });
    // Called once here because currentPageChanged fires only on later page changes, and the title
    // would otherwise start empty.
    updateTitle();
}

QString CalendarDialog::MonthTitle(int year, int month)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The Brazilian standalone month names are lower case, so the first letter is raised: month 3
    // gives "março", shown as "Março, " followed by the year.
    QString name = br.standaloneMonthName(month, QLocale::LongFormat);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QStringLiteral(", ") + QString::number(year);
}

QString CalendarDialog::title() const
{
    return m_title->text();
}

void CalendarDialog::updateTitle()
{
    m_title->setText(MonthTitle(m_calendar->yearShown(), m_calendar->monthShown()));
}

bool CalendarIsOpen()
{
    return g_calendarOpen;
}

bool ShowCalendarOnce(QWidget *parent)
{
    if (g_calendarOpen)
        return false;
    // The flag is raised before exec and lowered after it, so F3 pressed inside the running
    // calendar reaches the early return instead of opening a second one.
    g_calendarOpen = true;
    CalendarDialog dlg(parent);
    dlg.exec();
    g_calendarOpen = false;
    return true;
}

} // namespace orlena
