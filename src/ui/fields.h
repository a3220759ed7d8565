#pragma once
// Field behaviours every screen shares, written once: the receptionist types all day, and the
// keys must do the same thing on every screen.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;
class QAbstractButton;
class QToolButton;

namespace orlena {

// Typed letters become capitals as they are typed (the cursor stays where it was).
void ForceUpperCase(QLineEdit *edit);
// The same in small letters (e-mail addresses).
void ForceLowerCase(QLineEdit *edit);

// Enter (or Return) in `from` moves the focus to `to`. When `to` is a button, Enter presses it
// instead when pressOnEnter is true.
void EnterMovesTo(QWidget *from, QWidget *to);
void EnterPresses(QWidget *from, QAbstractButton *button);
// Enter and Tab walk `fields` in this order, each to the next.
void EnterWalk(const QList<QWidget *> &fields);

// A password field as the gate and the login screen have it: one "*" per typed character,
// whatever the platform's own password character is.
void StarPasswordEcho(QLineEdit *edit);

// A typed "." becomes the decimal comma.
void DecimalCommaField(QLineEdit *edit);

// A field as wide as its column keeps only what fits: when typing or a paste goes beyond its
// length, the operator is told at the field ("<caption>: no máximo N caracteres") instead of
// the rest vanishing unseen.
void TellWhenCut(QLineEdit *edit, const QString &caption);
// The text TellWhenCut shows for a field of that caption and length.
QString CutText(const QString &caption, int maxLength);

// A masked date field "dd/mm/yy" (eight characters, blanks shown as "_"), and the date it
// holds: std::nullopt for an incomplete or impossible date (day 40, month 13).
void DateMask(QLineEdit *edit);
std::optional<QDate> FieldDate(const QLineEdit *edit);
void SetFieldDate(QLineEdit *edit, const QDate &date);

// The "..." button beside a code field that opens its lookup; the keyboard passes it by (the
// lookup has its own key).
QToolButton *LookupButton(const char *name, const QString &tip, QWidget *parent);

// A coloured header strip with the screen's heading, as the screens show at their top.
QWidget *MakeHeader(const QString &text, QWidget *parent);

} // namespace orlena
