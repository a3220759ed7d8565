#include "labels/barcodelabelscreens.h"

#include "platform/catalog.h"
#include "report/output.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orlena {

namespace {

// Wraps one widget in a titled box with a vertical layout; the layout makes the box the widget's
// parent.
QGroupBox *Group(const QString &title, QWidget *inside, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(inside);
    return box;
}

// Compares whole captions, so a caption differing in any character, an '&' included, gives
// nullptr.
QPushButton *Find(const QList<QPushButton *> &buttons, const QString &caption)
{
    for (QPushButton *b : buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Used by both the range screen and the page screen, so their code fields get the same width from
// the PRODUTOS.CODIGO column.
int CodeWidth(const QSqlDatabase &main)
{
    return TextWidth(main, QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), 14);
}

} // namespace

// Builds the form top to bottom, then the buttons and keyboard wiring, and last fills the range
// with the first and last product codes.
BarcodeLabelScreen::BarcodeLabelScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Etiquetas Codigo de Barra"));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Codigo de Barra (Argox)"));
    // Used both as the maximum length and as the visible width of the two code fields.
    const int codeWidth = CodeWidth(session.main());

    FormRows rows(this);
    m_first = new QLineEdit(this);
    m_last = new QLineEdit(this);
    auto *codes = new QHBoxLayout;
    for (QLineEdit *f : {m_first, m_last}) {
        f->setMaxLength(codeWidth);
        f->setFixedWidth(WidthForChars(f, codeWidth));
    }
    codes->setSpacing(8);
    codes->addWidget(m_first);
    codes->addWidget(new QLabel(QStringLiteral("a"), this));
    codes->addWidget(m_last);
    codes->addStretch();
    rows.add(QStringLiteral("Codigo"), codes, m_first);
    frame.body()->addLayout(rows.layout());

    m_company = new QLineEdit(this);
    // The field is prefilled from the session's company record; RangeLabels prints only its first
    // 20 characters.
    m_company->setMaxLength(TextWidth(session.main(), QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA"), 40));
    m_company->setText(session.company.CompanyName);
    frame.body()->addWidget(Group(QStringLiteral("| Empresa |"), m_company, this));

    m_noPrice = new QCheckBox(QStringLiteral("Não imprimir com o preço de venda /Marca"), this);
    frame.body()->addWidget(m_noPrice);

    m_perRow = new QComboBox(this);
    m_perRow->addItems({QStringLiteral("1 p/linha"), QStringLiteral("2 p/linha"), QStringLiteral("3 p/linha"),
                        QStringLiteral("4 p/linha")});
    // Index 3 is "4 p/linha"; choice() adds one, so the default is four labels a row.
    m_perRow->setCurrentIndex(3);
    m_copies = new QComboBox(this);
    m_copies->addItems(CopiesChoices());
    // Index 0 is "01 de cada": one label per product, filled across the rows.
    m_copies->setCurrentIndex(0);
    auto *choices = new QHBoxLayout;
    choices->addWidget(Group(QStringLiteral("| Etiqueta por linha |"), m_perRow, this));
    choices->addWidget(Group(QStringLiteral("Opção de impressão"), m_copies, this));
    frame.body()->addLayout(choices);

    auto *paper = new QWidget(this);
    auto *paperLayout = new QHBoxLayout(paper);
    paperLayout->setContentsMargins(0, 0, 0, 0);
    m_letter = new QRadioButton(QStringLiteral("Folha Carta"), paper);
    m_a4 = new QRadioButton(QStringLiteral("Folha A4"), paper);
    // Both buttons share the `paper` widget as parent, so they exclude each other; choice() reads
    // only m_a4, and anything not A4 prints on Letter.
    m_letter->setChecked(true);
    paperLayout->addWidget(m_letter);
    paperLayout->addWidget(m_a4);
    auto *sheet = new QHBoxLayout;
    sheet->addWidget(Group(QStringLiteral("Modelo da Etiqueta"), new QLabel(QStringLiteral("16,93 x 44,45 mm  pimaco 6089"), this), this));
    sheet->addWidget(Group(QStringLiteral("| Tipo de Papel |"), paper, this));
    frame.body()->addLayout(sheet);
    frame.body()->addStretch();

    for (const char *caption : {"Confirmar", "Retornar", "Ajustar Etiqueta na folha", "Formatar Pagina"})
        m_buttons << frame.addButton(QString::fromUtf8(caption));
    // Looked up by the caption added above; the Enter wiring and the click handler both use this
    // pointer.
    QPushButton *confirm = button(QStringLiteral("Confirmar"));

    // Leaving a code field writes a number with six digits, as the registry shows codes.
    for (QLineEdit *f : {m_first, m_last})
        WhenLeft(f, [f] { f->setText(ProductCodeText(f->text())); });
    // Installed after WhenLeft, so Enter moves on first and the move is the leaving.
    EnterMovesTo(m_first, m_last);
    EnterMovesTo(m_last, confirm);
    setTabOrder(m_first, m_last);

    connect(confirm, &QPushButton::clicked, this, [this] { print(); });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, &QDialog::reject);
    // Geometry saved here applies to the next print, because print() reads the file again each
    // time.
    connect(button(QStringLiteral("Ajustar Etiqueta na folha")), &QPushButton::clicked, this, [this] {
        LabelAdjustmentScreen screen(this);
        screen.exec();
    });
    connect(button(QStringLiteral("Formatar Pagina")), &QPushButton::clicked, this, [this] {
        LabelPageScreen screen(m_session, this);
        screen.exec();
    });

    // With no products ProductCodeBounds gives nothing and the fields stay empty. A database error
    // is shown, but the dialog still opens.
    try {
        if (const auto bounds = ProductCodeBounds(session.main())) {
            m_first->setText(bounds->first);
            m_last->setText(bounds->second);
        }
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    m_first->setFocus();
    // Sixty pixels wider than the layout asks for.
    resize(sizeHint().width() + 60, sizeHint().height());
}

QPushButton *BarcodeLabelScreen::button(const QString &caption) const
{
    return Find(m_buttons, caption);
}

// The codes are zero-filled again here, so the choice is the same whether or not the fields were
// left.
RangeChoice BarcodeLabelScreen::choice() const
{
    RangeChoice c;
    c.first = ProductCodeText(m_first->text());
    c.last = ProductCodeText(m_last->text());
    c.company = m_company->text();
    c.noPrice = m_noPrice->isChecked();
    // Indexes 0 to 3 become 1 to 4 labels a row.
    c.perRow = m_perRow->currentIndex() + 1;
    // An index into CopiesChoices(), in the order the combo was filled.
    c.copiesChoice = m_copies->currentIndex();
    c.paper = m_a4->isChecked() ? report::Paper::A4 : report::Paper::Letter;
    return c;
}

// Confirm is disabled while the print runs, so a second click cannot start a second one. It is
// enabled again only on failure, because success closes the dialog. A range with no products
// throws EmptyLabelRange, which is shown while the dialog stays open for the range to be changed.
void BarcodeLabelScreen::print()
{
    QPushButton *confirm = button(QStringLiteral("Confirmar"));
    confirm->setEnabled(false);
    try {
        const report::Output out = RangeLabels(m_session.main(), choice(), ReadLabelGeometry(LabelPrint::Range));
        // The notice names codes printed without bars and is shown before the preview.
        if (!out.notice.isEmpty())
            ShowMessageBox(QStringLiteral("ATENÇÃO"), out.notice, QStringLiteral("1"), QString(), this);
        report::PreviewOutput(out, this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        confirm->setEnabled(true);
        return;
    }
    accept();
}

LabelAdjustmentScreen::LabelAdjustmentScreen(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Ajustar Etiqueta :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Codigo de Barra "));
    for (const char *text : {"Coordenadas informadas em Pixels", "Somente informar numeros inteiros"}) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignCenter);
        frame.body()->addWidget(l);
    }
    FormRows rows(this);
    const char *captions[] = {"Distância de uma etiqueta para outra (Vertical)",
                              "Distância da Etiqueta margem para 1 (Horizontal)",
                              "Distância da Etiqueta 1 para a 2 (Horizontal)",
                              "Distância da Etiqueta 2 para a 3 (Horizontal)",
                              "Distância da Etiqueta 3 para a 4 (Horizontal)",
                              "Alinhamento do top da Etiqueta (Vertical)"};
    const QStringList texts = LabelAdjustmentTexts();
    // Field i edits line i + 1 of the file, in the order of the captions above.
    for (int i = 0; i < 6; ++i) {
        QLineEdit *f = rows.line(QString::fromUtf8(captions[i]), 6);
        // Whole numbers only: a letter never gets into the file.
        f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,5}")), f));
        // value() gives an empty text when fewer than six texts came back.
        f->setText(texts.value(i));
        m_fields << f;
    }
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    for (const char *caption : {"Confirmar", "Restaurar Padrão", "Retornar"})
        m_buttons << frame.addButton(QString::fromUtf8(caption));
    rows.enterWalk(button(QStringLiteral("Confirmar")));
    connect(button(QStringLiteral("Confirmar")), &QPushButton::clicked, this, [this] { confirm(); });
    // Restoring only fills the fields; nothing is written until Confirmar.
    connect(button(QStringLiteral("Restaurar Padrão")), &QPushButton::clicked, this, [this] {
        const QStringList d = DefaultLabelAdjustment();
        for (int i = 0; i < 6; ++i)
            m_fields.at(i)->setText(d.at(i));
    });
    connect(button(QStringLiteral("Retornar")), &QPushButton::clicked, this, &QDialog::reject);
    m_fields.first()->setFocus();
}

QPushButton *LabelAdjustmentScreen::button(const QString &caption) const
{
    return Find(m_buttons, caption);
}

// The fields are checked in order, and the first one that is not a whole number (for example "-"
// or "") is focused and selected. Nothing is written unless all six pass.
void LabelAdjustmentScreen::confirm()
{
    QStringList texts;
    for (QLineEdit *f : m_fields) {
        bool ok = false;
        f->text().trimmed().toInt(&ok);
        if (!ok) {
            ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("|   Somente informar numeros inteiros   |"),
                           QStringLiteral("1"), QString(), this);
            f->setFocus();
            f->selectAll();
            return;
        }
        texts << f->text().trimmed();
    }
    QString error;
    // When the file cannot be written, its path and the reason are shown and the dialog stays
    // open.
    if (!WriteLabelAdjustment(texts, &error)) {
        ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(LabelGeometryPath(), error), this);
        return;
    }
    accept();
}

LabelPageScreen::LabelPageScreen(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral(".: Imprmir Pagina :."));
    setModal(true);
    ScreenFrame frame(this, QStringLiteral("Codigo de Barra"));
    const int codeWidth = CodeWidth(session.main());
    FormRows rows(this);
    for (int n = 1; n <= PageLines; ++n) {
        if (n == 9)
            rows.nextColumn();
        m_lines << rows.line(QStringLiteral("Linha %1").arg(n, 2, 10, QLatin1Char('0')), codeWidth);
    }
    frame.body()->addLayout(rows.layout());
    frame.body()->addStretch();
    m_print = frame.addButton(QStringLiteral("Imprimir"));
    rows.enterWalk(m_print);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    m_lines.first()->setFocus();
}

// The lines go to PageLabels as typed, empty ones included, since an empty line gives an empty
// row. Unlike the range screen, the button stays enabled during the print.
void LabelPageScreen::print()
{
    QStringList lines;
    for (QLineEdit *l : m_lines)
        lines << l->text();
    try {
        // The page print names the company as it is registered, not as the other screen's field has it.
        const QString company = LoadCompanyValues(m_session.main()).CompanyName;
        // The page print reads its geometry with its own fallbacks for missing lines, not the
        // range print's.
        const report::Output out = PageLabels(m_session.main(), lines, company, ReadLabelGeometry(LabelPrint::Page));
        if (!out.notice.isEmpty())
            ShowMessageBox(QStringLiteral("ATENÇÃO"), out.notice, QStringLiteral("1"), QString(), this);
        report::PreviewOutput(out, this);
    } catch (const std::exception &e) {
        ShowFailure(e, this);
        return;
    }
    accept();
}

} // namespace orlena
