/*
 * Holds the professionals' registry on top of RegistryScreen, the two lookup dialogs that choose a
 * professional, and the photo capture dialog. The registry binds each field to a VENDEDOR column,
 * checks the date and the amounts in readyToStore, and hands creation and deletion to
 * CreateStaffMember and DeleteStaffMember, which handle the photograph under StaffPhotoKey with
 * them. recordShown reloads the photograph for the code on screen; changePhoto opens PhotoCapture
 * and then shows the result. StaffSearch queries again at each change of its text, while StaffList
 * reads everyone once. PhotoCapture keeps a chosen picture or a removal pending until "Confirmar".
 */
#include "staff/staffscreens.h"

#include "common/numberformat.h"
#include "platform/catalog.h"
#include "staff/photos.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace orlena {

namespace {
const QString Attention = QStringLiteral("ATENÇÃO");

// The photograph label of the registry and the preview of the capture dialog both use this; the
// pixmap is centred in a label of fixed size.
QLabel *frameFor(QWidget *parent, QSize size)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

StaffRegistry::StaffRegistry(Session &session, QWidget *parent)
    : RegistryScreen(session,
                     {StaffTable, QStringLiteral(".: Cadastro de atendentes/profissionais :."),
                      QStringLiteral("Cadastro de Atendentes"), QStringLiteral("Não cadastrado - Deseja cadastrar ?"),
                      true},
                     parent)
{
    // Anterior and Proximo are the moves this registry has, as captioned buttons.
    navigation()->hide();
    // These captions are looked up through button() in the connections below, so both must match.
    addToolButtons({"Novo", "Alterar", "Excluir", "Pesquisa", "Anterior", "Proximo", "Retornar"});

    FormRows rows(this);
    rows.add(QStringLiteral("Codigo"), codeField());
    // This table sets both the fields and, through `walk`, the order in which Enter moves between
    // them.
    const struct {
        const char *column;
        const char *caption;
        bool capitals;
    } texts[] = {{"NOME", "Profissional", true}, {"ENDERECO", "Endereço", true}, {"CIDADE", "Cidade", true},
                 {"ESTADO", "Estado", true},     {"CEP", "CEP", false},          {"CNPJ", "CPF", false},
                 {"ESTADUAL", "RG", false},      {"FONE", "Telefone", false}};
    for (const auto &t : texts) {
        const QString column = QLatin1String(t.column);
        QLineEdit *edit = rows.line(QString::fromUtf8(t.caption), TextWidth(main(), QStringLiteral("VENDEDOR"), column, 20),
                                    t.column);
        if (t.capitals)
            ForceUpperCase(edit);
        // Besides binding, m_captions gives readyToStore the field name to show in its notices.
        fields().bind(column, edit);
        m_fieldsByColumn.insert(column, edit);
        m_captions.insert(column, QString::fromUtf8(t.caption));
    }
    QLineEdit *admission = rows.line(QStringLiteral("Data da admissão"), 8, "ADMISSAO");
    DateMask(admission);
    fields().bind(QStringLiteral("ADMISSAO"), admission, BoundFields::Kind::Date);
    QLineEdit *salary = rows.line(QStringLiteral("Salario"), 14, "SALARIO");
    fields().bind(QStringLiteral("SALARIO"), salary, BoundFields::Kind::Decimal);
    m_fieldsByColumn.insert(QStringLiteral("ADMISSAO"), admission);
    m_fieldsByColumn.insert(QStringLiteral("SALARIO"), salary);
    m_captions.insert(QStringLiteral("ADMISSAO"), QStringLiteral("Data da admissão"));
    m_captions.insert(QStringLiteral("SALARIO"), QStringLiteral("Salario"));

    // The photograph beside the fields, its button under it.
    // Without a photograph its frame goes; its place stays, so that nothing moves.
    auto *photoColumn = new QVBoxLayout;
    auto *photoBox = new QWidget(this);
    // 185 × 167: the 183 × 165 bitmap plus one pixel of the label's box on each side. photoBox
    // keeps this size while m_photo is hidden.
    photoBox->setFixedSize(PhotoBitmapSize + QSize(2, 2));
    m_photo = frameFor(photoBox, PhotoBitmapSize + QSize(2, 2));
    m_photo->setObjectName(QStringLiteral("foto"));
    m_photo->setFrameShape(QFrame::Box);
    m_photoButton = new QPushButton(QStringLiteral("Colocar/Alterar Foto"), this);
    m_photoButton->setAutoDefault(false);
    EnterPresses(m_photoButton, m_photoButton);
    photoColumn->addWidget(photoBox, 0, Qt::AlignHCenter);
    photoColumn->addWidget(m_photoButton);
    photoColumn->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(rows.layout(), 1);
    top->addSpacing(12);
    top->addLayout(photoColumn);
    frame().body()->addLayout(top);

    // The materials rented to the professional, and what is deducted for them.
    auto *materialsCaption = new QLabel(QStringLiteral("Listar os materias alugados/sobre a responsabilidade do atendente"), this);
    m_materials = new QPlainTextEdit(this);
    m_materials->setObjectName(QStringLiteral("MATERIAIS"));
    // Tab leaves the memo instead of inserting a tab character.
    m_materials->setTabChangesFocus(true);
    m_materials->setFixedHeight(90);
    m_materials->setToolTip(QStringLiteral("Enter passa ao campo seguinte; Shift+Enter muda de linha"));
    materialsCaption->setBuddy(m_materials);
    fields().bind(QStringLiteral("MATERIAIS"), m_materials, BoundFields::Kind::Memo);
    m_confirm = new QPushButton(QStringLiteral("Confirmar\nCadastro\nAlteração"), this);
    m_confirm->setObjectName(QStringLiteral("confirmar"));
    // With autoDefault off, focusing this button does not make it the dialog's default button, so
    // Enter in other fields does not click it.
    m_confirm->setAutoDefault(false);
    m_confirm->setMinimumWidth(110);
    m_confirm->setFixedHeight(90);
    EnterPresses(m_confirm, m_confirm);
    auto *materialsRow = new QHBoxLayout;
    materialsRow->addWidget(m_materials, 1);
    materialsRow->addWidget(m_confirm);
    frame().body()->addWidget(materialsCaption);
    frame().body()->addLayout(materialsRow);

    auto *rentRow = new QHBoxLayout;
    auto *rentCaption = new QLabel(QStringLiteral("Total Materiais"), this);
    auto *rent = new QLineEdit(this);
    rent->setObjectName(QStringLiteral("ALUGUEL"));
    rent->setMaxLength(14);
    rent->setFixedWidth(WidthForChars(rent, 12));
    rentCaption->setBuddy(rent);
    const QString hint = QStringLiteral("Informar o valor a descontar do atendente no fechamento do periodo\n"
                                        "referente aos materiais  e ou espaço alugados  a ele.");
    auto *rentHint = new QLabel(hint, this);
    rent->setToolTip(hint);
    rentRow->addWidget(rentCaption);
    rentRow->addWidget(rent);
    rentRow->addSpacing(12);
    rentRow->addWidget(rentHint, 1);
    frame().body()->addLayout(rentRow);
    fields().bind(QStringLiteral("ALUGUEL"), rent, BoundFields::Kind::Decimal);
    m_fieldsByColumn.insert(QStringLiteral("ALUGUEL"), rent);
    m_captions.insert(QStringLiteral("ALUGUEL"), QStringLiteral("Total Materiais"));
    // Both amounts are typed with a decimal comma and aligned right.
    for (QLineEdit *amount : {salary, rent}) {
        DecimalCommaField(amount);
        amount->setAlignment(Qt::AlignRight);
    }

    // Leaving the code field shows the professional (or offers to create one) and moves on to
    // "Profissional"; from there Enter walks the fields and ends on confirming.
    m_firstField = field(QStringLiteral("NOME"));
    QList<QWidget *> walk;
    for (const auto &t : texts)
        walk << field(QLatin1String(t.column));
    // After the text fields come admission, salary, materials and rent; Enter on rent then presses
    // the confirm button.
    walk << admission << salary << m_materials << rent;
    EnterWalk(walk);
    QWidget::setTabOrder(codeField(), walk.first());
    EnterPresses(rent, m_confirm);
    QWidget::setTabOrder(rent, m_confirm);
    enableWithFields(m_confirm);

    connect(button(QStringLiteral("Novo")), &QPushButton::clicked, this, [this] { offerNextCode(); });
    // "Alterar" stores nothing: with a professional on screen it only moves the cursor to
    // "Profissional".
    connect(button(QStringLiteral("Alterar")), &QPushButton::clicked, this, [this] {
        if (currentCode().isValid())
            m_firstField->setFocus();
    });
    connect(button(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(button(QStringLiteral("Pesquisa")), &QPushButton::clicked, this, [this] { search(); });
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, [this] { move(Move::Previous); });
    connect(button(QStringLiteral("Proximo")), &QPushButton::clicked, this, [this] { move(Move::Next); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, [this] { reject(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_photoButton, &QPushButton::clicked, this, [this] { changePhoto(); });

    // The screen opens on the first professional.
    move(Move::First);
    codeField()->setFocus();
    resize(760, sizeHint().height());
}

void StaffRegistry::codeIsNotANumber()
{
    // Three cases: an empty field restores the code on screen; a number such as "0" or "-4" gives
    // the notice and restores it; text such as "ABC" closes the dialog.
    const QString typed = codeField()->text().trimmed();
    const QString shown = currentCode().isValid() ? codeText(currentCode()) : QString();
    if (typed.isEmpty()) {
        // An emptied field (after answering "Não") is no code at all: the professional on
        // screen stays, and Novo or the code can still be given.
        codeField()->setText(shown);
        return;
    }
    if (CodeNumber(typed)) {
        ShowNotice(QStringLiteral("O código deve ser um número maior que zero."), this);
        codeField()->setText(shown);
        codeField()->setFocus();
        codeField()->selectAll();
        return;
    }
    // Letters in the code field end the work on the registry.
    reject();
}

void StaffRegistry::recordShown(const QVariant &code)
{
    // A photograph belongs to a professional on file.
    m_photoButton->setEnabled(code.isValid());
    // The label is hidden and emptied before loading, so a missing or unreadable photograph leaves
    // only the reserved space.
    m_photo->hide();
    m_photo->clear();
    if (!code.isValid())
        return;
    try {
        const QImage picture = LoadPhoto(*session().connections, StaffPhotoKey(code.toInt()));
        if (!picture.isNull()) {
            m_photo->setPixmap(QPixmap::fromImage(picture));
            m_photo->show();
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

bool StaffRegistry::readyToStore()
{
    QLineEdit *admission = field(QStringLiteral("ADMISSAO"));
    // The mask's slashes and blanks are stripped first, so an untouched "  /  /  " counts as no
    // date and passes; any other text must be a valid date.
    const bool blankDate = admission->text().remove(QLatin1Char('/')).trimmed().isEmpty();
    if (!blankDate && !FieldDate(admission)) {
        ShowNotice(QStringLiteral("Data inválida em \"Data da admissão\": %1\r\nDigite dia, mês e ano (dd/mm/aa).")
                   .arg(admission->displayText()),
               this);
        admission->setFocus();
        admission->selectAll();
        return false;
    }
    for (const char *column : {"SALARIO", "ALUGUEL"}) {
        QLineEdit *amount = field(QLatin1String(column));
        const QString text = amount->text().trimmed();
        // First the text must parse as a number; then CheckStaffAmount refuses one below zero,
        // such as "-5,00", which parses but is refused.
        if (!text.isEmpty() && !ParseNumberText(text)) {
            ShowNotice(QStringLiteral("Valor inválido em \"%1\": %2\r\nDigite somente números, com vírgula nos centavos.")
                       .arg(m_captions.value(QLatin1String(column)), text.left(40)),
                   this);
            amount->setFocus();
            amount->selectAll();
            return false;
        }
        try {
            CheckStaffAmount(QLatin1String(column), text.isEmpty() ? QVariant() : QVariant(*ParseNumberText(text)),
                             m_captions.value(QLatin1String(column)));
        } catch (const InputRefused &e) {
            ShowNotice(e.text, this);
            amount->setFocus();
            amount->selectAll();
            return false;
        }
    }
    return true;
}

void StaffRegistry::createRecord(const QVariant &code, const ColumnValues &columns)
{
    // Goes through CreateStaffMember, so a photograph left under the code's key goes in the same
    // act.
    CreateStaffMember(*session().connections, code.toInt(), columns);
}

void StaffRegistry::deleteRecord(const QVariant &code)
{
    // DeleteStaffMember removes the photograph together with the row.
    DeleteStaffMember(*session().connections, code.toInt());
}

void StaffRegistry::confirm()
{
    // Nothing to store when no professional is shown and no new code was given.
    if (!currentCode().isValid() && !newCode().isValid()) {
        ShowNotice(QStringLiteral("Nenhum profissional na tela: digite o código ou clique em Novo."), this);
        codeField()->setFocus();
        return;
    }
    // A store that failed has shown the server's text; it is never followed by the notice.
    if (!storeChanges(true))
        return;
    ShowNotice(QStringLiteral("   Arquivo Atualizado...     "), this);
    codeField()->setFocus();
    codeField()->selectAll();
}

void StaffRegistry::search()
{
    // Pending changes are stored before the search opens; when storing does not succeed, the
    // search is not opened.
    if (!storeChanges())
        return;
    const std::optional<int> code = CodeNumber(StaffSearch::choose(main(), this));
    // An empty choice, or a code of 0 or below, leaves the screen as it was.
    if (code && *code > 0 && showCode(*code)) {
        codeField()->setFocus();
        codeField()->selectAll();
    }
}

void StaffRegistry::changePhoto()
{
    if (!currentCode().isValid())
        return;
    // For code 5 the photograph's key is 1000005.
    PhotoCapture capture(*session().connections, StaffPhotoKey(currentCode().toInt()), this);
    capture.exec();
    // Runs whether the dialog stored, removed or was closed, so the screen always shows what the
    // photos database holds.
    recordShown(currentCode());
}

StaffSearch::StaffSearch(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Pesquisa Vendedor"), QStringLiteral("Pesquisa Vendedor"),
                    QStringLiteral("Digite Pesquisar"), QStringLiteral("Digite o nome ou somente parte dele"), true, true,
                    false, false, QStringLiteral("0")},
                   {{QStringLiteral("CODIGO"), Qt::AlignRight | Qt::AlignVCenter}, {QStringLiteral("NOME")}}, 0, parent)
    , m_main(main)
{
    // The same width that StaffNamesContaining uses to answer nothing for longer texts.
    searchEdit()->setMaxLength(TextWidth(main, QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), 30));
    try {
        list(FirstStaffByName(main, 20));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    searchEdit()->setFocus();
    resize(520, 420);
}

QString StaffSearch::choose(const QSqlDatabase &main, QWidget *parent)
{
    StaffSearch search(main, parent);
    search.exec();
    return search.chosenCode();
}

void StaffSearch::searchChanged(const QString &text)
{
    try {
        // Each change of the text queries again, for at most 25 names.
        list(StaffNamesContaining(m_main, text, 25));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

void StaffSearch::list(const QList<StaffRow> &staff)
{
    QList<QStringList> rows;
    for (const StaffRow &s : staff)
        rows << QStringList{QString::number(s.code), s.name};
    // `this->` is needed because the local list `rows` hides the rows() member.
    this->rows()->setRows(rows);
    grid()->resizeColumnToContents(0);
}

StaffList::StaffList(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Atendentes "), QStringLiteral("Atendentes"), QString(), QString(), false, true, false,
                    false, QStringLiteral("0")},
                   {{QStringLiteral("CODIGO"), Qt::AlignRight | Qt::AlignVCenter}, {QStringLiteral("NOME")}}, 0, parent)
{
    try {
        QList<QStringList> rows;
        for (const StaffRow &s : AllStaff(main))
            rows << QStringList{QString::number(s.code), s.name};
        this->rows()->setRows(rows);
    } catch (const std::exception &e) {
        // A failed read leaves an empty grid, but the dialog still opens.
        ShowFailure(e, this);
    }
    grid()->resizeColumnToContents(0);
    grid()->setFocus();
    resize(460, 420);
}

QString StaffList::choose(const QSqlDatabase &main, QWidget *parent)
{
    StaffList list(main, parent);
    list.exec();
    return list.chosenCode();
}

PhotoCapture::PhotoCapture(Connections &connections, qint64 key, QWidget *parent)
    : QDialog(parent), m_connections(connections), m_key(key)
{
    setWindowTitle(QStringLiteral("Captura Imagem"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Captura Imagem"));
    auto *box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    m_frame = frameFor(box, PhotoFrameSize);
    m_frame->setObjectName(QStringLiteral("imagem"));
    boxLayout->addWidget(m_frame);
    box->setFixedSize(PhotoFrameSize + QSize(4, 4));
    frame.body()->addWidget(box, 0, Qt::AlignHCenter);
    frame.buttonsFromLeft();
    for (const char *caption : {"Localiza imagem", "Confirmar", "Fechar"})
        m_buttons << frame.addButton(QString::fromUtf8(caption));
    connect(button(QStringLiteral("Localiza imagem")), &QPushButton::clicked, this, [this] { locate(); });
    connect(button(QStringLiteral("Confirmar")), &QPushButton::clicked, this, [this] { confirm(); });
    connect(button(QStringLiteral("Fechar")), &QPushButton::clicked, this, [this] { reject(); });
    // Nothing to store until a picture was chosen.
    button(QStringLiteral("Confirmar"))->setEnabled(false);

    // The photograph on file, for comparison, until another picture is chosen.
    try {
        const QImage current = LoadPhoto(connections, key);
        // Only the left 177 × 165 of the stored 183 × 165 bitmap is shown, the frame's part
        // without the white strip.
        m_onFile = !current.isNull();
        if (m_onFile)
            m_frame->setPixmap(QPixmap::fromImage(current.copy(QRect(QPoint(0, 0), PhotoFrameSize))));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    button(QStringLiteral("Localiza imagem"))->setFocus();
    resize(460, sizeHint().height());
}

QPushButton *PhotoCapture::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool PhotoCapture::loadPicture(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken upright is not shown on its
    // side.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        ShowNotice(QStringLiteral("O arquivo escolhido não é uma imagem JPG ou BMP:\r\n%1").arg(QFileInfo(path).fileName()), this);
        return false;
    }
    m_picture = picture;
    // Choosing a picture cancels a removal asked for before, so m_picture and m_remove are never
    // pending together.
    m_remove = false;
    // The preview is the frame part of exactly the bitmap that StorePhoto will store.
    m_frame->setPixmap(QPixmap::fromImage(FramedPhoto(picture).copy(QRect(QPoint(0, 0), PhotoFrameSize))));
    button(QStringLiteral("Confirmar"))->setEnabled(true);
    button(QStringLiteral("Confirmar"))->setFocus();
    return true;
}

void PhotoCapture::locate()
{
    QFileDialog files(this, QStringLiteral("Localiza imagem"),
                      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                      QStringLiteral("JPG (*.jpg *.jpeg);;BMP (*.bmp)"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    if (files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty()) {
        // A file that is not a picture gives loadPicture's notice, and the removal question is not
        // asked.
        loadPicture(files.selectedFiles().constFirst());
        return;
    }
    // No picture chosen: the way to take the photograph away, asked only while it is on screen
    // and removed only on "Confirmar".
    if (!m_onFile || !m_picture.isNull() || m_remove)
        return;
    if (ShowMessageBox(Attention,
                       QStringLiteral("Nenhuma imagem foi escolhida.\r\nDeseja remover a foto atual?\r\n"
                                      "(A foto sai ao clicar em Confirmar.)"),
                       QStringLiteral("2"), QStringLiteral("1"), this)
        != QLatin1String("S"))
        return;
    m_remove = true;
    m_frame->clear();
    button(QStringLiteral("Confirmar"))->setEnabled(true);
    button(QStringLiteral("Confirmar"))->setFocus();
}

void PhotoCapture::confirm()
{
    // Guards the button's disabled state: with nothing chosen and no removal pending, there is
    // nothing to write.
    if (m_picture.isNull() && !m_remove)
        return;
    try {
        if (m_remove)
            RemovePhoto(m_connections, m_key);
        else
            StorePhoto(m_connections, m_key, m_picture);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        // After a failure the dialog stays open, so the operator can try again or close it.
        return;
    }
    // Set only after the write succeeded, just before the dialog closes as accepted.
    m_stored = true;
    accept();
}

} // namespace orlena
