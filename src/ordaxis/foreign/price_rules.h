#pragma once
// The entry rules of the foreign futures windows' price and count fields: which limit-price
// texts are taken (decimal prices, or fractional ones written whole part, blank, numerator "/"
// denominator), the count texts from 1 to 9999, the price stepper that normalises a price text
// and moves it by whole units, the count steppers, and the shortened display of a text too wide
// for its field. Pure text functions: the windows keep the warning flag, show the messages and
// move the focus.

#include <QString>

class QFontMetrics;

namespace ordaxis::foreign {

enum class EntryCheck { Accepted, BadCharacter, RejectedLayout, OutOfRange };

// The limit-price check of a text; `fieldFirst` is the first character the field shows (the
// layout rules look at it, not at a restored full text).
EntryCheck CheckLimitPrice(const QString& text, QChar fieldFirst);

// The count check: digits only; 0 and values above 9999 are out of range; empty is accepted.
EntryCheck CheckCount(const QString& text);

// The price stepper: the text (commas removed) normalised, with its whole part moved by `step`.
// A fraction carries its whole units into the whole part and keeps "N/D" after a blank; a zero
// numerator or denominator drops the fraction. A non-zero numerator over a zero denominator
// gives an empty text and sets *zeroDenominator.
QString StepPrice(const QString& text, int step, bool* zeroDenominator = nullptr);

// The count steppers: the field's new text, and in *stored the text to keep as the window's
// quantity text (the previous text when ▲ turned an empty or "0" field into "1").
QString CountUp(const QString& text, QString* stored);
QString CountDown(const QString& text, QString* stored);

// "abc..." when the text is wider than `width` in these metrics, else the text.
QString FittedText(const QString& text, const QFontMetrics& metrics, int width);
// Whether a field shows a shortened text (longer than three characters, ending in "...").
bool IsShortened(const QString& shown);

} // namespace ordaxis::foreign
