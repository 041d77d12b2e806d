/*
 * Reads and writes the small text language of a spreadsheet link, and hands out the conversation
 * objects that speak it. A macro string passes from parseMacro through splitArguments and
 * parseCall, which uses parseItem for cells and smallNumber for numbers, and comes out as typed
 * steps. The parsers keep no state and report refusal as an empty optional. The one shared state
 * is the factory, which setFactory swaps and create reads under the same lock.
 */
#include "platform/dde_conversation.h"

#include "platform/calc_conversation.h"

#include <array>
#include <mutex>

namespace platform::dde {

namespace {

std::mutex g_factoryLock;
Factory g_factory;

// ASCII digits only: a full-width digit is refused, so the arithmetic on c - u'0' stays within 0
// to 9.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A positive decimal number of at most six digits, the whole text.
std::optional<int> smallNumber(std::u16string_view s)
{
    // Six digits give at most 999999, so n cannot overflow an int. Leading zeros pass ("007" is
    // 7), but "0" is refused at the end because rows, columns and colours count from 1.
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    int n = 0;
    for (char16_t c : s) {
        if (!isDigit(c))
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// The arguments of a call as written: split at commas outside quotes; a quoted argument loses
// its quotes. Nothing when a quote is left open.
std::optional<std::vector<std::u16string>> splitArguments(std::u16string_view s)
{
    // Starting with one empty argument means an empty list still yields one: NOTE() arrives as a
    // single empty text, which parseCall accepts.
    std::vector<std::u16string> out(1);
    bool quoted = false;
    for (char16_t c : s) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    if (quoted)
        return std::nullopt;
    return out;
}

std::optional<MacroStep> parseCall(std::u16string_view name, const std::vector<std::u16string>& args)
{
    MacroStep step;
    if (name == u"WORKBOOK.ACTIVATE" && args.size() == 1 && !args[0].empty()) {
        step.kind = MacroStep::ActivateSheet;
        step.sheet = args[0];
        return step;
    }
    if (name == u"SELECT" && args.size() == 1) {
        const std::optional<Cell> cell = parseItem(args[0]);
        if (!cell)
            return std::nullopt;
        step.kind = MacroStep::Select;
        step.cell = *cell;
        return step;
    }
    if ((name == u"NOTE" || name == u"WINDOW.TITLE") && args.size() == 1) {
        step.kind = name == u"NOTE" ? MacroStep::Note : MacroStep::WindowTitle;
        step.text = args[0];
        return step;
    }
    if (name != u"FONT.PROPERTIES")
        return std::nullopt;
    // Bold is the font style, the second argument; the colour the tenth; nothing else is used.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!args[i].empty() && i != 1 && i != 9)
            return std::nullopt;
    // The text ,"Bold" splits into an empty first argument and Bold, hence a size of 2.
    if (args.size() == 2 && args[1] == u"Bold") {
        step.kind = MacroStep::Bold;
        return step;
    }
    // Nine commas before "3" make ten arguments, with the number at index 9.
    if (args.size() == 10 && args[1].empty()) {
        const std::optional<int> colour = smallNumber(args[9]);
        if (!colour)
            return std::nullopt;
        step.kind = MacroStep::FontColour;
        step.colourIndex = *colour;
        return step;
    }
    return std::nullopt;
}

} // namespace

std::u16string itemName(int row, int column)
{
    std::u16string item;
    const auto add = [&item](char16_t letter, int n) {
        const std::string digits = std::to_string(n);
        item += letter;
        item.append(digits.begin(), digits.end());
    };
    add(u'R', row);
    add(u'C', column);
    return item;
}

std::optional<Cell> parseItem(std::u16string_view item)
{
    // The shortest name is four characters, as in R1C1.
    if (item.size() < 4 || (item[0] != u'R' && item[0] != u'r'))
        return std::nullopt;
    // For R12C3 the C is at index 3: the row is the two characters from index 1, the column
    // everything from index 4.
    const std::size_t c = item.find_first_of(u"Cc", 1);
    if (c == std::u16string_view::npos)
        return std::nullopt;
    const std::optional<int> row = smallNumber(item.substr(1, c - 1));
    const std::optional<int> column = smallNumber(item.substr(c + 1));
    if (!row || !column)
        return std::nullopt;
    return Cell{*row, *column};
}

std::optional<std::vector<MacroStep>> parseMacro(std::u16string_view macro)
{
    std::vector<MacroStep> steps;
    while (!macro.empty()) {
        // In [SELECT("R2C3")] open is 7 and close is 14, so the name is 6 characters from index 1,
        // the arguments 6 from index 8, and 16 characters are consumed. Refusing open > close
        // keeps the unsigned length below from wrapping.
        const std::size_t open = macro.find(u'('), close = macro.find(u")]");
        if (macro[0] != u'[' || open == std::u16string_view::npos || close == std::u16string_view::npos || open > close)
            return std::nullopt;
        const std::optional<std::vector<std::u16string>> args = splitArguments(macro.substr(open + 1, close - open - 1));
        if (!args)
            return std::nullopt;
        // One refused call discards the steps already gathered, so a caller never gets half a
        // macro.
        const std::optional<MacroStep> step = parseCall(macro.substr(1, open - 1), *args);
        if (!step)
            return std::nullopt;
        steps.push_back(*step);
        macro.remove_prefix(close + 2);
    }
    if (steps.empty())
        return std::nullopt;
    return steps;
}

std::uint32_t paletteColour(int index)
{
    // The first eight colours of the default palette; the link uses 3 (red) and 5 (blue).
    static constexpr std::array<std::uint32_t, 8> kColours = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                              0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    return index >= 1 && index <= int(kColours.size()) ? kColours[std::size_t(index - 1)] : 0;
}

Factory setFactory(Factory factory)
{
    std::lock_guard lock(g_factoryLock);
    Factory previous = std::move(g_factory);
    g_factory = std::move(factory);
    return previous;
}

std::unique_ptr<Conversation> create()
{
    Factory factory;
    {
        // The lock covers just the copy. The factory runs after it is released, so one that itself
        // calls setFactory or create does not deadlock.
        std::lock_guard lock(g_factoryLock);
        factory = g_factory;
    }
    // Calc is the fallback for an unset factory, not for one that returns null; that null reaches
    // the caller.
    return factory ? factory() : std::make_unique<CalcConversation>();
}

Error Conversation::clearIf(std::u16string_view item, std::u16string_view shown)
{
    std::u16string text;
    if (const Error e = request(item, text); e != Error::None)
        return e;
    // Line ends after the cell's text don't count: "x\r\n" matches a shown "x".
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r'))
        text.pop_back();
    // A cell that has changed is left alone and still reports None, so success does not mean the
    // cell was emptied.
    return text == shown ? poke(item, u"") : Error::None;
}

} // namespace platform::dde
