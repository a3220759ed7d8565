/*
 * Runs the main window and a keyboard watcher. KeyWatch is an application-wide event filter: it
 * tracks Caps, Num, Scroll and Insert for the status bar and takes F2 (calculator) and F3
 * (calendar) for the whole program. MainWindow maps screen identifiers to actions in bindActions,
 * then builds the ribbon from MenuCommands, enabling only commands that have an action, so that
 * order of the two calls matters. startSession loads the picture and local settings and runs the
 * login; the key filter is installed only after a successful login and is lifted while the counter
 * is open. Closing shows the backup reminder at most once, unless a path that ends the program on
 * purpose skipped it.
 */
#include "app/mainwindow.h"

#include "agenda/agendascreen.h"
#include "agenda/calendar.h"
#include "app/commands.h"
#include "app/connectionscreens.h"
#include "app/login.h"
#include "app/maintenancescreens.h"
#include "app/usermaintenance.h"
#include "ui/ribbon.h"
#include "app/settingsfiles.h"
#include "labels/barcodelabelscreens.h"
#include "labels/mailinglabelscreens.h"
#include "cash/cashreportscreens.h"
#include "cash/cashscreens.h"
#include "cash/correctionscreens.h"
#include "finance/payablelistingscreens.h"
#include "finance/payablescreens.h"
#include "finance/receivablelistingscreens.h"
#include "finance/receivablescreens.h"
#include "finance/suppliercardscreen.h"
#include "counter/counterscreen.h"
#include "counter/cancelsalescreen.h"
#include "counter/paymethodscreen.h"
#include "clients/clientscreens.h"
#include "clients/clientcardscreens.h"
#include "clients/followupscreens.h"
#include "platform/calculator.h"
#include "stock/productreportscreens.h"
#include "stock/supplierlistscreen.h"
#include "stock/kitscreens.h"
#include "stock/productscreens.h"
#include "staff/commissionscreens.h"
#include "stock/stockmovescreen.h"
#include "stock/stockreportscreens.h"
#include "staff/groupscreen.h"
#include "staff/staffscreens.h"
#include "staff/voucherscreens.h"
#include "stock/supplierscreens.h"
#include "ui/failure.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orlena {

KeyWatch::KeyWatch(QObject *parent) : QObject(parent) {}

// Insert always contributes a part and the locks only when on: Caps and Num on with insert mode
// gives "CAPS  NUM  INS", all off in overwrite mode gives just "OVR".
QString KeyWatch::keyboardState() const
{
    QStringList parts;
    if (m_caps)
        parts << QStringLiteral("CAPS");
    if (m_num)
        parts << QStringLiteral("NUM");
    if (m_scroll)
        parts << QStringLiteral("SCRL");
    parts << (m_insert ? QStringLiteral("INS") : QStringLiteral("OVR"));
    return parts.join(QStringLiteral("  "));
}

bool KeyWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Window objects see the press before the widgets do; a press that a widget leaves
    // unhandled travels up to its parents, reaching this filter again: act once.
    if (watched->isWindowType())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // A press a widget leaves unhandled reaches this filter again for each parent, as the same
    // event object with the same timestamp; only the first sighting counts as fresh, so a lock key
    // toggles once and not once per parent.
    const bool fresh = !(event == m_lastEvent && key->timestamp() == m_lastTimestamp);
    m_lastEvent = event;
    m_lastTimestamp = key->timestamp();
    // Kept so the signal fires only when the visible text actually changes.
    const QString before = keyboardState();
#ifdef Q_OS_LINUX
    // X11 reports the lock keys in the native modifier state: Lock (caps) and Mod2 (num).
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const quint32 native = key->nativeModifiers();
        m_caps = native & 0x2;
        m_num = native & 0x10;
    }
#endif
    // A repeated sighting switches on 0, which matches no case, so nothing toggles a second time.
    switch (fresh ? key->key() : 0) {
    case Qt::Key_CapsLock: m_caps = !m_caps; break;
    case Qt::Key_NumLock: m_num = !m_num; break;
    case Qt::Key_ScrollLock: m_scroll = !m_scroll; break;
    case Qt::Key_Insert: m_insert = !m_insert; break;
    default: break;
    }
    if (keyboardState() != before)
        Q_EMIT keyboardStateChanged(keyboardState());

    // F2 and F3 are consumed here, so they never travel further and act once.
    if (m_suspended || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The press is consumed whether or not a calculator started; with none, the operator is told
    // instead of nothing happening.
    if (key->key() == Qt::Key_F2) {
        if (!StartCalculator())
            ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Nenhuma calculadora instalada neste computador."),
                           QStringLiteral("1"));
        return true;
    }
    if (key->key() == Qt::Key_F3) {
        // The active window is passed so the calendar belongs to whatever screen is in front, not
        // always to the main window.
        ShowCalendarOnce(QApplication::activeWindow());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

MainWindow::MainWindow(Session &session, QWidget *parent) : QMainWindow(parent), m_session(session)
{
    // Outside a desktop that names its own icon theme, the Tango icons installed with the
    // program give the ribbon its pictures.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Tango"));
    setWindowTitle(QStringLiteral("Orlena Salão de Beleza 24"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ribbon = new Ribbon(central);
    layout->addWidget(m_ribbon);
    m_picture = new QLabel(central);
    m_picture->setAlignment(Qt::AlignCenter);
    // Ignored size policy keeps the pixmap from dictating the window's size; the picture is scaled
    // to the label instead, see setPicture.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setMinimumSize(200, 150);
    m_picture->setStyleSheet(QStringLiteral("background: #f4f1ec;"));
    layout->addWidget(m_picture, 1);
    setCentralWidget(central);

    m_keyboardPanel = new QLabel(this);
    m_sessionPanel = new QLabel(this);
    m_keyboardPanel->setMinimumWidth(150);
    statusBar()->addWidget(m_keyboardPanel);
    statusBar()->addWidget(m_sessionPanel, 1);

    // Created here but not installed on the application until startSession, so F2 and F3 do
    // nothing during the login.
    m_keys = new KeyWatch(this);
    connect(m_keys, &KeyWatch::keyboardStateChanged, m_keyboardPanel, &QLabel::setText);
    m_keyboardPanel->setText(m_keys->keyboardState());

    // Must come before buildRibbon: hasScreen reads m_actions to decide which buttons are enabled.
    bindActions();
    buildRibbon();
    m_ribbon->tabs()->setCurrentIndex(0);
    resize(1100, 700);
}

namespace {
QIcon commandIcon(const CommandDef &c, QStyle *style)
{
    // A theme icon by the command's name when the theme has one; otherwise a standard icon, the
    // close button for "quit" and a list view for everything else.
    const QIcon fallback = style->standardIcon(qstrcmp(c.screen, "quit") == 0 ? QStyle::SP_DialogCloseButton
                                                                              : QStyle::SP_FileDialogDetailedView);
    return QIcon::fromTheme(QLatin1String(c.icon), fallback);
}
} // namespace

void MainWindow::buildRibbon()
{
    for (const QString &tab : RibbonTabs())
        m_ribbon->addTab(tab);
    // Keyed by "tab/group", so a group name used on two tabs gets its own menu on each; the first
    // command of a group creates the menu button.
    QHash<QString, QMenu *> groups;
    for (const CommandDef &c : MenuCommands()) {
        const QString tab = QString::fromUtf8(c.tab);
        const QString caption = QString::fromUtf8(c.caption);
        const bool available = hasScreen(c);
        const CommandDef *command = &c;
        if (c.group) {
            const QString groupName = QString::fromUtf8(c.group);
            QMenu *&menu = groups[tab + QLatin1Char('/') + groupName];
            if (!menu)
                menu = m_ribbon->addMenuButton(tab, groupName, QIcon::fromTheme(QStringLiteral("appointment-new"),
                                                                                   style()->standardIcon(QStyle::SP_FileDialogListView)));
            // Commands with no bound action still appear, greyed out, rather than vanishing from
            // the menu.
            QAction *a = menu->addAction(commandIcon(c, style()), caption);
            a->setEnabled(available);
            connect(a, &QAction::triggered, this, [this, command]() { runCommand(*command); });
            continue;
        }
        QToolButton *b = m_ribbon->addButton(tab, caption, commandIcon(c, style()));
        // The button is named after the command's screen identifier, so it can be found by that
        // name.
        b->setObjectName(QLatin1String(c.screen));
        b->setEnabled(available);
        connect(b, &QToolButton::clicked, this, [this, command]() { runCommand(*command); });
    }
}

void MainWindow::bindActions()
{
    // Goes through closeEvent, so quitting from the ribbon shows the backup reminder.
    m_actions.insert(QStringLiteral("quit"), [this]() { close(); });
    m_actions.insert(QStringLiteral("company"), [this]() {
        runScreen<CompanyDialog>();
        // The company screen may have changed the company name, and the status bar shows it.
        updateStatus();
    });
    addScreen<UserMaintenanceDialog>(QStringLiteral("users"));
    addScreen<CleanupDialog>(QStringLiteral("cleanup"));
    m_actions.insert(QStringLiteral("network"), [this]() {
        NetworkSetupDialog dlg(this);
        if (dlg.exec() == QDialog::Accepted) {
            // An accepted network setup ends the program, without the backup reminder.
            m_skipReminder = true;
            close();
        }
    });
    m_actions.insert(QStringLiteral("picture"), [this]() { changePicture(); });
    addScreen<SupplierListScreen>(QStringLiteral("supplierlist"));
    addScreen<ClientRegistry>(QStringLiteral("clients"));
    addScreen<AgendaScreen>(QStringLiteral("agenda"));
    addScreen<BirthdayListScreen>(QStringLiteral("birthdays"));
    addScreen<LostClientsScreen>(QStringLiteral("absentclients"));
    addScreen<ClientListScreen>(QStringLiteral("clientlist"));
    addScreen<EmailListScreen>(QStringLiteral("emaillist"));
    addScreen<DueEmailsScreen>(QStringLiteral("returnemails"));
    addScreen<SupplierRegistry>(QStringLiteral("suppliers"));
    addScreen<ProductRegistry>(QStringLiteral("products"));
    addScreen<KitEditor>(QStringLiteral("kits"));
    addScreen<BarcodeLabelScreen>(QStringLiteral("barcodelabels"));
    addScreen<MailingLabelScreen>(QStringLiteral("mailinglabels"));
    addScreen<ReturnLabelScreen>(QStringLiteral("returnlabels"));
    m_actions.insert(QStringLiteral("counter"), [this]() { openCounter(); });
    addScreen<CashSessionScreen>(QStringLiteral("cash"));
    // Both "cashprint" and "dayclosing" open the same daily closing screen.
    addScreen<DailyClosingScreen>(QStringLiteral("cashprint"));
    addScreen<DailyClosingScreen>(QStringLiteral("dayclosing"));
    addScreen<TurnoverScreen>(QStringLiteral("turnover"));
    addScreen<DaySalesScreen>(QStringLiteral("daysales"));
    addScreen<ExpenseReportScreen>(QStringLiteral("expensesreport"));
    m_actions.insert(QStringLiteral("expenses"), [this]() { OpenExpenses(m_session, this); });
    addScreen<CorrectionScreen>(QStringLiteral("correction"));
    addScreen<ReceivablesScreen>(QStringLiteral("receivables"));
    addScreen<ClientDebtListScreen>(QStringLiteral("debitlist"));
    addScreen<ClientAccountPrintScreen>(QStringLiteral("accountlist"));
    addScreen<ReceivablesByMethodScreen>(QStringLiteral("bymethodlist"));
    addScreen<SettledPayablesScreen>(QStringLiteral("paidlist"));
    addScreen<DuePayablesScreen>(QStringLiteral("periodlist"));
    addScreen<IssuedPayablesScreen>(QStringLiteral("issuedlist"));
    addScreen<SupplierPayablesScreen>(QStringLiteral("bysupplierlist"));
    addScreen<PayablesScreen>(QStringLiteral("payables"));
    addScreen<SupplierCardScreen>(QStringLiteral("suppliercard"));
    addScreen<PaymentMethodScreen>(QStringLiteral("paymethods"));
    addScreen<CancelSaleScreen>(QStringLiteral("cancelsale"));
    addScreen<StaffRegistry>(QStringLiteral("staff"));
    addScreen<GroupScreen>(QStringLiteral("groups"));
    addScreen<CommissionScreen>(QStringLiteral("commissions"));
    addScreen<VoucherScreen>(QStringLiteral("vouchers"));
    addScreen<StaffStatementScreen>(QStringLiteral("staffcard"));
    addScreen<ProductListScreen>(QStringLiteral("productlist"));
    addScreen<PriceTableScreen>(QStringLiteral("pricetable"));
    addScreen<StockPrintScreen>(QStringLiteral("stockprint"));
    addScreen<StockMoveScreen>(QStringLiteral("stockmove"));
    addScreen<StockEntriesScreen>(QStringLiteral("stockin"));
    addScreen<StockIssuesScreen>(QStringLiteral("stockout"));
    addScreen<MovementCardScreen>(QStringLiteral("productcard"));
    addScreen<ClientCardScreen>(QStringLiteral("clientcard"));
    addScreen<ReturnListScreen>(QStringLiteral("returnlist"));
    // No backup is done in-program; the operator is only pointed to the separate tool.
    m_actions.insert(QStringLiteral("backup"), [this]() {
        ShowMessageBox(QStringLiteral("ATENÇÃO"),
                       QStringLiteral("Utilize o Aplicativo instalado\r\njunto com o programa\r\npara fazer o Backup e "
                                      "restauração\r\nda base de dados"),
                       QStringLiteral("1"), QString(), this);
    });
}

bool MainWindow::hasScreen(const CommandDef &command) const
{
    return m_actions.contains(QLatin1String(command.screen));
}

void MainWindow::runCommand(const CommandDef &command)
{
    // Unknown identifiers return quietly; PassGate can still stop a known command before its
    // action runs.
    const auto action = m_actions.find(QLatin1String(command.screen));
    if (action == m_actions.end())
        return;
    if (!PassGate(m_session, command, this))
        return;
    try {
        (*action)();
    } catch (const std::exception &e) {
        // A screen that fails (the server gone, a bad conversion) must not take the whole
        // program down with it: the operator reads why and carries on from the menu.
        ShowFailure(e, this);
    }
}

bool MainWindow::startSession()
{
    // Set before settings, login and any screen, so dates and numbers everywhere follow Brazilian
    // Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setPicture(LoadCentralPicture());
    m_session.printer = LoadPrinterValues();
    QString readerFileError;
    m_session.reader = LoadReaderValues(&readerFileError);
    // A reader settings file that could not be written is reported, but the session goes on with
    // the values loaded.
    if (!readerFileError.isEmpty())
        ShowFailure(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(PortaIniPath(), readerFileError), this);

    // The login shows the same central picture the window will display.
    LoginDialog login(m_session, m_pixmap, this);
    const int result = login.exec();
    // Rejected, attempts exhausted, or a blank operator name all end the session before it starts.
    if (result != QDialog::Accepted || m_session.OperatorName.trimmed().isEmpty())
        return false;
    // Installed only now, so the program-wide keys belong to a logged-in session.
    qApp->installEventFilter(m_keys);
    updateStatus();
    return true;
}

void MainWindow::updateStatus()
{
    m_sessionPanel->setText(statusText());
}

QString MainWindow::statusText() const
{
    // With company "SALAO X" and operator "ANA" this reads "|   SALAO X   |   Operador: ANA   | ".
    return QStringLiteral("| ") + QStringLiteral("  ") + m_session.company.CompanyName + QStringLiteral("  ")
        + QStringLiteral(" | ") + QStringLiteral("  Operador: ") + m_session.OperatorName + QStringLiteral("  ")
        + QStringLiteral(" | ");
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later show events, such as a restore after minimising, must not reopen the counter.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    updateStatus();
    const QString profile = m_session.OperatorProfile.trimmed().toUpper();
    // The profile is compared trimmed and upper-cased, so " g" also counts.
    if (profile == QLatin1String("G") || profile == QLatin1String("C")) {
        // Counter-only users work at the counter alone: when they leave it, the program ends.
        QTimer::singleShot(0, this, [this]() {
            openCounter();
            m_skipReminder = true;
            close();
        });
    }
}

void MainWindow::openCounter()
{
    // The counter is typed at all day: the program-wide keys (F2, F3) stay out of its way.
    qApp->removeEventFilter(m_keys);
    try {
        runScreen<CounterScreen>();
    } catch (const std::exception &e) {
        ShowFailure(e, this);
    }
    qApp->installEventFilter(m_keys);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_reminded keeps a second close event from asking again.
    if (!m_skipReminder && !m_reminded) {
        m_reminded = true;
        ShowMessageBox(QStringLiteral("ATENÇÃO"),
                       QStringLiteral("Faça backup do sistema regularmente\r\nUtilize o aplicativo instalado junto com "
                                      "o programa"),
                       QStringLiteral("1"), QString(), this);
    }
    // Once the window is closing, no further keys should start the calculator or calendar.
    qApp->removeEventFilter(m_keys);
    event->accept();
}

void MainWindow::setPicture(const QPixmap &picture)
{
    // The full-size picture is kept so each rescale starts from the original instead of from an
    // already shrunk copy.
    m_pixmap = picture;
    if (m_pixmap.isNull()) {
        m_picture->clear();
        return;
    }
    // Scaled to the label's current size, keeping proportions; a null picture clears the label
    // instead.
    m_picture->setPixmap(m_pixmap.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Rescaled on every resize so the picture keeps filling the central area.
    if (!m_pixmap.isNull())
        m_picture->setPixmap(m_pixmap.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void MainWindow::changePicture()
{
    QStringList patterns;
    // The file filter lists every format this Qt build can read, e.g. "*.png *.jpg ...".
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Altera Imagem Central do Sistema"), QString(),
        QStringLiteral("Imagens (%1)").arg(patterns.join(QLatin1Char(' '))));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // Applies the orientation stored in the image, so photos taken sideways show upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowMessageBox(QStringLiteral("ATENÇÃO"), QStringLiteral("Não foi possível abrir a imagem:\r\n") + file,
                       QStringLiteral("1"), QString(), this);
        return;
    }
    // The new picture is shown even when saving the choice fails; the failure is only reported.
    setPicture(QPixmap::fromImage(image));
    QString error;
    if (!SaveCentralPicturePath(file, &error))
        ShowFailure(QStringLiteral("Não foi possível gravar templogo.ini:\r\n") + error, this);
}

} // namespace orlena
