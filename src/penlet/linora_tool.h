#pragma once
// LinoraTool: the drawing-line tool object. One object serves one chart window: the host hands
// it the window (SetHandle), the chart geometry after every layout (SetDrawLineData) and the
// record naming the chart the lines belong to (SetAuxInfo), and starts new lines (CreatLine).
// The object keeps every line of every chart it has seen, shows those of the current chart and
// leaves their geometry, painting and mouse work to the drawing-line library, which it binds
// when it is made. Every method succeeds; outcomes come back as results only.

#include "penlet/chart_subclass.h"
#include "penlet/drivers/linora_tool_ids.h"
#include "penlet/line_library.h"

#include "linora/lineinfo.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace penlet {

// One tool the library offers, or one line.
struct DrawLineItem {
    std::int32_t libraryIndex = 0;
    std::int32_t toolIndex = 0;
    char16_t name[20] = {};
    void* record = nullptr; // the library's; null for a tool
    std::int32_t size = 0;
    std::vector<std::uint8_t> aux; // the chart record current when the line was made
    std::uint8_t flag = 0xFF;      // 0xFF live, 1 deleted by the user
    LineLibrary* binding = nullptr;
};

class LinoraTool : public platform::Dispatch {
public:
    // Binds the library at `libraryPath` (the program folder's by default).
    explicit LinoraTool(const std::string& libraryPath = defaultLibraryPath());
    ~LinoraTool() override;

    static std::string defaultLibraryPath();

    // ILinoraTool.
    void SetHandle(std::int64_t hWnd);
    void SetDrawLineData(std::int64_t pRect, std::uint32_t index, double iwdItem, std::int64_t pData,
                         std::uint32_t iCount, double maxData, double minData);
    void SetAuxInfo(std::int64_t pAuxInfo, std::uint32_t iInfoSize);
    void CreatLine(std::uint32_t index);
    void DeleteLine(std::uint32_t iType, std::uint32_t index);
    std::int32_t GetLineCount(std::uint32_t iType) const;
    platform::Variant GetLineName(std::uint32_t index, std::uint32_t iType) const;
    bool PutIsDef() const;
    platform::Variant GetInfo(std::uint32_t index, std::uint32_t iType) const;
    platform::Variant GetItemAuxInfo(std::uint32_t index, std::uint32_t iType) const;
    void SetWidthCol(std::uint32_t width, std::uint32_t color);
    void GetWidthCol(std::int64_t width, std::int64_t pColor);
    void SetFontCol(std::int64_t iFont, std::uint32_t color);
    void GetFontCol(std::int64_t pFont, std::int64_t pColor);
    bool PtInLine();
    void EditLine();
    void SetTypeCol(std::uint8_t kind, std::uint32_t color);
    // The line file: saves every live line (false, and no file, when there is none); loads a
    // file's lines after those there are (false, and nothing loaded, for an unsound file).
    bool SaveFile(const platform::Bstr& fileName);
    bool LoadFile(const platform::Bstr& fileName);

    // What the chart window's subclass uses.
    void linePass(ChartSubclass* window, platform::Dc* dc, std::uint32_t message, std::uint32_t keys);
    void setLastMouse(QPoint p) { lastMouse_ = p; }
    QPoint lastMouse() const { return lastMouse_; }
    int takeCursorKind()
    {
        const int k = cursorKind_;
        cursorKind_ = -1;
        return k;
    }
    const linora::RectI& drawn() const { return context_.drawn; }
    ChartSubclass* subclass() const { return subclass_.get(); }
    const linora::DrawContext& context() const { return context_; }
    bool bound() const { return library_.bound(); }

private:
    void bindMembers();
    const DrawLineItem* entry(std::uint32_t index, std::uint32_t iType) const;
    bool auxEquals(const std::vector<std::uint8_t>& aux) const;
    void destroy(DrawLineItem& item);
    void rebuildShown();
    void invalidateWindow();

    linora::DrawContext context_{};
    std::vector<linora::BarRecord> bars_;
    std::vector<std::uint8_t> aux_;
    std::vector<std::unique_ptr<DrawLineItem>> tools_;
    std::vector<std::unique_ptr<DrawLineItem>> lines_;
    std::vector<DrawLineItem*> shown_;
    LineLibrary library_;
    int cursorKind_ = -1;
    QPoint remembered_{-1, -1};
    QPoint lastMouse_{0, 0};
    bool inPass_ = false;
    std::unique_ptr<ChartSubclass> subclass_;
};

// Adds the LinoraTool class to a class table.
void RegisterPenletClasses(platform::ClassTable& table);

} // namespace penlet
