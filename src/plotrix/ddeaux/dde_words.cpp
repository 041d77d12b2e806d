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
}};

} // namespace

LinkWords::LinkWords()
{
    for (const Texts& t : kTexts) {
        texts_.AddText(1033, t.english);
        texts_.AddText(2052, t.simplified);
        texts_.AddText(1028, t.traditional);
        texts_.AddText(3076, t.traditional);
    }
}

std::u16string LinkWords::Text(Word word, std::u16string_view fill)
{
    const char16_t* t = texts_.GetText(word);
    std::u16string text = t != nullptr ? std::u16string(t) : std::u16string();
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, fill);
    return text;
}

std::u16string CellName(int row, int column)
{
    std::u16string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char16_t(u'A' + (c - 1) % 26));
    const std::string digits = std::to_string(row);
    return letters + std::u16string(digits.begin(), digits.end());
}

} // namespace plotrix::dde
