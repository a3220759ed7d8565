#pragma once
// Searches as the reception types: without regard to letter case or accents.
#include <QString>

namespace orlena {

// The text in capitals without accents or other marks on its letters: "Jéssica Conceição" gives
// "JESSICA CONCEICAO". A search compares such keys on both sides, so "JESS", "jess" and "JÉSS"
// all find "JÉSSICA". Texts of plain letters (the most of them) take the quick way.
QString SearchKey(const QString &text);

} // namespace orlena
