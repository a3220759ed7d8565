/*
 * Maps setup.INI's twenty positional lines onto the CounterSettings fields, and supplies the
 * defaults, the corrections made before writing and the values the setup screen opens with. Every
 * path, existence check, read and write goes through a new SettingsFile built by file(), so the
 * mapping from lines to fields is defined in one place. CounterSettingsForScreen reads the file
 * only when it exists; otherwise it returns Defaults.
 */
#include "counter/countersettings.h"

#include "common/numberformat.h"
#include "platform/settingsfile.h"

namespace orlena {

namespace {
// Entry i of the table is line i+1 of the file, so reordering the table moves fields to other
// lines. Every field is listed, including those nothing reads, so a write keeps all twenty
// positions.
SettingsFile<CounterSettings> file()
{
    using S = CounterSettings;
    QString S::*const lines[20] = {&S::serviceCaption, &S::servicePercent, &S::cover,          &S::flag4,
                                   &S::flag5,          &S::flag6,          &S::PrintReceipt,   &S::flag8,
                                   &S::number9,        &S::PaperFeed,      &S::ReceiptMessage1, &S::ReceiptMessage2,
                                   &S::list13,         &S::list14,         &S::list15,         &S::ReceiptPrinter,
                                   &S::flag17,         &S::drawerCommand,  &S::drawer,         &S::ReceiptFontSize};
    SettingsFile<CounterSettings> f(QStringLiteral("setup.INI"));
    for (int i = 0; i < 20; ++i)
        f.raw(i + 1, lines[i]);
    return f;
}
} // namespace

CounterSettings CounterSettings::Defaults()
{
    CounterSettings s;
    s.serviceCaption = QStringLiteral("Tx Opcional");
    s.servicePercent = QStringLiteral("10");
    s.cover = QStringLiteral("5,00");
    s.flag4 = s.flag5 = s.flag6 = QStringLiteral("S");
    s.PrintReceipt = QStringLiteral("S");
    s.flag8 = QStringLiteral("S");
    s.number9 = QStringLiteral("15");
    s.PaperFeed = QStringLiteral("7");
    s.ReceiptMessage1 = QStringLiteral("    OBRIGADO");
    s.ReceiptMessage2 = QStringLiteral("  VOLTE SEMPRE.. ");
    s.list13 = s.list14 = s.list15 = QStringLiteral("0");
    s.ReceiptPrinter = QStringLiteral("VI - Video (Visualiza)");
    s.flag17 = QStringLiteral("N");
    s.drawerCommand = QStringLiteral("#27 + #118 + #140");
    s.drawer = QStringLiteral("N");
    s.ReceiptFontSize = QStringLiteral("8");
    return s;
}

// The text is trimmed first, so " 9 " gives 9, while "9,5", "abc" or an empty text give the
// fallback.
int CounterSettings::Number(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

ReceiptSettings CounterSettings::receipt() const
{
    // A paper feed that is not a whole number, such as "abc", feeds 7 lines.
    return {ReceiptMessage1, ReceiptMessage2, Number(PaperFeed, 7)};
}

void CounterSettings::correctForSaving()
{
    // Only the success flag of toInt counts; a valid value such as " 12 " is kept exactly as
    // typed, blanks included.
    bool whole = false;
    PaperFeed.trimmed().toInt(&whole);
    if (!whole)
        PaperFeed = QStringLiteral("7");
    for (QString *n : {&servicePercent, &cover})
        if (!ParseNumberText(n->trimmed()))
            *n = QStringLiteral("0");
}

QString CounterSettings::YesUnlessNo(const QString &text)
{
    // Only an exact "N" survives; "n", " N" or an empty text all become "S".
    return text == QLatin1String("N") ? text : QStringLiteral("S");
}

CounterSettings CounterSettingsForScreen()
{
    const CounterSettings defaults = CounterSettings::Defaults();
    // Without a file nothing is read; the screen opens with the defaults.
    if (!CounterSettingsExist())
        return defaults;
    CounterSettings s = LoadCounterSettings();
    for (auto list : {&CounterSettings::list13, &CounterSettings::list14, &CounterSettings::list15}) {
        bool whole = false;
        (s.*list).trimmed().toInt(&whole);
        if (!whole)
            s.*list = defaults.*list;
    }
    return s;
}

QStringList ReceiptPrinterChoices(const QStringList &installed)
{
    // The installed printer names come first, so the two fixed choices always end the list.
    return installed + QStringList{QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")};
}

QString CounterSettingsPath()
{
    return file().path();
}

bool CounterSettingsExist()
{
    return file().exists();
}

CounterSettings LoadCounterSettings()
{
    return file().read();
}

bool SaveCounterSettings(const CounterSettings &settings, QString *error)
{
    return file().write(settings, error);
}

int ViewerFontSize()
{
    struct Fonte {
        int size = 7;
    };
    // The field's initializer and the read's default are both 7, so a missing file and an
    // unreadable line give the same size.
    return SettingsFile<Fonte>(QStringLiteral("fonte.INI")).integer(1, &Fonte::size, 7).read().size;
}

} // namespace orlena
