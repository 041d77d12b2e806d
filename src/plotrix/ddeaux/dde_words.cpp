/*
 * Holds the wording of the link's notes and of its workbook title in three written languages, and
 * names cells for use in them. The constructor loads the table row by row into the language store;
 * Text then asks the store for a word by its enum value and puts the caller's fill, such as a cell
 * name or a file name, in place of the marker. That lookup ties the table to the Word enum: both
 * must keep the same order.
 */
#include "plotrix/ddeaux/dde_words.h"

#include <array>

namespace plotrix::dde {

namespace {

// English, simplified and traditional Chinese. Every note begins with the lead the transport
// knows the link's notes by (kLinkNoteLead), so that a mark the link takes away is never the
// user's own note.
struct Texts {
    const char16_t* english;
    const char16_t* simplified;
    const char16_t* traditional;
};

// A new word goes into the enum and into this table at the same place. With the size fixed at
// kWords, a surplus row does not compile, but a missing one does and leaves null pointers at the
// end.
constexpr std::array<Texts, LinkWords::kWords> kTexts = {{
    {u"Tessel: this row is not followed; the same code is followed in %s.",
     u"Tessel：此行未跟踪；同一代码已在%s跟踪。", u"Tessel：此列未追蹤；同一代碼已在%s追蹤。"},
    {u"Tessel: this row is not followed; the list ends at the empty cell %s above.",
     u"Tessel：此行未跟踪；列表在上方的空单元格%s处结束。", u"Tessel：此列未追蹤；清單在上方的空白儲存格%s處結束。"},
    {u"Tessel: this row is not followed; a list follows 100 rows at most.", u"Tessel：此行未跟踪；列表最多跟踪100行。",
     u"Tessel：此列未追蹤；清單最多追蹤100列。"},
    {u"Tessel: this row is not followed; no commodity has this code.", u"Tessel：此行未跟踪；没有此代码的商品。",
     u"Tessel：此列未追蹤；沒有此代碼的商品。"},
    {u"%s - no longer followed by Tessel, its prices stand still", u"%s - Tessel已不再跟踪，价格不再更新",
     u"%s - Tessel已不再追蹤，價格不再更新"},
    {u"Tessel: this order waits for the trading login; it goes once trading is logged in.",
     u"Tessel：此委托等待交易登录；登录交易后即送出。", u"Tessel：此委託等待交易登入；登入交易後即送出。"},
    {u"Tessel: this order waits until the confirmation of another order is answered.",
     u"Tessel：此委托等待另一笔委托的确认窗口答复后送出。", u"Tessel：此委託等待另一筆委託的確認視窗答覆後送出。"},
    {u"Tessel: the order was refused for its price; mend the price to send it.",
     u"Tessel：此委托因价格被拒；修正价格后即可送出。", u"Tessel：此委託因價格被拒；修正價格後即可送出。"},
    {u"Tessel: the order was refused for its volume; mend the volume to send it.",
     u"Tessel：此委托因数量被拒；修正数量后即可送出。", u"Tessel：此委託因數量被拒；修正數量後即可送出。"},
    {u"Tessel: the order was refused for its order type; this commodity takes another.",
     u"Tessel：此委托因委托方式被拒；此商品须用其他委托方式。", u"Tessel：此委託因委託方式被拒；此商品須用其他委託方式。"},
    {u"Tessel: the order was refused: no trading account of its market, or a commodity the account cannot trade.",
     u"Tessel：此委托被拒：没有此市场的交易账号，或账号不能交易此商品。",
     u"Tessel：此委託被拒：沒有此市場的交易帳號，或帳號不能交易此商品。"},
    {u"Tessel: no order goes: this commodity's market takes no orders from a sheet.",
     u"Tessel：不送出委托：此商品的市场不接受表格下单。", u"Tessel：不送出委託：此商品的市場不接受表格下單。"},
    {u"Tessel: “%s” is no side. Type B or BUY to buy, S or SELL to sell (if Calc completes an S, turn "
     u"off Tools > AutoInput).",
     u"Tessel：“%s”不是买卖别。买入请输入B或买入，卖出请输入S或卖出（Calc自动补全时，请关闭“工具 > 自动输入”）。",
     u"Tessel：「%s」不是買賣別。買入請輸入B或買入，賣出請輸入S或賣出（Calc自動完成時，請關閉「工具 > 自動輸入」）。"},
}};

} // namespace

LinkWords::LinkWords()
{
    for (const Texts& t : kTexts) {
        texts_.AddText(1033, t.english);
        texts_.AddText(2052, t.simplified);
        texts_.AddText(1028, t.traditional);
        // The Hong Kong language identifier gets the same traditional wording as the Taiwan one.
        texts_.AddText(3076, t.traditional);
    }
}

std::u16string LinkWords::Text(Word word, std::u16string_view fill)
{
    const char16_t* t = texts_.GetText(word);
    std::u16string text = t != nullptr ? std::u16string(t) : std::u16string();
    // A plain replacement of the first marker, not printf formatting: a percent sign inside a file
    // name stays as it is, and an empty fill just removes the marker.
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, fill);
    return text;
}

std::u16string CellName(int row, int column)
{
    std::u16string letters;
    // Column letters have no zero digit, hence the c - 1 in both places. Column 28 gives 27 % 26 =
    // 1, so B, then c = 27 / 26 = 1 puts A in front: AB. Column 26 gives Z and stops, since 25 /
    // 26 is 0.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char16_t(u'A' + (c - 1) % 26));
    const std::string digits = std::to_string(row);
    return letters + std::u16string(digits.begin(), digits.end());
}

} // namespace plotrix::dde
