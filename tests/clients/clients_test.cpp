// The client registry's rules, without its screen: birthday fields, photographs, creating many
// clients at once.
#include "clients/clientphoto.h"
#include "clients/clients.h"
#include "data/identity.h"
#include "dbfixture.h"
#include "platform/sql.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orlena;
using namespace orlena::test;

namespace {

TEST(ClientRules, BirthdayDayAndMonthAreTwoDigitsWithinTheirLimits)
{
    // Each case gives the typed text, whether it is the day (true) or the month (false), the
    // expected two-digit text, and whether the limit was exceeded. Over the limit gives 00 with
    // exceeded set, and so does -3 for a month. 0 gives 00 without it. Empty or non-digit text
    // gives an empty text, and spaces are trimmed (" 7 " becomes 07).
    const struct {
        const char *typed;
        bool day;
        const char *stored;
        bool exceeded;
    } cases[] = {{"5", true, "05", false},   {"05", true, "05", false},  {"31", true, "31", false},
                 {"32", true, "00", true},   {"40", true, "00", true},   {"0", true, "00", false},
                 {"", true, "", false},      {"ab", true, "", false},    {" 7 ", true, "07", false},
                 {"12", false, "12", false}, {"13", false, "00", true},  {"1", false, "01", false},
                 {"-3", false, "00", true}};
    // The trace names the typed text and which part it was, so a failing case can be told apart.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.day ? " (dia)" : " (mes)"));
        const BirthdayPart part = c.day ? BirthdayDay(QLatin1String(c.typed)) : BirthdayMonth(QLatin1String(c.typed));
        EXPECT_EQ(part.text, QLatin1String(c.stored));
        EXPECT_EQ(part.exceeded, c.exceeded);
    }
    // The warning texts keep their leading and trailing spaces and the double dot, and the
    // registry screen test expects them character for character.
    EXPECT_EQ(DayExceededText(), QStringLiteral(" ultrapassou a quantidade de dia em um mes.. "));
    EXPECT_EQ(MonthExceededText(), QStringLiteral(" ultrapassou a quantidade de mes em um ano.. "));
}

TEST(ClientRules, PhotographsAreResizedByTheRegistrysRule)
{
    // The inline notes give the divisors the rule picks for each size. 163 x 209 stays as it is,
    // and 170 x 300 keeps its 170 width, so the result is not always at most 163 wide.
    const struct {
        QSize from;
        QSize to;
    } cases[] = {{{326, 400}, {163, 200}},   // a = 2, low enough
                 {{1000, 2000}, {100, 209}}, // a = 6 gives 163 x 333, then b = 10
                 {{100, 300}, {100, 209}},   // narrow already: only b = 1
                 {{163, 209}, {163, 209}},   // fits as it is
                 {{400, 300}, {163, 150}},   // a = round(2.45) = 2
                 {{170, 300}, {170, 209}}};  // a = 1, b = 1: the rule leaves it 170 wide
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.from.width()).arg(c.from.height()).toStdString());
        EXPECT_EQ(PhotoTargetSize(c.from), c.to);
    }
}

// Points ZENTARO_HOME at a fresh temporary folder for each test and puts the old value back
// afterwards, so paths such as imagens/000012.jpg fall under that folder.
class ClientPhotos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test stops before the variable is
        // changed.
        ASSERT_TRUE(m_home.isValid());
        m_previous = qgetenv("ZENTARO_HOME");
        qputenv("ZENTARO_HOME", m_home.path().toUtf8());
    }
    void TearDown() override { qputenv("ZENTARO_HOME", m_previous); }
    // Writes a plain filled image of the given size and format into the temporary home and returns
    // its path. The format defaults to PNG.
    QString picture(const QString &name, QSize size, const char *format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_home.filePath(name);
        image.save(path, format);
        return path;
    }
    // Returns an empty array when the file cannot be opened, so a before-and-after comparison
    // still runs if the photograph is missing.
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_home;
    QByteArray m_previous;
};

TEST_F(ClientPhotos, StoredUnderTheSixDigitCodeResizedAndReplacedOnlyOnceTheNewOneIsWhole)
{
    // Before any photograph exists, finding gives an empty path and loading gives a null image.
    EXPECT_TRUE(FindClientPhoto(12).isEmpty());
    EXPECT_TRUE(LoadClientPhoto(12).isNull());

    // The folder is made on the first photograph.
    const PhotoOutcome first = ReplaceClientPhoto(12, picture(QStringLiteral("retrato.png"), {326, 400}));
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    // The file name is the code padded to six digits with a .jpg extension, whatever the source
    // format.
    EXPECT_EQ(ClientPhotoPath(12), m_home.filePath(QStringLiteral("imagens/000012.jpg")));
    EXPECT_EQ(FindClientPhoto(12), ClientPhotoPath(12));
    QImageReader stored(ClientPhotoPath(12));
    EXPECT_EQ(stored.format(), QByteArray("jpeg"));
    EXPECT_EQ(stored.size(), QSize(163, 200));
    EXPECT_EQ(LoadClientPhoto(12).size(), QSize(163, 200));

    // A file that is not a picture leaves the photograph as it was, and says so.
    const QByteArray before = bytes(ClientPhotoPath(12));
    // A text file with a .jpg name, so the extension alone must not get it accepted. The bytes
    // saved just before show that the failed replacement leaves the stored file the same, byte for
    // byte.
    QFile text(m_home.filePath(QStringLiteral("lista.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("isto não é uma foto");
    text.close();
    const PhotoOutcome bad = ReplaceClientPhoto(12, text.fileName());
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error.contains(QStringLiteral("não é uma imagem"))) << bad.error.toStdString();
    EXPECT_EQ(bytes(ClientPhotoPath(12)), before);

    // A BMP becomes a JPEG of the same name.
    ASSERT_TRUE(ReplaceClientPhoto(12, picture(QStringLiteral("alta.bmp"), {1000, 2000}, "BMP")).ok());
    // 1000 x 2000 goes through the same rule as the resize table and ends at 100 x 209.
    EXPECT_EQ(QImageReader(ClientPhotoPath(12)).size(), QSize(100, 209));
    // Only 000012.jpg is in the folder, so the BMP was not copied in beside it and no other file
    // was left.
    EXPECT_EQ(QDir(ClientPhotoFolder()).entryList(QDir::Files), QStringList{QStringLiteral("000012.jpg")});
}

TEST_F(ClientPhotos, APhotographUnderTheOlderUnpaddedNameIsFoundAndGivesWayToTheNewOne)
{
    // A photograph named by the bare code, 7.jpg, is put in the photo folder by hand.
    ASSERT_TRUE(QDir().mkpath(ClientPhotoFolder()));
    const QString older = ClientPhotoFolder() + QStringLiteral("/7.jpg");
    QImage(50, 60, QImage::Format_RGB32).save(older, "JPG");
    EXPECT_EQ(FindClientPhoto(7), older);
    EXPECT_EQ(LoadClientPhoto(7).size(), QSize(50, 60));

    // Replacing it writes the padded name and removes 7.jpg, so code 7 is left with one
    // photograph.
    ASSERT_TRUE(ReplaceClientPhoto(7, picture(QStringLiteral("nova.png"), {100, 300})).ok());
    EXPECT_EQ(FindClientPhoto(7), ClientPhotoPath(7));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_EQ(LoadClientPhoto(7).size(), QSize(100, 209));
}

TEST_F(ClientPhotos, APhotoFolderThatCannotBeUsedIsToldAndNothingBreaks)
{
    // Before the folder exists, PhotoFolderProblem reports nothing.
    EXPECT_TRUE(PhotoFolderProblem().isEmpty()); // not made yet: simply no photographs
    // "imagens" is a file, not a folder.
    QFile blocker(ClientPhotoFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(PhotoFolderProblem().contains(QStringLiteral("não é uma pasta"))) << PhotoFolderProblem().toStdString();
    // Loading still gives a null image, and the error from replacing names the folder with native
    // separators.
    EXPECT_TRUE(LoadClientPhoto(3).isNull());
    const PhotoOutcome outcome = ReplaceClientPhoto(3, picture(QStringLiteral("p.png"), {80, 80}));
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.contains(QDir::toNativeSeparators(ClientPhotoFolder()))) << outcome.error.toStdString();
    // The placeholder image is still there for the screen to show.
    EXPECT_FALSE(PlaceholderPhoto().isNull());
}

class ClientCreation : public LocalDbTest {
protected:
    // Reads one column of the client with the given code. When there is no such row, value_or
    // gives an invalid QVariant.
    static QVariant column(int code, const char *col)
    {
        return SqlValue(mainDb(), QStringLiteral("SELECT %1 FROM CLIENTES WHERE CODIGO = ?").arg(QLatin1String(col)), {code})
            .value_or(QVariant());
    }
};

TEST_F(ClientCreation, ManyAtOnceTakeTheNextCodesAndTheRegistrysRules)
{
    QList<ColumnValues> clients;
    clients << ColumnValues{{"NOME", QStringLiteral("maria d'ávila; souza")}, {"EMAIL", QStringLiteral("Maria@Exemplo.COM")},
                            {"DEPEN3", QStringLiteral("5")}, {"DEPEN4", QStringLiteral("11")}, {"CIDADE", QStringLiteral("são paulo")}}
            << ColumnValues{{"NOME", QStringLiteral("ANA")}, {"MEMO", QStringLiteral("alérgica a amônia")}}
            << ColumnValues{{"NOME", QStringLiteral("BIA")}, {"FONE", QStringLiteral("11 5555-0001")}};
    // Codes 1 to 3 are returned in list order.
    EXPECT_EQ(CreateClients(conns(), clients), (QList<int>{1, 2, 3})); // an empty table starts at 1
    // Names and cities are stored in upper case with accents and punctuation kept. The e-mail is
    // stored in lower case, and DEPEN3 5 becomes 05 by the birthday rule.
    EXPECT_EQ(column(1, "NOME").toString(), QStringLiteral("MARIA D'ÁVILA; SOUZA"));
    EXPECT_EQ(column(1, "CIDADE").toString(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(column(1, "EMAIL").toString(), QStringLiteral("maria@exemplo.com"));
    EXPECT_EQ(column(1, "DEPEN3").toString(), QStringLiteral("05"));
    // A client given no MEMO gets NewClientMemo, a seven-line text. One given a MEMO keeps it as
    // typed.
    EXPECT_EQ(QString::fromUtf8(column(1, "MEMO").toByteArray()), NewClientMemo());
    EXPECT_EQ(NewClientMemo().split(QLatin1Char('\n')).size(), 7);
    EXPECT_EQ(QString::fromUtf8(column(2, "MEMO").toByteArray()), QStringLiteral("alérgica a amônia"));
    EXPECT_EQ(column(3, "FONE").toString(), QStringLiteral("11 5555-0001"));
    // Three distinct IDs, so each created client got its own.
    EXPECT_EQ(ValueOf(mainDb(), QStringLiteral("SELECT COUNT(DISTINCT ID) FROM CLIENTES")).toInt(), 3);

    // The next ones follow the highest code, whoever stored it.
    CreateWithCode(conns(), ClientTable, 40, {{"NOME", QStringLiteral("OUTRA")}});
    // After a row with code 40 is stored directly, the next created client gets 41: one above the
    // highest code, not one after the last created (3).
    EXPECT_EQ(CreateClients(conns(), {ColumnValues{{"NOME", QStringLiteral("DEPOIS")}}}), QList<int>{41});
}

TEST_F(ClientCreation, OneRefusedClientStoresNone)
{
    // The 41-character name is over the column's width, so the whole batch throws ValueTooLong,
    // and CERTO before it must not stay.
    const QList<ColumnValues> tooLong{ColumnValues{{"NOME", QStringLiteral("CERTO")}},
                                      ColumnValues{{"NOME", QString(41, QLatin1Char('X'))}}};
    EXPECT_THROW(CreateClients(conns(), tooLong), ValueTooLong);
    const QList<ColumnValues> day40{ColumnValues{{"NOME", QStringLiteral("CERTO")}},
                                    ColumnValues{{"NOME", QStringLiteral("DIA")}, {"DEPEN3", QStringLiteral("40")}}};
    // Day 40 throws invalid_argument for the batch instead of being stored as 00 the way the
    // screen does it.
    EXPECT_THROW(CreateClients(conns(), day40), std::invalid_argument);
    // A caller may not set CODIGO. The codes come from CreateClients.
    EXPECT_THROW(CreateClients(conns(), {ColumnValues{{"CODIGO", 9}}}), std::invalid_argument);
    // None of the three refused batches left a row.
    EXPECT_EQ(CountRows(mainDb(), QStringLiteral("CLIENTES")), 0);
}

} // namespace
