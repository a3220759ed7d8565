// Qt's own dialogs (print, page set-up, print preview, files) speak the operator's language.
#include "platform/appsetup.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace orlena;

namespace {

// Every caption a dialog shows: window title, buttons, labels, list entries and actions.
QStringList Captions(QWidget *w)
{
    // Starts with the window title, so a dialog whose only English text is its title still fails
    // the checks below.
    QStringList texts{w->windowTitle()};
    // Mnemonic ampersands are removed so that "&Cancel" compares equal to "Cancel"; combo box
    // entries are taken exactly as listed.
    for (auto *b : w->findChildren<QAbstractButton *>())
        texts << b->text().remove(QLatin1Char('&'));
    for (auto *l : w->findChildren<QLabel *>())
        texts << l->text().remove(QLatin1Char('&'));
    for (auto *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    for (auto *a : w->findChildren<QAction *>())
        texts << a->text().remove(QLatin1Char('&'));
    return texts;
}

} // namespace

TEST(QtTranslations, PrintAndPageSetupDialogsAreInPortuguese)
{
    // Every check below needs the Portuguese catalogue loaded into the running application, so the
    // test stops here instead of reporting each English caption one by one.
    ASSERT_TRUE(InstallQtTranslations(*qApp)) << "qtbase_pt_BR.qm not installed (qt6-translations-l10n)";
    QPrinter printer;
    {
        QPrintDialog dialog(&printer);
        dialog.show();
        // One pass of the event loop lets the show take effect before the captions are read and
        // the screenshot is kept.
        QApplication::processEvents();
        const QStringList texts = Captions(&dialog);
        test::KeepScreenshot(&dialog, QStringLiteral("dialogo-imprimir"));
        // Only this dialog is checked for a Portuguese word being present; the other two are
        // checked only for English captions being absent.
        EXPECT_TRUE(texts.contains(QStringLiteral("Cancelar"))) << texts.join(QLatin1Char('|')).toStdString();
        // QStringList::contains matches whole captions, so an English word inside a longer caption
        // is not caught by these lists.
        for (const char *english : {"Cancel", "Print", "Properties", "Print to File (PDF)", "Options", "Copies:"})
            EXPECT_FALSE(texts.contains(QLatin1String(english))) << english;
    }
    {
        QPageSetupDialog dialog(&printer);
        dialog.show();
        QApplication::processEvents();
        const QStringList texts = Captions(&dialog);
        test::KeepScreenshot(&dialog, QStringLiteral("dialogo-pagina"));
        for (const char *english : {"Page Setup", "Cancel", "Portrait", "Landscape"})
            EXPECT_FALSE(texts.contains(QLatin1String(english))) << english << "\n" << texts.join(QLatin1Char('|')).toStdString();
    }
    {
        // The preview's toolbar commands are actions, not buttons, so they reach the checks
        // through the QAction pass in Captions.
        QPrintPreviewDialog dialog(&printer);
        dialog.show();
        QApplication::processEvents();
        const QStringList texts = Captions(&dialog);
        test::KeepScreenshot(&dialog, QStringLiteral("visualizar-impressao"));
        for (const char *english : {"Page setup", "Print", "Close", "Print Preview"})
            EXPECT_FALSE(texts.contains(QLatin1String(english))) << english << "\n" << texts.join(QLatin1Char('|')).toStdString();
    }
}
