#pragma once
// ".: Cadastro de atendentes/profissionais :.", the staff search "Pesquisa Vendedor", the staff
// list "Atendentes " and the photo dialog "Captura Imagem".
//
// Choosing a professional from another screen (the service counter, the appointment book,
// vouchers): call
//     const QString code = StaffSearch::choose(session.main(), this); // by a part of the name
//     const QString code = StaffList::choose(session.main(), this);   // from the whole list
// Either hands back the code of the row under the cursor however the dialog was closed (Enter,
// double click, Escape), as text ("5"), and "0" when there was no professional to choose.
#include "staff/staff.h"
#include "ui/lookup.h"
#include "ui/registryscreen.h"

#include <QImage>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orlena {

class StaffRegistry : public RegistryScreen {
    Q_OBJECT
public:
    explicit StaffRegistry(Session &session, QWidget *parent = nullptr);

    QLineEdit *field(const QString &column) const { return m_fieldsByColumn.value(column); }
    QPlainTextEdit *materials() const { return m_materials; }
    // The three-line "Confirmar / Cadastro / Alteração".
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *photoButton() const { return m_photoButton; }
    // The photograph frame; hidden when the professional has none.
    QLabel *photo() const { return m_photo; }

protected:
    void codeIsNotANumber() override;
    void recordShown(const QVariant &code) override;
    bool readyToStore() override;
    void createRecord(const QVariant &code, const ColumnValues &columns) override;
    void deleteRecord(const QVariant &code) override;

private:
    void confirm();
    void search();
    void changePhoto();
    QHash<QString, QLineEdit *> m_fieldsByColumn;
    QHash<QString, QString> m_captions;
    QPlainTextEdit *m_materials = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_photoButton = nullptr;
    QLabel *m_photo = nullptr;
};

// Professionals whose name holds what is typed (the first 25), the first 20 by name before.
class StaffSearch : public LookupDialog {
    Q_OBJECT
public:
    explicit StaffSearch(const QSqlDatabase &main, QWidget *parent = nullptr);
    static QString choose(const QSqlDatabase &main, QWidget *parent = nullptr);

protected:
    void searchChanged(const QString &text) override;

private:
    void list(const QList<StaffRow> &staff);
    QSqlDatabase m_main;
};

// Every professional, by name; Enter or a double click chooses.
class StaffList : public LookupDialog {
    Q_OBJECT
public:
    explicit StaffList(const QSqlDatabase &main, QWidget *parent = nullptr);
    static QString choose(const QSqlDatabase &main, QWidget *parent = nullptr);
};

// "Captura Imagem": stores one picture under a photo key. The photograph on file stays until
// "Confirmar" has stored the new one. "Localiza imagem" cancelled while there is one offers to
// remove it; "Confirmar" then removes it.
class PhotoCapture : public QDialog {
    Q_OBJECT
public:
    PhotoCapture(Connections &connections, qint64 key, QWidget *parent = nullptr);

    // Shows the picture of that file in the frame, ready for "Confirmar"; false (the operator
    // told) when the file holds no picture that can be read.
    bool loadPicture(const QString &path);
    QPushButton *button(const QString &caption) const;
    // A picture was stored, or the photograph removed.
    bool stored() const { return m_stored; }

private:
    void locate();
    void confirm();
    Connections &m_connections;
    qint64 m_key;
    QImage m_picture;
    bool m_onFile = false;  // a photograph is stored under the key
    bool m_remove = false;  // "Confirmar" removes it
    QLabel *m_frame = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_stored = false;
};

} // namespace orlena
