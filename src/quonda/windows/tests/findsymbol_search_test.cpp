// Symbol search by the beginning of a code or a name, against the demo server's market: the
// results are checked against a plain walk over the symbol table.
#include "windowsfixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace quondatest;

class SymbolSearch : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        loginToMarket();
    }

    // The dispatch call, as hosts make it; the array it hands out.
    int find(const std::u16string& text, int expected, std::vector<const _SINFO*>& out)
    {
        int64_t address = -1;
        const int n = static_cast<int>(ctrl->call(quonda::quondactrl::kFindCommoditySym, {platform::Variant(text), platform::Variant(int32_t(expected)),
                                                       platform::Variant(reinterpret_cast<int64_t>(&address))})
                                           .toInt64());
        out.clear();
        if (n > 0) {
            const auto* array = reinterpret_cast<const int64_t*>(address);
            for (int i = 0; i < n; ++i)
                out.push_back(reinterpret_cast<const _SINFO*>(array[i]));
        }
        return n;
    }

    // The live records whose text (code or 8-bit name) begins with prefix, in table order.
    std::vector<const _SINFO*> walk(const std::string& prefix, bool byName) const
    {
        std::vector<const _SINFO*> found;
        const auto& table = ctrl->basicsTables().sinfo;
        for (int i = 0; i < table.GetCount(); ++i) {
            const _SINFO* s = table.GetAt(i);
            const char* text = byName ? s->Name.Text() : s->Symbol.Text();
            if (s->State != basics::kToDelete && std::strncmp(text, prefix.c_str(), prefix.size()) == 0)
                found.push_back(s);
        }
        return found;
    }
};

TEST_F(SymbolSearch, CodesThenNamesUpToTheLimitEach)
{
    struct Case {
        const char* what;
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"more codes than the limit", "1", 100},
        {"a few codes", "110", 100},
        {"one code", "1101", 100},
        {"no symbol", "~~", 100},
        {"English names and tickers", "A", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<const _SINFO*> codes = walk(c.text, false);
        const std::vector<const _SINFO*> names = walk(c.text, true);
        std::vector<const _SINFO*> got;
        const int n = find(std::u16string(c.text.begin(), c.text.end()), c.expected, got);
        const size_t codeCount = std::min<size_t>(codes.size(), c.expected);
        const size_t nameCount = std::min<size_t>(names.size(), c.expected);
        ASSERT_EQ(static_cast<size_t>(n), codeCount + nameCount);
        // The code part is the first run of codes in code order; the name part any order.
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + codeCount, codes.begin()));
        // Names beginning with these texts are fewer than the limit: all of them, in name order.
        ASSERT_LE(names.size(), static_cast<size_t>(c.expected));
        std::vector<const _SINFO*> namePart(got.begin() + static_cast<long>(codeCount), got.end());
        std::vector<const _SINFO*> want = names;
        std::sort(namePart.begin(), namePart.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(namePart, want);
    }
}

TEST_F(SymbolSearch, ASymbolWhoseCodeAndNameBothBeginWithTheTextIsListedTwice)
{
    // A symbol renamed after itself, so that its code and its name begin alike.
    auto& table = ctrl->basicsTables().sinfo;
    ASSERT_GT(table.GetCount(), 0);
    const int at = table.GetCount() / 2;
    const std::string name = std::string(table.GetAt(at)->Symbol.Text()) + " Holdings";
    table.SetPart(at, 1, 0, name.c_str());
    ctrl->basicsTables().names.MarkStale();
    const _SINFO* both = table.GetAt(at);
    const std::u16string text(1, char16_t(both->Symbol.Text()[0]));
    std::vector<const _SINFO*> got;
    ASSERT_GT(find(text, 10000, got), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), both), 2);
}

TEST_F(SymbolSearch, StaleRecordsAreSkippedAndAnEmptyTextFindsNothing)
{
    auto& table = ctrl->basicsTables().sinfo;
    _SINFO* stale = const_cast<_SINFO*>(walk("1102", false).at(0));
    const uint8_t state = stale->State;
    stale->State = basics::kToDelete;
    std::vector<const _SINFO*> got;
    find(u"110", 100, got);
    stale->State = state;
    EXPECT_EQ(std::count(got.begin(), got.end(), stale), 0);
    EXPECT_FALSE(got.empty());

    int64_t untouched = 12345;
    EXPECT_EQ(ctrl->FindCommoditySym(u"", 100, reinterpret_cast<int64_t>(&untouched)), 0);
    EXPECT_EQ(untouched, 12345) << "nothing is written for an empty text";
    EXPECT_EQ(ctrl->FindCommoditySym(u"1", 0, reinterpret_cast<int64_t>(&untouched)), 0);
    EXPECT_GT(table.GetCount(), 0);
}

TEST_F(SymbolSearch, TheArrayStaysValidUntilTheNextCall)
{
    std::vector<const _SINFO*> first;
    ASSERT_GT(find(u"11", 100, first), 0);
    int64_t address = 0;
    const int n = ctrl->FindCommoditySym(u"12", 100, reinterpret_cast<int64_t>(&address));
    ASSERT_GT(n, 0);
    // Every entry is read after the call (the sanitizer sees any early release).
    const auto* array = reinterpret_cast<const int64_t*>(address);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(std::strncmp(reinterpret_cast<const _SINFO*>(array[i])->Symbol.Text(), "12", 2), 0);
}

} // namespace
