#pragma once
// The drawing-line library's state and its fourteen operations (the C exports forward to
// these). The library holds one current line: a caller makes a record current, operates on it
// and reads the pointer and size back. One thread, no locks, not reentrant.

#include "linora/lineinfo.h"

#include <cstdint>

namespace linora {

// The property dialogs of a line (width and colour) and of a text label (text, colour, font).
// Each works on a copy and answers true for OK.
class LineDialogs {
public:
    virtual ~LineDialogs() = default;
    virtual bool editLine(std::int32_t& width, COLORREF& color, void* owner) = 0;
    virtual bool editText(TextLine& copy, void* owner) = 0;
};
// The dialogs the painters open on an edit request; none installed: the library's own.
void setLineDialogs(LineDialogs* dialogs);
LineDialogs* lineDialogs();
LineDialogs* ownLineDialogs();

struct Defaults {
    std::int32_t width = 1;
    COLORREF color = 0xFF0000;
    COLORREF textColor = 0;
    platform::LOGFONTW font;
    std::uint8_t colorKind = 0;
    COLORREF background = 0;
};

class Library {
public:
    static Library& instance();

    int getCount() const { return 9; }
    const char16_t* getLineName(int index);
    void setInfo(void* record);
    int getInfoSize() const { return size_; }
    void* getInfo() const { return current_; }
    int drawLine(DrawContext* context);
    void* initDrawRes(void* stored);
    void createLine(int index);
    void deleteLine();
    void setWidthCol(std::int32_t width, COLORREF color);
    void getWidthCol(std::int32_t* width, COLORREF* color) const;
    void setFont(const platform::LOGFONTW& font, COLORREF color);
    void getFont(platform::LOGFONTW* font, COLORREF* color) const;
    void setTypeCol(std::uint8_t kind, COLORREF color);

    const Defaults& defaults() const { return defaults_; }
    // The pen colour of rubber-band drawing for a line colour: unchanged with kind 0, else
    // compensated against the chart's background so NOT-XOR drawing shows the line colour.
    COLORREF rubberBandColor(COLORREF lineColor) const;
    // The colour a label (a text line, a level's caption) is drawn in: its own, unless its
    // brightness is too close to the chart's background to be read (the background itself, dark
    // blue on black, yellow on white); then the opposite of the background.
    COLORREF labelColor(COLORREF color) const;

private:
    Library();
    void makeCurrent(void* record);

    void* current_ = nullptr;
    std::int32_t size_ = 0;
    Defaults defaults_;
};

// Creates the drawing objects of a record (pen or font, extent, cleared rubber-band slots).
void createResources(void* record);
// Releases them, and the hit and working regions.
void releaseResources(void* record);

} // namespace linora
