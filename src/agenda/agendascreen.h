#pragma once
// ":: Agenda de Servicos ::": one day of the appointment book as a grid of time slots (rows) by
// professionals (columns). The receptionist walks the slots with the arrows, presses Enter on
// one and types the client, phone, service and note, Enter after Enter down to
// "&C-Confirma ". Other desks' bookings appear by themselves on the server.
#include "agenda/agenda.h"
#include "data/session.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace orlena {

class AgendaWatch;
class DayGridModel;

class AgendaScreen : public QDialog {
    Q_OBJECT
public:
    explicit AgendaScreen(Session &session, QWidget *parent = nullptr);
    ~AgendaScreen() override;

    // The slot chosen on the grid: its time and professional.
    struct Slot {
        QString time;
        int code = 0;
        QString name;
    };
    std::optional<Slot> selectedSlot() const { return m_slot; }
    bool showsBooking() const { return m_booked; }
    QString modeText() const;
    const DayGrid &dayGrid() const;
    // Whether other desks' bookings reach this screen by themselves.
    bool hearsOtherDesks() const;

    QDateEdit *dateField() const { return m_date; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLineEdit *openingField() const { return m_opening; }
    QLineEdit *closingField() const { return m_closing; }
    QComboBox *slotLengthList() const { return m_length; }
    QPushButton *configureButton() const { return m_configure; }
    QTableView *grid() const { return m_grid; }
    QLineEdit *clientField() const { return m_client; }
    QToolButton *clientSearchButton() const { return m_search; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *serviceField() const { return m_service; }
    QLineEdit *noteField() const { return m_note; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTop();
    QWidget *buildFields();
    // Builds the rows and columns again and fills them.
    void rebuild();
    // Reads the day's bookings again into the grid; the selection and the typed fields stay.
    void fill();
    // Runs a read of the book; a lost connection is opened again once. False when it failed
    // (the failure was shown).
    bool readBook(const std::function<void()> &read);
    void slotChosen(const QModelIndex &index);
    void showSlot();
    void selectSlotOnGrid();
    void setFieldsEnabled(bool on);
    QStringList fieldTexts() const;
    // Whether the operator changed the fields since the slot was shown.
    bool slotEdited() const;
    void confirm();
    void deleteSlot();
    void searchClient();
    void configure();
    void printDay();
    SlotTimes currentTimes() const;

    Session &m_session;
    AgendaWatch *m_watch = nullptr;
    DayGridModel *m_model = nullptr;
    std::optional<Slot> m_slot;
    bool m_booked = false;
    bool m_refillQueued = false;
    QStringList m_shown; // the fields as the slot was shown

    QDateEdit *m_date = nullptr;
    QToolButton *m_refresh = nullptr;
    QLineEdit *m_opening = nullptr;
    QLineEdit *m_closing = nullptr;
    QComboBox *m_length = nullptr;
    QPushButton *m_configure = nullptr;
    QLabel *m_notice = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_slotCode = nullptr;
    QLabel *m_slotTime = nullptr;
    QLabel *m_mode = nullptr;
    QLineEdit *m_client = nullptr;
    QToolButton *m_search = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_service = nullptr;
    QLineEdit *m_note = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace orlena
