/*
 * Turns a typed limit price into the text to send, or refuses it when it is finer than the
 * commodity's step. TypedLimitPrice reads the number, checks its places, and either shows the
 * refusal or writes the price with the commodity's decimals.
 */
#include "ordaxis/core/price_decimals.h"

#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"

#include "basic/decimal_places.h"
#include "basic/langtext_rows.h"
#include "platform/messagebox.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ordaxis {

namespace {

constexpr KtTextRow kFiner[] = {
    {u"Please enter the price in steps of %1.", u"价格请以%1为单位。", u"價格請以%1為單位。"},
};

} // namespace

bool WithinPriceDecimals(std::string_view price, int decimals)
{
    // Trailing blanks go first, so that they are not taken for part of the decimals.
    while (!price.empty() && (price.back() == ' ' || price.back() == '\t'))
        price.remove_suffix(1);
    return basic::WithinDecimals(price, decimals);
}

std::u16string FinerPriceText(int decimals)
{
    KtLangText texts;
    KtFillTexts(texts, kFiner);
    const int places = std::max(0, decimals);
    // The digit 1 is padded with zeros on the left to the number of places: 2 gives "0.01", 3
    // gives "0.001".
    const QString step = places == 0 ? QStringLiteral("1") : QStringLiteral("0.%1").arg(QStringLiteral("1"), places, QLatin1Char('0'));
    return QString::fromUtf16(texts.GetText(0)).arg(step).toStdU16String();
}

void ShowFinerPrice(QWidget* parent, int decimals)
{
    COrdaxisApp& module = COrdaxisApp::instance();
    module.sendMessageFlag = 1;
    platform::messageBox(parent, FinerPriceText(decimals), module.Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
}

std::optional<std::string> TypedLimitPrice(QWidget* parent, const QString& typed, int decimals)
{
    const std::string text = typed.trimmed().toStdString();
    double value = 0;
    if (!ReadLimitPrice(text, value))
        return text;
    // A fraction ("112 5/32") has no places of its own: its value is held to the step.
    const double scale = std::pow(10.0, std::max(0, decimals));
    // With two places 112.15625 scales to 11215.625, which is 0.375 from a whole number and so too
    // fine; with five places it is whole. The tolerance of 1e-6 absorbs binary rounding error.
    const bool finer = text.find('/') != std::string::npos
                           ? std::fabs(value * scale - std::round(value * scale)) > 1e-6
                           : !WithinPriceDecimals(text, decimals);
    if (finer) {
        ShowFinerPrice(parent, decimals);
        return std::nullopt;
    }
    char out[64];
    // The check above has passed, so for a decimal price this only pads or drops zeros: "99.5" and
    // "99.550" both become "99.55" with two places.
    std::snprintf(out, sizeof out, "%.*lf", std::max(0, decimals), value);
    return std::string(out);
}

} // namespace ordaxis
