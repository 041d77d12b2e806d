/*
 * Holds the script window's wording and the editor's word lists as fixed tables, with small
 * functions that look them up. Two kinds of language number are in use: the menu functions take a
 * platform language id, while the functions about script code take a number where 0 means VBScript
 * and anything else JavaScript. Menu and object lookups that find nothing return an empty result,
 * so callers need no error path.
 */
#include "tessel/scripts/script_texts.h"

#include "platform/language.h"

#include <map>

namespace tessel {

namespace {

// Each row reads English, simplified Chinese, traditional Chinese. The %s in the missing-function
// message is the place of the function's name, so every translation has to keep it.
constexpr KtTextRow kTexts[] = {
    {u"New", u"新建", u"新建"},
    {u"Open", u"打开", u"打開"},
    {u"Save", u"保存", u"保存"},
    {u"Save As", u"另存为", u"另存為"},
    {u"Run", u"运行", u"運行"},
    {u"Stop", u"停止", u"停止"},
    {u"VBScript Mode", u"VBScript 模式", u"VBScript 方式"},
    {u"JavaScript Mode", u"JavaScript 模式", u"JavaScript 方式"},
    {u"BBS Forum", u"BBS论坛", u"BBS討論區"},
    {u"The code has changed. Save it?", u"代码已修改，是否需要保存？", u"代碼已修改，是否需要保存？"},
    {u"The script is running: this stops it. Continue?", u"脚本正在运行中，此操作将会导致脚本强行停止，是否需要继续？",
     u"腳本正在執行中，此操作將會導致腳本強行停止，是否需要繼續？"},
    {u"The function \"%s\" is missing: the script has stopped!", u"缺少\"%s\"函数，脚本已停止!", u"缺少\"%s\"函式，腳本已停止!"},
    {u"Still stopping", u"仍在停止", u"仍在停止"},
    // The window's title: in Chinese the name of the item that opens it.
    {u"OVE-ALGO/TRADE", u"程序交易", u"程式下單"},
};

// Found by command number, so the order of rows does not matter. The wording is kept apart from
// kTexts because it differs: Open has dots here, and the traditional Run is 執行 here but 運行 there.
// The map is built at program start, so static initialisers elsewhere must not rely on it.
const std::map<int, KtTextRow> kMenu = {
    {33230, {u"New", u"新建", u"新建"}},
    {33231, {u"Open...", u"打开...", u"打開..."}},
    {33232, {u"Save...", u"保存...", u"保存..."}},
    {33233, {u"Save As...", u"另存为...", u"另存為..."}},
    {2, {u"Close", u"关闭", u"關閉"}},
    {33234, {u"Run", u"运行", u"執行"}},
    {33235, {u"Stop", u"停止", u"停止"}},
    {33236, {u"VBScript", u"VBScript", u"VBScript"}},
    {33237, {u"JavaScript", u"JavaScript", u"JavaScript"}},
    {33238, {u"BBS Forum", u"BBS论坛", u"BBS討論區"}},
};

// Found by position, so the order is the menu order. RunScriptMenuTitle carries the number of rows
// as a literal 4, which has to change along with this table.
constexpr KtTextRow kMenuTitles[] = {
    {u"File", u"文件", u"文件"}, {u"Run", u"运行", u"執行"}, {u"Mode", u"模式", u"方式"}, {u"Help", u"帮助", u"協助"}};

// A language that is neither form of Chinese gets the English text.
std::u16string pick(const KtTextRow& row, std::uint16_t language)
{
    if (platform::isTraditionalChinese(language))
        return row.traditional;
    return language == platform::kLangSimplifiedChinese ? row.simplified : row.english;
}

// Each entry pairs an object's name, dot included, with its candidates in one string separated by
// spaces. A new candidate therefore needs a space on both sides where the literals are split over
// lines.
constexpr Completion kVbCompletions[] = {
    {"OVTRADE.", "SendOrder SendStockOrder SendFutureOrder"},
    {"OVQUOTE.", "RegSymbol CloseSymbol GetData"},
    {"OVDEBUG.", "ShowLog SaveLog ClearLog"},
};

constexpr Completion kJsCompletions[] = {
    {"OVTrade.", "SendOrder SendStockOrder SendFutureOrder"},
    {"OVQuote.", "RegSymbol CloseSymbol GetData"},
    {"OVDebug.", "ShowLog SaveLog ClearLog"},
    {"Array.", "concat join pop push reverse shift slice sort splice toSource toString toLocaleString unshift valueOf"},
    {"Boolean.", "toSource toString valueOf"},
    {"Date.",
     "Date getDate getDay getMonth getFullYear getYear getHours getMinutes getSeconds getMilliseconds getTime "
     "getTimezoneOffset getUTCDate getUTCDay getUTCMonth getUTCFullYear getUTCHours getUTCMinutes getUTCSeconds "
     "getUTCMilliseconds parse setDate setMonth setFullYear setYear setHours setMinutes setSeconds setMilliseconds "
     "setTime setUTCDate setUTCMonth setUTCFullYear setUTCHours setUTCMinutes setUTCSeconds setUTCMilliseconds "
     "toSource toString toTimeString toDateString toGMTString toUTCString toLocaleString toLocaleTimeString "
     "toLocaleDateString UTC valueOf"},
    {"Math.", "abs acos asin atan atan2 ceil cos exp floor log max min pow random round sin sqrt tan toSource valueOf"},
    {"Number.", "toString toLocaleString toFixed toExponential toPrecision valueOf"},
    {"String.",
     "anchor big blink bold charAt charCodeAt concat fixed fontcolor fontsize fromCharCode indexOf italics "
     "lastIndexOf link localeCompare match replace search slice small split strike sub substr substring sup "
     "toLocaleLowerCase toLocaleUpperCase toLowerCase toUpperCase toSource toString valueOf"},
    {"RegExp.", "compile exec test"},
};

// These nine names also stand in both completion tables and in ScriptSecondKeywords, in lower case
// for VBScript there. Adding or renaming a member means changing each place.
constexpr const char16_t* kDebugMembers[] = {u"ShowLog", u"SaveLog", u"ClearLog"};
constexpr const char16_t* kQuoteMembers[] = {u"RegSymbol", u"CloseSymbol", u"GetData"};
constexpr const char16_t* kTradeMembers[] = {u"SendOrder", u"SendStockOrder", u"SendFutureOrder"};

} // namespace

void FillRunScriptTexts(KtLangText& table)
{
    KtFillTexts(table, kTexts);
}

std::u16string RunScriptMenuText(int command, std::uint16_t language)
{
    const auto found = kMenu.find(command);
    return found == kMenu.end() ? std::u16string() : pick(found->second, language);
}

std::u16string RunScriptMenuTitle(int menu, std::uint16_t language)
{
    // Both ends are checked before indexing, so -1 and 4 give an empty title, while 2 gives Mode
    // in the language asked for.
    return menu >= 0 && menu < 4 ? pick(kMenuTitles[menu], language) : std::u16string();
}

// Both templates define the same three functions, empty, with the same two parameters for
// ALGO_OnQuote. Lines end in \r\n, so text compared with a template must keep those endings.
std::u16string ScriptTemplate(int language)
{
    if (language == 0)
        return u"function ALGO_Init\r\n\r\nend function\r\n\r\nfunction ALGO_OnQuote(hSym,Tag)\r\n\r\nend "
               u"function\r\n\r\nfunction ALGO_Stop\r\n\r\nend function";
    return u"function ALGO_Init()\r\n{\r\n\r\n}\r\n\r\nfunction ALGO_OnQuote(hSym,Tag)\r\n{\r\n\r\n}\r\n\r\nfunction "
           u"ALGO_Stop()\r\n{\r\n\r\n}";
}

// The result is a string literal: it lives as long as the program and must not be freed. The
// VBScript words are all in lower case, that language being indifferent to case, while
// JavaScript's keep their exact spelling.
const char* ScriptKeywords(int language)
{
    if (language == 0)
        return "sub function call class const dim do loop erase execute executeglobal exit for next each if then else "
               "on error option explicit private property get let set public randomize redim select case while wend "
               "with empty isempty nothing is null isnull true false end";
    return "abstract arguments boolean break byte case catch char class* const continue debugger default delete do "
           "double else enum* eval export* extends* false final finally float for function goto if implements "
           "import* in instanceof int interface let long native new null package private protected public return "
           "short static super* switch synchronized this throw throws transient true try typeof var void volatile "
           "while with yield";
}

// The span views a constant table, so it stays valid after the call.
std::span<const Completion> ScriptCompletions(int language)
{
    if (language == 0)
        return kVbCompletions;
    return kJsCompletions;
}

// The VBScript list has each member twice, as one dotted word and as object and member apart; the
// JavaScript list has only the separate words, in their exact case.
const char* ScriptSecondKeywords(int language)
{
    if (language == 0)
        return "ovdebug.showlog ovdebug.savelog ovdebug.clearlog ovtrade.sendorder ovtrade.sendstockorder "
               "ovtrade.sendfutureorder ovquote.regsymbol ovquote.closesymbol ovquote.getdata ovdebug showlog ovdebug "
               "savelog ovdebug clearlog ovtrade sendorder ovtrade sendstockorder ovtrade sendfutureorder ovquote "
               "regsymbol ovquote closesymbol ovquote getdata";
    return "OVTrade SendOrder OVTrade SendStockOrder OVTrade SendFutureOrder OVQuote RegSymbol OVQuote CloseSymbol "
           "OVQuote GetData OVDebug ShowLog OVDebug SaveLog OVDebug ClearLog";
}

int ScriptSecondKeywordStyle(int language)
{
    return language == 0 ? 10 : 16;
}

// The match is exact: OVDebug finds its members, while OVDEBUG, or OVDebug with the dot the
// completion tables use, gives an empty span.
std::span<const char16_t* const> ScriptObjectMembers(std::u16string_view object)
{
    if (object == u"OVDebug")
        return kDebugMembers;
    if (object == u"OVQuote")
        return kQuoteMembers;
    if (object == u"OVTrade")
        return kTradeMembers;
    return {};
}

} // namespace tessel
