/*
 * Builds the client registry screen and the client search dialog. ClientRegistry lays out one
 * field per CLIENTES column and binds each to fields(), through which the RegistryScreen base
 * loads and stores it. Its overrides route the base's create, delete and show steps to
 * CreateClient, DeleteClient and the photograph frame. The birthday day and month are rewritten
 * when focus leaves them, and again before confirming, locating or closing. ClientSearch fills a
 * LookupDialog from ClientIndex: the first OpeningRows clients by code at opening, then matches
 * for the typed text, with further rows fetched on demand. FitsColumn limits each field to its
 * column's width.
 */
#include "clients/clientscreens.h"

#include "clients/clientphoto.h"
#include "platform/catalog.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <tuple>

namespace orlena {

namespace {

// A field holds at most what its column takes. Typing stops at the end as usual; a paste that
// would not fit is refused whole and the operator is told, instead of the tail vanishing unseen.
class FitsColumn : public QValidator {
public:
    // m_length follows every textChanged, including setText, so during validate() it still holds
    // the length from before the edit.
    FitsColumn(QLineEdit *edit, int width, QString caption, bool digitsOnly)
        : QValidator(edit), m_edit(edit), m_width(width), m_caption(std::move(caption)), m_digitsOnly(digitsOnly)
    {
        // While an edit is being checked the field already holds the new text: the length it
        // had comes from here.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_length = text.size(); });
    }

    // Digits-only fields refuse any non-digit silently, and text within the width is accepted.
    // Longer text is always refused; only a jump of more than one character is reported as a
    // paste. For example, with width 9 and 9 characters held, typing one more gives 10 - 9 = 1 and
    // is refused quietly, while pasting three characters into 8 gives 11 - 8 = 3 and posts the
    // notice.
    State validate(QString &input, int &) const override
    {
        if (m_digitsOnly && !std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit(); }))
            return Invalid;
        if (input.size() <= m_width)
            return Acceptable;
        if (input.size() - m_length > 1) {
            // Not from inside validate(): the field is in the middle of its edit.
            const QString text = QStringLiteral("O campo %1 aceita no máximo %2 caracteres; com o texto colado ficaria "
                                                "com %3. Nada foi colado.")
                                     .arg(m_caption)
                                     .arg(m_width)
                                     .arg(input.size());
            // The guarded pointer and the field as context let the deferred notice be dropped if
            // the field is gone before the event loop runs it.
            QPointer<QLineEdit> edit = m_edit;
            QTimer::singleShot(0, edit, [edit, text] {
                if (edit)
                    ShowMessageBox(QStringLiteral("ATENÇÃO"), text, QStringLiteral("1"), QString(), edit->window());
            });
        }
        return Invalid;
    }

private:
    QLineEdit *m_edit;
    int m_width;
    QString m_caption;
    bool m_digitsOnly;
    qsizetype m_length = 0;
};

// Same order as ClientSearch's columns, so the phone goes under FONE.
QStringList ListingRow(const ClientListing &c)
{
    return {QString::number(c.code), c.name, c.cnpj, c.address, c.city, c.phone, c.ref};
}

QList<QStringList> ListingRows(const QList<ClientListing> &list)
{
    QList<QStringList> rows;
    rows.reserve(list.size());
    for (const ClientListing &c : list)
        rows << ListingRow(c);
    return rows;
}

// The size photographs are fitted into; the label is 6 pixels larger each way for its border.
constexpr QSize PhotoFrame(163, 209);

} // namespace

ClientRegistry::ClientRegistry(Session &session, QWidget *parent)
    : RegistryScreen(session,
                     {ClientTable, QStringLiteral("Cadastro de Cliente"), QStringLiteral("Cadastro de Clientes"),
                      QStringLiteral("Cliente Nao Cadastrado")},
                     parent)
{
    addToolButtons({"Novo", "Alterar", "Excluir", "Localizar", "Retornar"});
    // Moving to another client stores what was typed; the buttons take the focus so that the
    // field being typed in is left (and its rules applied) first.
    for (Move m : {Move::First, Move::Previous, Move::Next, Move::Last})
        navigation()->button(m)->setFocusPolicy(Qt::StrongFocus);

    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    FormRows rows(this);

    // The code, and "Procura" beside it: Enter in the code goes there, which leaves the code
    // and looks the client up.
    QLineEdit *code = codeField();
    code->setToolTip(QStringLiteral("Digite o Codigo  e tecle ENTER, para cadastrar cliente tecle en NOVO"));
    ForceUpperCase(code);
    auto *find = new QPushButton(QStringLiteral("Procura"), this);
    find->setAutoDefault(false);
    keepButton(find);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(6);
    codeRow->addWidget(code);
    codeRow->addWidget(find);
    codeRow->addStretch();
    rows.add(QStringLiteral("Codigo"), codeRow, code);
    connect(find, &QPushButton::clicked, this, [this] { leaveCode(); });

    const QSqlDatabase db = main();
    const auto width = [&](const char *column, int fallback) {
        return TextWidth(db, QStringLiteral("CLIENTES"), QLatin1String(column), fallback);
    };
    // A field as long as its column (shown at most `shown` characters wide).
    const auto edit = [&](const char *column, const char *caption, int chars, int shown, bool digitsOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(column));
        // The validator gets the full column width while the visible width is capped at `shown`;
        // for example, DEPEN1 accepts 40 characters but shows 15.
        e->setValidator(new FitsColumn(e, chars, QString::fromUtf8(caption), digitsOnly));
        e->setFixedWidth(WidthForChars(e, qMin(chars, shown)));
        m_fieldsByColumn.insert(QLatin1String(column), e);
        return e;
    };
    // Width is read from the table with a fallback; capitals are forced only for the columns
    // ClientColumnIsUpperCase names.
    const auto text = [&](const char *column, const char *caption, int fallback, int shown) {
        QLineEdit *e = edit(column, caption, width(column, fallback), shown, false);
        if (ClientColumnIsUpperCase(QLatin1String(column)))
            ForceUpperCase(e);
        fields().bind(QLatin1String(column), e);
        return e;
    };
    // Several fields on one line, each after its caption (the first one's is the row's).
    const auto row = [&](const QString &caption, std::initializer_list<std::pair<const char *, QWidget *>> parts) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        bool first = true;
        for (const auto &[partCaption, widget] : parts) {
            if (!first) {
                auto *label = new QLabel(QString::fromUtf8(partCaption), this);
                label->setBuddy(widget);
                line->addSpacing(10);
                line->addWidget(label);
            }
            line->addWidget(widget);
            first = false;
        }
        line->addStretch();
        // The first part's caption is never shown, which is why the calls below pass "" for it.
        rows.add(caption, line, parts.begin()->second);
    };

    QLineEdit *name = text("NOME", "Cliente", 40, 40);
    QLineEdit *address = text("ENDERECO", "Endereço", 50, 50);
    QLineEdit *city = text("CIDADE", "Cidade", 20, 20);
    QLineEdit *state = text("ESTADO", "Estado", 2, 3);
    QLineEdit *postal = text("CEP", "CEP", 9, 10);
    QLineEdit *cpf = text("CNPJ", "CPF", 18, 15);
    QLineEdit *rg = text("ESTADUAL", "RG", 18, 15);
    QLineEdit *phone = text("FAX", "Telefone", 18, 15);
    QLineEdit *mobile = text("DEPEN1", "Celular", 40, 15);
    QLineEdit *fax = text("DEPEN2", "Fax", 40, 15);
    // A fixed limit of nine digits rather than one read from the table, bound as an integer.
    QLineEdit *seller = edit("VEDEDOR", "Vendedor", 9, 9, true);
    fields().bind(QStringLiteral("VEDEDOR"), seller, BoundFields::Kind::Integer);
    // The birthday: day and month, each rewritten with two digits when left.
    QLineEdit *day = edit("DEPEN3", "Nascimento Dia", 2, 3, true);
    QLineEdit *month = edit("DEPEN4", "Mes", 2, 3, true);
    fields().bind(QStringLiteral("DEPEN3"), day);
    fields().bind(QStringLiteral("DEPEN4"), month);
    // birthdayLeft returns early for an unmodified field, so only an edit is rewritten.
    WhenFocusLeaves(day, [this, day] { birthdayLeft(day, true); });
    WhenFocusLeaves(month, [this, month] { birthdayLeft(month, false); });
    QLineEdit *email = edit("EMAIL", "Email", width("EMAIL", 40), 40, false);
    ForceLowerCase(email);
    fields().bind(QStringLiteral("EMAIL"), email);

    rows.add(QStringLiteral("Cliente"), name);
    rows.add(QString::fromUtf8("Endereço"), address);
    row(QStringLiteral("Cidade"), {{"", city}, {"Estado", state}, {"CEP", postal}});
    row(QStringLiteral("CPF"), {{"", cpf}, {"RG", rg}});
    row(QStringLiteral("Telefone"), {{"", phone}, {"Celular", mobile}});
    row(QStringLiteral("Fax"), {{"", fax}, {"Vendedor", seller}});
    row(QStringLiteral("Nascimento Dia"), {{"", day}, {"Mes", month}});
    rows.add(QStringLiteral("Email"), email);
    // The order Enter moves through, ending at the confirm button appended below.
    QList<QWidget *> walk{name, address, city, state, postal, cpf, rg, phone, mobile, fax, seller, day, month, email};
    auto *form = new QVBoxLayout;
    form->addLayout(rows.layout());
    form->addStretch(); // the rows keep together when the photograph's column is taller
    top->addLayout(form, 1);

    // The photograph, with its button under it.
    auto *photoColumn = new QVBoxLayout;
    photoColumn->setSpacing(2);
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("foto"));
    m_photo->setFixedSize(PhotoFrame + QSize(6, 6));
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setStyleSheet(QStringLiteral("QLabel#foto { background: white; border: 1px solid #9a958c; }"));
    auto *photoButton = new QPushButton(QStringLiteral("Colocar/Alterar Foto"), this);
    photoButton->setAutoDefault(false);
    EnterPresses(photoButton, photoButton);
    keepButton(photoButton);
    photoColumn->addWidget(m_photo, 0, Qt::AlignHCenter);
    photoColumn->addWidget(photoButton, 0, Qt::AlignHCenter);
    // Who changed the client last, and when the client was last served: shown, never typed.
    for (const auto &[column, caption, chars] :
         {std::tuple{"OPERADOR", "Ultima Alteração feita por", width("OPERADOR", 20)}, std::tuple{"ULTFATURA", "Ult Servico", 8}}) {
        auto *shown = new QLineEdit(this);
        shown->setObjectName(QLatin1String(column));
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
        shown->setFixedWidth(WidthForChars(shown, chars));
        QPalette grey = shown->palette();
        // The base colour matches the window so that these shown-only fields look unlike typed
        // ones.
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        shown->setPalette(grey);
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(shown);
        photoColumn->addSpacing(6);
        photoColumn->addWidget(label, 0, Qt::AlignLeft);
        photoColumn->addWidget(shown, 0, Qt::AlignLeft);
        m_fieldsByColumn.insert(QLatin1String(column), shown);
        fields().bind(QLatin1String(column), shown,
                      qstrcmp(column, "ULTFATURA") == 0 ? BoundFields::Kind::Date : BoundFields::Kind::Text);
    }
    photoColumn->addStretch();
    top->addLayout(photoColumn);
    frame().body()->addLayout(top);
    connect(photoButton, &QPushButton::clicked, this, [this] { changePhoto(); });

    // The memo of preferences and notes.
    auto *memoCaption = new QLabel(QStringLiteral("| Historico do Cliente |"), this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MEMO"));
    m_memo->setTabChangesFocus(true);
    m_memo->setMinimumHeight(110);
    memoCaption->setBuddy(m_memo);
    fields().bind(QStringLiteral("MEMO"), m_memo, BoundFields::Kind::Memo);
    frame().body()->addWidget(memoCaption);
    frame().body()->addWidget(m_memo, 1);

    // The birthday rules run before storeChanges, so a day or month typed but not yet left is
    // stored as two digits, or its notice is shown first.
    QPushButton *confirm = frame().addButton(QStringLiteral("Alterar\nConfirmar"), "confirma");
    confirm->setAccessibleName(QStringLiteral("Confirma / Alterar"));
    confirm->setMinimumHeight(confirm->sizeHint().height());
    keepButton(confirm, QStringLiteral("Confirma / Alterar"));
    connect(confirm, &QPushButton::clicked, this, [this] {
        applyBirthdayRules();
        storeChanges();
    });

    // Enter walks Cliente ... Email, then to "Confirma / Alterar".
    walk << confirm;
    EnterWalk(walk);
    // Tab from the confirm button goes to the memo, which the Enter walk never reaches.
    QWidget::setTabOrder(confirm, m_memo);
    // The field "Alterar" focuses.
    m_firstField = m_fieldsByColumn.value(QStringLiteral("NOME"));

    // The new code shows no photograph: one left by a client deleted before goes when the code
    // is created.
    connect(button(QStringLiteral("Novo")), &QPushButton::clicked, this, [this] { offerNextCode(); });
    connect(button(QStringLiteral("Alterar")), &QPushButton::clicked, this, [this] { m_firstField->setFocus(); });
    connect(button(QStringLiteral("Excluir")), &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(button(QStringLiteral("Localizar")), &QPushButton::clicked, this, [this] { locate(); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, [this] { reject(); });

    // With no client on file the current code stays invalid, and the frame is given the
    // placeholder here.
    move(Move::First);
    if (!currentCode().isValid())
        showPhoto(QVariant());
    codeField()->setFocus();
    // Room for the memo without outgrowing a 768-line screen.
    resize(760, qMax(minimumSizeHint().height(), 640));
}

void ClientRegistry::reject()
{
    applyBirthdayRules();
    RegistryScreen::reject();
}

void ClientRegistry::showEvent(QShowEvent *event)
{
    RegistryScreen::showEvent(event);
    if (m_folderChecked)
        return;
    m_folderChecked = true;
    // Once per opening, after the screen is up: the operator would otherwise take the
    // placeholders for clients without photographs.
    const QString problem = PhotoFolderProblem();
    if (!problem.isEmpty())
        QTimer::singleShot(0, this, [this, problem] {
            ShowMessageBox(QStringLiteral("ATENÇÃO"), problem, QStringLiteral("1"), QString(), this);
        });
}

// When CodeNumber reads a number from the text, the operator is told that codes must be above zero
// and the field gets back the shown client's code, selected for retyping. Otherwise Enter closes
// the screen, and leaving the field restores the code and its photograph. `enter` is read before
// any of this moves the focus.
void ClientRegistry::codeIsNotANumber()
{
    QLineEdit *code = codeField();
    const bool enter = code->hasFocus();
    if (CodeNumber(code->text())) {
        // 0 and below: the counter and the closing read 0 as "no client".
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("O código do cliente deve ser maior que zero."),
                       QStringLiteral("1"), QString(), this);
        code->setText(currentCode().isValid() ? codeText(currentCode()) : QString());
        code->setFocus();
        code->selectAll();
        return;
    }
    if (enter) {
        // Enter on a code field holding no number is the way out of the registry.
        reject();
        return;
    }
    // Only clicked away from: the code of the client on screen comes back, with its photograph.
    code->setText(currentCode().isValid() ? codeText(currentCode()) : QString());
    showPhoto(currentCode());
}

void ClientRegistry::recordShown(const QVariant &code)
{
    showPhoto(code);
}

ColumnValues ClientRegistry::alsoStore()
{
    // The operator's name goes with every store and is what the read-only "Ultima Alteração" field
    // shows.
    return {{"OPERADOR", session().OperatorName}};
}

ColumnValues ClientRegistry::newRow()
{
    // A new client starts with the memo template.
    return {{"MEMO", NewClientMemo()}};
}

void ClientRegistry::createRecord(const QVariant &code, const ColumnValues &columns)
{
    CreateClient(*session().connections, code.toInt(), columns);
}

void ClientRegistry::deleteRecord(const QVariant &code)
{
    // DeleteClient's false for a missing client is not used here.
    DeleteClient(main(), code.toInt());
}

void ClientRegistry::showPhoto(const QVariant &code)
{
    QImage image;
    // Only positive codes load a photograph; an empty or invalid code gives "" and falls to the
    // placeholder, as does a code whose photograph yields a null image.
    if (const std::optional<int> n = CodeNumber(code.toString()); n && *n > 0)
        image = LoadClientPhoto(*n);
    m_placeholder = image.isNull();
    if (m_placeholder)
        image = PlaceholderPhoto(PhotoFrame);
    QPixmap pixmap = QPixmap::fromImage(image);
    // The registry's own rule can leave a picture a little wider than the frame.
    if (pixmap.width() > PhotoFrame.width() || pixmap.height() > PhotoFrame.height())
        pixmap = pixmap.scaled(PhotoFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_photo->setPixmap(pixmap);
}

void ClientRegistry::changePhoto()
{
    // The photograph is stored under the client's code, so a client must be on screen.
    if (!currentCode().isValid()) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Escolha primeiro o cliente da foto."), QStringLiteral("1"),
                       QString(), this);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Colocar/Alterar Foto"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Opens in the pictures folder when it exists, otherwise in the home folder.
    dialog.setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    dialog.setNameFilters({QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png)"), QStringLiteral("Todos os arquivos (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only the first chosen file is used; on failure the frame keeps its old picture, and on
    // success it is reloaded from what was stored.
    const PhotoOutcome outcome = ReplaceClientPhoto(currentCode().toInt(), dialog.selectedFiles().constFirst());
    if (!outcome.ok()) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), outcome.error, QStringLiteral("1"), QStringLiteral("1"), this);
        return;
    }
    showPhoto(currentCode());
}

void ClientRegistry::locate()
{
    applyBirthdayRules();
    // Pending edits are stored first; when that fails the search is not opened, so a jump never
    // discards what was typed.
    if (!storeChanges())
        return;
    if (const std::optional<int> code = ClientSearch::ChooseClient(this, main())) {
        try {
            // A failure to show the chosen client is reported, and the screen stays on its current
            // record.
            showCode(*code);
        } catch (const std::exception &e) {
            ShowFailure(e, this);
        }
    }
}

void ClientRegistry::birthdayLeft(QLineEdit *field, bool day)
{
    if (!field->isModified())
        return; // walking through a field changes nothing
    // For example, "5" in the day becomes "05", while "40" becomes "00" with the day notice.
    const BirthdayPart part = day ? BirthdayDay(field->text()) : BirthdayMonth(field->text());
    field->setText(part.text); // also clears the modified mark: the rule runs once per edit
    if (part.exceeded)
        ShowMessageBox(QStringLiteral("ATENÇÃO"), day ? DayExceededText() : MonthExceededText(), QStringLiteral("1"),
                       QString(), this);
}

void ClientRegistry::applyBirthdayRules()
{
    // Both fields are checked; one that was not edited is left as it is.
    birthdayLeft(field(QStringLiteral("DEPEN3")), true);
    birthdayLeft(field(QStringLiteral("DEPEN4")), false);
}

ClientSearch::ClientSearch(const QSqlDatabase &main, QWidget *parent)
    : LookupDialog({QStringLiteral("Pesquisa de Clientes"), QStringLiteral("Pesquisa de Clientes"), QStringLiteral("Digite"),
                    QStringLiteral("Digite o nome ou somente parte dele"), true, true, false, true, QString()},
                   {{QStringLiteral("CODIGO"), Qt::AlignRight | Qt::AlignVCenter},
                    {QStringLiteral("NOME")},
                    {QStringLiteral("CNPJ")},
                    {QStringLiteral("ENDERECO")},
                    {QStringLiteral("CIDADE")},
                    {QStringLiteral("FONE")},
                    {QStringLiteral("REF")}},
                   0, parent)
    , m_main(main)
{
    // A failure to read the opening rows is reported and the list starts empty.
    QList<ClientListing> first;
    try {
        first = ClientIndex::current(m_main).firstByCode(OpeningRows);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    rows()->setRows(ListingRows(first));
    // The cursor starts on the row whose code reads "1", when there is one.
    for (int i = 0; i < rows()->rowCount(); ++i)
        if (rows()->cell(i, 0) == QLatin1String("1")) {
            setCurrentRow(i);
            break;
        }
    // Widths for the first six of the seven columns; REF keeps its default.
    const int widths[] = {60, 230, 110, 180, 100, 120};
    for (int i = 0; i < int(std::size(widths)); ++i)
        grid()->setColumnWidth(i, widths[i]);
    resize(900, 460);
    searchEdit()->setFocus();
}

std::optional<int> ClientSearch::ChooseClient(QWidget *parent, const QSqlDatabase &main)
{
    // The dialog's result is not checked: the answer is whatever chosenCode gives, read by
    // CodeNumber, and nullopt when that is no number.
    ClientSearch search(main, parent);
    search.exec();
    return CodeNumber(search.chosenCode());
}

void ClientSearch::searchChanged(const QString &text)
{
    if (text.isEmpty())
        return; // the last result stays
    try {
        ClientIndex &index = ClientIndex::current(m_main);
        // The matches are shared with the `more` source, which keeps them alive to hand out later
        // pages; when the first FirstRows rows exhaust them, no source is given.
        auto matches = std::make_shared<ClientIndex::Matches>(index.search(text));
        QList<QStringList> first = ListingRows(matches->next(FirstRows));
        RowsModel::Source more;
        if (!matches->atEnd())
            more = [matches](int max) { return ListingRows(matches->next(max)); };
        rows()->setRows(std::move(first), std::move(more));
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
}

bool ClientSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Coming into the search field drops the blanks around what it holds.
    if (watched == searchEdit() && event->type() == QEvent::FocusIn) {
        const QString trimmed = searchEdit()->text().trimmed();
        if (trimmed != searchEdit()->text())
            searchEdit()->setText(trimmed);
    }
    // The event always goes on to LookupDialog, trimmed or not.
    return LookupDialog::eventFilter(watched, event);
}

} // namespace orlena
