/*
 * Lets the link run in tests without a spreadsheet program or a live data centre. FakeDataCentre
 * answers the link's calls from a map of symbols whose values a test changes between updates, and
 * it logs registrations and closings for checking. DdeLinkTest wires that data centre to a link,
 * collects the orders it fires and replies with scripted answers. Small builders make the columns,
 * symbols and cells of a list page.
 */
#pragma once
// The spreadsheet link's test bench: a data centre of a few symbols with settable quotes, the
// recording sheet, and a link whose orders are kept.

#include "plotrix/ddeaux/dde_link.h"

#include "platform/tests/recording_conversation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace plotrix::dde::testing {

class FakeDataCentre : public DdeDataCentre {
public:
    struct Entry {
        int64_t hInfo;
        Symbol symbol;
        std::map<int32_t, double> values;
        std::map<int32_t, std::u16string> strings;
    };
    // Registrations are the symbol's hInfo plus 1000, so a test reads them off.
    static constexpr int64_t kRegistration = 1000;

    // Adding a code again reuses its entry and keeps its earlier values. The returned reference
    // stays good while more symbols are added, because a std::map does not move its elements.
    Entry& add(int64_t hInfo, std::u16string code, uint16_t exch = 1, uint8_t decimals = 2)
    {
        Entry& e = byCode[code];
        e.hInfo = hInfo;
        e.symbol.code = code;
        e.symbol.name = u"Name " + code;
        e.symbol.exch = exch;
        e.symbol.decimals = decimals;
        e.strings[kCodeField] = code;
        e.strings[kNameField] = e.symbol.name;
        return e;
    }
    // Undoes the offset by search: 1002 finds the entry whose hInfo is 2. A registration no entry
    // has gives null.
    Entry* ofRegistration(int64_t registration)
    {
        for (auto& [code, e] : byCode)
            if (e.hInfo + kRegistration == registration)
                return &e;
        return nullptr;
    }

    int64_t RegSymbol(uint16_t, uint16_t, std::u16string_view code) override
    {
        const auto it = byCode.find(std::u16string(code));
        const int64_t r = it == byCode.end() ? 0 : it->second.hInfo + kRegistration;
        // Failed lookups are logged too, as 0, so a test comparing this list sees every attempt in
        // call order. The exchange arguments play no part in the lookup.
        registered.push_back(r);
        return r;
    }
    void CloseSymbol(int64_t registration) override { closed.push_back(registration); }
    int64_t FindSymbol(std::u16string_view code) override
    {
        const auto it = byCode.find(std::u16string(code));
        return it == byCode.end() ? 0 : it->second.hInfo;
    }
    Symbol Describe(int64_t hInfo) override
    {
        for (auto& [code, e] : byCode)
            if (e.hInfo == hInfo)
                return e.symbol;
        return {};
    }
    // An unknown registration leaves current null, after which the reads below give NaN, an empty
    // text or 0.
    void SetQuote(int64_t registration) override { current = ofRegistration(registration); }
    double GetData(int32_t field) override
    {
        // The contains test comes first because operator[] would insert a 0 for a missing field. A
        // test can thus erase a value and see the cell turn to "--".
        if (current == nullptr || !current->values.contains(field))
            return std::nan("");
        return current->values[field];
    }
    std::u16string GetDataString(int32_t field) override
    {
        return current != nullptr && current->strings.contains(field) ? current->strings[field] : std::u16string();
    }
    int64_t HandleInfo() override { return current != nullptr ? current->hInfo : 0; }
    uint16_t Exch() override { return current != nullptr ? current->symbol.exch : 0; }

    std::map<std::u16string, Entry> byCode;
    std::vector<int64_t> registered, closed;
    // Points into byCode, so a value changed in the map shows at the next read without another
    // SetQuote.
    Entry* current = nullptr;
};

inline _FIELDN column(std::u16string_view title, int32_t field, uint8_t kind)
{
    _FIELDN c;
    copyText(c.title, title);
    c.fieldId = field;
    c.kind = kind;
    return c;
}

inline _SYMLISTA symbolRow(std::u16string_view code, uint16_t exch = 1)
{
    _SYMLISTA s;
    copyText(s.symbol, code);
    s.exch = exch;
    return s;
}

// One page row's cells for the columns, as the panel keeps them (decimals 2).
inline std::vector<_QUOTEDATAN_S> cellsFor(const std::vector<_FIELDN>& columns, uint8_t decimals = 2)
{
    std::vector<_QUOTEDATAN_S> cells;
    // One cell for each column, in the same order, since the page matches cells to columns by
    // position.
    for (const _FIELDN& c : columns) {
        _QUOTEDATAN_S cell;
        cell.nFieldID = c.fieldId;
        cell.kind = c.kind;
        cell.decimals = decimals;
        cells.push_back(cell);
    }
    return cells;
}

class DdeLinkTest : public ::testing::Test {
protected:
    DdeLinkTest()
    {
        // Captions in English whatever the machine's locale.
        setenv("TESSEL_UI_LANGUAGE", "1033", 1);
        // The handler records the order before it picks an answer, so refused and waiting orders
        // are counted in orders as well. Each scripted answer is used once.
        link = std::make_unique<DdeLink>(data, [this](const SheetOrder& o) {
            orders.push_back(o);
            if (answers.empty())
                return OrderAnswer::Taken;
            const OrderAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // The environment belongs to the whole process, so the setting is removed before another test
    // runs.
    ~DdeLinkTest() override { unsetenv("TESSEL_UI_LANGUAGE"); }

    // Rows and columns count from 1, with the captions in row 1.
    std::u16string cell(int row, int column) { return sheet->at(row, column); }

    platform::testing::RecordingSheet sheet;
    FakeDataCentre data;
    std::vector<SheetOrder> orders;
    // The host's answers to the orders, in turn; Taken once they run out.
    std::deque<OrderAnswer> answers;
    // Declared last so that it is destroyed first: a link going away still writes a window title
    // to the sheet, and its handler refers to orders and answers.
    std::unique_ptr<DdeLink> link;
};

} // namespace plotrix::dde::testing
