/*
 * Checks and steps the price and count texts of the order fields, working on strings throughout.
 * The two Check functions only classify a text and leave clearing and warning to the caller.
 * StepPrice reads decimal or fractional prices into parts, moves the whole part and prints the
 * parts back with the decimals they came with. FittedText and IsShortened belong together: the
 * second recognises what the first cuts.
 */
#include "ordaxis/foreign/price_rules.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdlib>

namespace ordaxis::foreign {

namespace {

// A number as the stepper reads it: the leading numeric part, and how many characters follow
// its first point.
struct Part {
    double value = 0;
    int decimals = 0;
};

// strtod stops at the first character it can't use and gives 0 for an empty text. "12.50" gives
// 12.5 with 2 decimals, so fixed can print the trailing zero again.
Part readPart(const QString& text)
{
    Part p;
    const QByteArray latin = text.toLatin1();
    p.value = std::strtod(latin.constData(), nullptr);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        p.decimals = static_cast<int>(text.size() - point - 1);
    return p;
}

QString fixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

} // namespace

EntryCheck CheckLimitPrice(const QString& text, QChar fieldFirst)
{
    bool point = false;
    int spaces = 0, slashes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == QLatin1Char('-') && i == 0)
            continue;
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c == QLatin1Char('/') && i > 0) {
            ++slashes;
            continue;
        }
        if (c == QLatin1Char(' ')) {
            ++spaces;
            continue;
        }
        if (c == QLatin1Char(','))
            continue;
        return EntryCheck::BadCharacter;
    }
    // "12 3" is rejected, while "12 3/8" passes because of its slash.
    if (spaces > 0 && slashes == 0 && fieldFirst != QLatin1Char(' '))
        return EntryCheck::RejectedLayout;
    // Only a field that begins with the point is refused: ".5 1/2" is rejected and "1.5 1/2"
    // accepted.
    if (point && (spaces > 0 || slashes > 0) && fieldFirst == QLatin1Char('.'))
        return EntryCheck::RejectedLayout;
    return EntryCheck::Accepted;
}

EntryCheck CheckCount(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return EntryCheck::BadCharacter;
    // Empty is accepted, so a field can be emptied before a new number is typed.
    if (text.isEmpty())
        return EntryCheck::Accepted;
    // Leading zeros do not count; more than four other digits are out of range anyway.
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char('0'))
        ++first;
    // The accepted range is 1 to 9999: "0012" has 2 digits left and passes, "0" has none and
    // "10000" has 5, so both are out of range.
    const qsizetype digits = text.size() - first;
    if (digits == 0 || digits > 4)
        return EntryCheck::OutOfRange;
    return EntryCheck::Accepted;
}

// The step moves the whole part and keeps the fraction: "12 3/8" with step 1 gives "13 3/8", and
// "1,234.5" gives "1235.5".
QString StepPrice(const QString& input, int step, bool* zeroDenominator)
{
    if (zeroDenominator)
        *zeroDenominator = false;
    QString text = input;
    text.remove(QLatin1Char(','));
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    Part whole, numerator, denominator;
    if (slash < 0) {
        whole = readPart(text);
    } else {
        qsizetype groupStart = 0;
        for (qsizetype i = 0; i < slash; ++i)
            if (text[i] == QLatin1Char(' ')) {
                // Each space closes a group, and the last one closed before the numerator is the
                // whole part.
                whole = readPart(text.mid(groupStart, i - groupStart));
                groupStart = i + 1;
            }
        numerator = readPart(text.mid(groupStart, slash - groupStart));
        denominator = readPart(text.mid(slash + 1));
        // "1/0" has no value, so the result is empty and the flag is set; "0/0" passes on as a
        // zero fraction.
        if (denominator.value == 0 && numerator.value != 0) {
            if (zeroDenominator)
                *zeroDenominator = true;
            return {};
        }
        if (numerator.value == 0 || denominator.value == 0) {
            numerator.value = 0;
        } else {
            // An improper fraction is carried into the whole part: "9/4" becomes 2 and 1/4, and
            // step 1 gives "3 1/4".
            const double k = std::trunc(numerator.value / denominator.value);
            whole.value += k;
            numerator.value -= denominator.value * k;
        }
    }
    const double moved = whole.value + step;
    if (numerator.value == 0)
        return fixed(moved, whole.decimals);
    const QString fraction = fixed(numerator.value, numerator.decimals) + QLatin1Char('/') +
                             fixed(denominator.value, denominator.decimals);
    // A whole part of 0 is not printed: "1 1/2" with step -1 gives "1/2".
    return moved == 0 ? fraction : fixed(moved, whole.decimals) + QLatin1Char(' ') + fraction;
}

QString CountUp(const QString& text, QString* stored)
{
    // Here the result is "1" while stored receives the unchanged text; in the other branch both
    // are the same.
    if (text.isEmpty() || text == QLatin1String("0")) {
        if (stored)
            *stored = text;
        return QStringLiteral("1");
    }
    const QString next = QString::number(text.toLongLong() + 1);
    if (stored)
        *stored = next;
    return next;
}

QString CountDown(const QString& text, QString* stored)
{
    // Empty and "0" stay as they are, so stepping down stops at "0".
    const QString next = text.isEmpty() || text == QLatin1String("0") ? text : QString::number(text.toLongLong() - 1);
    if (stored)
        *stored = next;
    return next;
}

QString FittedText(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return text.left(3) + QStringLiteral("...");
}

bool IsShortened(const QString& shown)
{
    // The length test keeps a bare "..." from counting as a shortened text.
    return shown.size() > 3 && shown.endsWith(QStringLiteral("..."));
}

} // namespace ordaxis::foreign
