#pragma once
// The spreadsheet conversation: what the quote link asks of a running spreadsheet program. It
// opens a workbook, connects to one of its sheets (service and topic, the topic naming the
// sheet), writes a cell's text (poke), reads a cell's text (request), runs the four formatting
// commands the link sends as macro strings (execute), and disconnects. Cells are named
// "R<row>C<column>", 1-based.
//
// The choice: the link keeps the spreadsheet's own vocabulary (items and macro strings), and a
// transport turns it into what its program speaks; `calc_conversation.h` drives LibreOffice
// Calc. Texts stay UTF-16 end to end, as the transport carries them, so a caption in either
// Chinese survives whatever the system code page is.
//
// Writes may be queued: pokes and executes go out in order with the next flush or request, so
// a row's changed cells travel as one batch; a transport may keep only the newest text of a cell
// while its program is behind. Failures come back typed and are never thrown.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dde {

enum class Error {
    None,
    NoProgram,      // the spreadsheet program (or what drives it) is not installed
    NoWindows,      // it is installed without windows, and asked to show a workbook on a display
    StartFailed,    // it is installed but did not start
    NoWorkbook,     // it started but could not open the workbook (another program holds it)
    NoConversation, // not connected (never, or not yet)
    Lost,           // the program went away during the conversation
    Timeout,        // no answer in time
    BadItem,        // an item that names no cell
    BadMacro,       // a macro string the transport does not know
};

// A cell, 1-based.
struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

// "R<row>C<column>"; parseItem is its inverse (nothing for a text that names no cell).
std::u16string itemName(int row, int column);
std::optional<Cell> parseItem(std::u16string_view item);

// One step of a macro string.
struct MacroStep {
    enum Kind { ActivateSheet, Select, Bold, FontColour, Note, WindowTitle } kind = Select;
    std::u16string sheet; // ActivateSheet
    Cell cell;            // Select
    int colourIndex = 0;  // FontColour: an index of the spreadsheet's default palette
    std::u16string text;  // Note (empty: the link's own note goes), WindowTitle
    bool operator==(const MacroStep&) const = default;
};

// How every note the link writes begins: [NOTE()] takes away only a note that begins so, and
// leaves the user's own notes (calc_bridge.py knows it too).
inline constexpr std::u16string_view kLinkNoteLead = u"Tessel";

// The steps of the macro strings the link sends: [WORKBOOK.ACTIVATE("s")], [SELECT("RrCc")],
// [FONT.PROPERTIES(,"Bold")] and [FONT.PROPERTIES(,,,,,,,,,"n")] (the colour is the tenth
// argument), [NOTE("text")] (the selected cell's note; [NOTE()] takes away a note the link wrote
// there, with its red) and [WINDOW.TITLE("text")] (the workbook window's title), any number in
// a row. Nothing for a string with anything else in it.
std::optional<std::vector<MacroStep>> parseMacro(std::u16string_view macro);

// The RGB value (0xRRGGBB) of an index of the default 56-colour palette; 0 (black) outside it.
std::uint32_t paletteColour(int index);

class Conversation {
public:
    virtual ~Conversation() = default;

    // Asks the spreadsheet program to open the workbook (it starts the program when needed).
    // Returns at once; the program may still be starting when it returns. A workbook the
    // program already has open is talked to as it stands there, unless `afresh`: then it is
    // opened again from its file (one the caller has just written).
    virtual Error open(const std::u16string& workbook, bool afresh = false) = 0;
    // Connects to the sheet `topic` of the opened workbook. NoConversation when the program does
    // not answer (yet): every later transaction then fails.
    virtual Error connect(std::u16string_view service, std::u16string_view topic) = 0;
    // Writes a cell's text. A trailing apostrophe marks the text of a text value: a transport
    // whose program keeps such a mark as part of the text writes the text without it.
    virtual Error poke(std::u16string_view item, std::u16string_view text) = 0;
    // The cell's text: a text cell's as it stands, a number cell's value written plainly (a
    // point, no grouping, all its digits) whatever its format shows.
    virtual Error request(std::u16string_view item, std::u16string& text) = 0;
    virtual Error execute(std::u16string_view macro) = 0;
    // Empties the cell if it still holds `shown` (its text as a request gave it) when the write
    // reaches the program: a text typed over it since stays. This default reads it and writes;
    // a transport whose program can do both in one step does.
    virtual Error clearIf(std::u16string_view item, std::u16string_view shown);
    // Sends the queued writes now.
    virtual void flush() {}
    // Keeps these cells' texts at hand: a request of one of them is then answered at once from
    // what the program last told of it (empty until it first told), or from the link's own
    // poke there since; the transport hears of the user's changes as they come.
    virtual void watch(const std::vector<Cell>& cells) { (void)cells; }
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
};

// Where new conversations come from: a test's stand-in, or by default the LibreOffice Calc
// transport (calc_conversation.h). A factory may give null: no conversation can be made.
using Factory = std::function<std::unique_ptr<Conversation>()>;
// Installs a factory (null restores the default) and returns the previous one.
Factory setFactory(Factory factory);
std::unique_ptr<Conversation> create();

} // namespace platform::dde
