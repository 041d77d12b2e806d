#pragma once
// Plain helpers the control offers its own windows and the order windows: the stored
// placement of a window, thousands separators, a font fitter, a button cell, the margin-trial
// answer of a web query and its link check text, a combo-box search and the upper-case text
// of a script argument. They keep no state beyond the stored placements; UI thread only.

#include "platform/variant.h"

#include <QRect>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class QByteArray;
class QComboBox;
class QFont;
class QNetworkReply;
class QPainter;
class QWidget;

namespace ordaxis {

class COrdaxisCtrl;

// Stores the window's rectangle (screen coordinates) with its frame's share, its maximised and
// minimised states and Visible 0 under "Order\DlgSize\<name>".
void SaveDlgPlacement(QWidget* window, std::u16string_view name);
// Moves the window to the stored rectangle when it has exactly 16 bytes and touches a screen,
// maximises it when Zoomed is set, and shows or hides it by a stored Visible value.
void RestoreDlgPlacement(QWidget* window, std::u16string_view name);

// Inserts at most five thousands separators into the number part of the text. The first form
// groups a number followed by a blank and a word in its number part.
std::u16string AddThousandSep(std::u16string_view text);
std::u16string AddThousandSep2(std::u16string_view text);
// The number text with that many decimals, "," every three digits, "." as decimal point, a
// zero before the point and a leading "-"; empty when the text is not a number.
std::u16string FormatNumber(int decimals, std::u16string_view number);

// Shrinks the font (never below one point or pixel) until the text fits inside the rectangle
// less one pixel, draws it with the given Qt alignment and text flags, and gives the painter its
// former font back. `font` keeps the fitted size.
void FitFontToRect(const QRect& rect, QFont& font, QPainter& painter, const QString& text, int flags);

// A push-button cell in the window's style: button-face fill, the bevel (sunken when pressed)
// and the text centred on one line.
void DrawCellButton(QWidget* window, QPainter& painter, const QString& text, const QRect& rect, bool pressed);

// The value of the first of "optpremium" and "cogtamt" in the answer text whose text after '='
// (up to the next ';') has a nonzero integer value; that text is stored into `result`, which
// is otherwise left as it was. True when a value was found.
bool ReadMarginAnswer(std::string_view answer, std::string& result);
// The keyed form: looks for "optpremium", then for "cogtamt". An entry found (cut at the next
// ';', with a '=') gives its name; when its value is a nonzero integer, that text goes into
// `value` and the search stops. So "optpremium=0;cogtamt=8000;" gives "cogtamt" and "8000",
// and "optpremium=0;" alone "optpremium" with `value` left as it was. True when a name was found.
bool ReadMarginAnswer(std::string_view answer, std::string& name, std::string& value);
// The longest margin answer read; a longer one counts as no answer.
inline constexpr qint64 kMarginAnswerLimit = 64 * 1024;
// Appends what the reply has to `body`; false (the reply aborted) once it passed the limit.
bool ReadBoundedAnswer(QNetworkReply* reply, QByteArray& body);
// Replaces the answer file whole with the answer; false when it cannot be written.
bool StoreMarginAnswer(const std::string& answerFile, const QByteArray& body);
// Downloads the margin-trial URL (http or https only, never from a cache) into `answerFile`
// (replaced whole), then reads it as ReadMarginAnswer does. A failed download leaves the file
// and `result` as they were. `timeoutMs` bounds the wait.
bool GetMarginFromUrl(std::string& result, const std::string& answerFile, std::u16string_view url,
                      int timeoutMs = 10000);
// The same with the control's answer file "<data root>Order/QuickSym/URL.txt".
bool GetMarginFromUrl(std::string& result, const COrdaxisCtrl& control, std::u16string_view url);

// The default factor of the link check text (the demo gateway's).
inline constexpr std::int32_t kLinkChecksumFactor = 7919;
// The factor shared with the web gateways: the setting Order\Link "ChksumWeight" (4 bytes),
// else kLinkChecksumFactor.
std::int32_t LinkChecksumWeight();
// The sum of the text's UTF-16 code units times LinkChecksumWeight() (32-bit, wrapping), in
// decimal.
std::u16string MakeLinkChksum(std::u16string_view text);

// The data centre's commodity of a reported order: the one of its code on its market and
// sub-market, else the one of its code on its market whatever the sub-market (an order from a
// script or the automatic-order file carries the sub-market its author gave, which need not be
// the commodity's). 0 when there is none, or no data centre.
std::int64_t ReportedCommodity(platform::Dispatch* quoteSite, std::uint16_t mExch, std::uint16_t sExch,
                               std::u16string_view symbol);

// The index of the first item that begins with the box's own text (at most 199 characters,
// case ignored, as a combo box searches), or -1.
int FindComboText(const QComboBox* combo);
// The item an order goes for: the one the box's text names whole, as its full text or as the
// code that begins it (up to the first blank), case ignored, surrounding blanks trimmed; -1
// for an empty text or one that only begins an item. FindComboText's prefix would send the
// previous commodity for an emptied field, or another one for a code cut short.
int FindComboItem(const QComboBox* combo);

// A quantity typed in a quantity field, in 64 bits (ReadLots): 0, which every send refuses, for a
// text that is no whole number. Digits too many even for 64 bits read as the largest number,
// which the send then refuses: never as a number cut to another.
std::int64_t TypedQuantity(const QString& text);

// Whether a value is a number with a fraction (1.5): no quantity or other whole number, never to
// be cut or rounded to one.
bool HasFraction(const platform::Variant& value);

// A host's quantity argument whole: a number with a fraction is none (0, which every check
// refuses), a number as it is, in 64 bits.
std::int64_t WholeQuantity(const platform::Variant& value);

// The value as text in the system code page, upper case, into a buffer of `size` bytes
// (terminated; cut to fit). 1 when the value turns into text, else 0 and the buffer is left.
int VariantToUpperText(const platform::Variant& value, char* buffer, std::size_t size);

} // namespace ordaxis
