// A failed attach that means "no such file", told from the status vector's codes.
#include "platform/firebird.h"
#include "platform/firebirdclient.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <ibase.h>
#include <vector>

using namespace orlena;

// str stores a string's address in a status slot, as status vectors carry string arguments. The
// static arrays keep those addresses valid for the whole test.
TEST(AttachFailure, ANoSuchFileIsToldByCodeWhateverTheWords)
{
    static const char open[] = "open";
    static const char path[] = "C:\\Zentaro\\salao\\ZENTSALAO22.FDB";
    static const char words[] = "O sistema não pode encontrar o arquivo especificado.";
    const auto str = [](const char *s) { return ISC_STATUS(reinterpret_cast<intptr_t>(s)); };
    // Builds an I/O open error on path, then appends the OS part and the end marker. For example,
    // {isc_arg_unix, ENOENT} ends the vector with isc_io_open_err, isc_arg_unix, ENOENT,
    // isc_arg_end.
    const auto ioOpen = [&](std::vector<ISC_STATUS> osPart) {
        std::vector<ISC_STATUS> v{isc_arg_gds, isc_io_error, isc_arg_string, str(open), isc_arg_string, str(path),
                                  isc_arg_gds, isc_io_open_err};
        v.insert(v.end(), osPart.begin(), osPart.end());
        v.push_back(isc_arg_end);
        return v;
    };
    struct Case {
        const char *name;
        std::vector<ISC_STATUS> status;
        bool noFile;
    };
    // Only these count as no file: the not-found OS codes and the interpreted-text case. Access
    // denied, file in use, a read error, a bad format and a failed login all count as not.
    const Case cases[] = {
        {"embedded engine, ENOENT", ioOpen({isc_arg_unix, ENOENT}), true},
        {"embedded engine, EACCES", ioOpen({isc_arg_unix, EACCES}), false},
        {"Windows server, file not found", ioOpen({isc_arg_win32, 2}), true},
        {"Windows server, path not found", ioOpen({isc_arg_win32, 3}), true},
        {"Windows server, access denied", ioOpen({isc_arg_win32, 5}), false},
        {"Windows server, file in use", ioOpen({isc_arg_win32, 32}), false},
        // What the Firebird 3 network protocol delivers: the OS code turned into the server's words.
        {"server over the network", ioOpen({isc_arg_interpreted, str(words)}), true},
        {"counted string on the way", {isc_arg_gds, isc_io_error, isc_arg_cstring, 4, str(open), isc_arg_gds,
                                       isc_io_open_err, isc_arg_unix, ENOENT, isc_arg_end}, true},
        {"read error of a file that is there",
         {isc_arg_gds, isc_io_error, isc_arg_string, str("read"), isc_arg_string, str(path), isc_arg_gds, isc_io_read_err,
          isc_arg_unix, EIO, isc_arg_end},
         false},
        {"not a database", {isc_arg_gds, isc_bad_db_format, isc_arg_string, str(path), isc_arg_end}, false},
        {"wrong password", {isc_arg_gds, isc_login, isc_arg_end}, false},
    };
    // SCOPED_TRACE puts the case name on any failure inside this pass of the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttachFoundNoFile(c.status.data()), c.noFile);
    }

    // And the real thing from the embedded engine.
    ASSERT_TRUE(StartFirebirdClient().isEmpty());
    QTemporaryDir dir;
    const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral("NADA.FDB")));
    // The status array starts zeroed, and the handle must be 0 for a new attach. The DPB holds
    // only its version byte.
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const char dpb[] = {isc_dpb_version1};
    // The attach must fail, and the status vector the engine filled in must then be recognised as
    // no file.
    ASSERT_NE(isc_attach_database(status, 0, missing.constData(), &db, sizeof dpb, dpb), 0);
    EXPECT_TRUE(AttachFoundNoFile(status));
}
