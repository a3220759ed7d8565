#pragma once
// Converting an older database whose text was stored without a character set (NONE): every
// such column gets the same values as proper Unicode text, in place, letters kept.
#include <QSqlDatabase>
#include <QStringList>

namespace orlena {

struct ConvertResult {
    QStringList columns;         // "TABLE.COLUMN" of each column converted
    bool defaultCharsetChanged = false;
};

// Converts the database behind `db`, refusing (DbError, nothing changed) while any other
// attachment has it open. The bytes of each value
// are read as UTF-8 when they are valid UTF-8 (text an earlier version of this program wrote)
// and as the Windows code page 1252 otherwise (text the salon's Windows programs wrote). The
// column keeps its name, position, width and indexes; the database's default character set
// becomes UTF8. A database with nothing to convert is left alone, so running it again is
// harmless; a run that fails takes back what it did and throws DbError.
ConvertResult ConvertRawText(const QSqlDatabase &db);

} // namespace orlena
