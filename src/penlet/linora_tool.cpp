/*
 * Keeps a chart's drawn lines and runs them through the drawing library. tools_ holds one entry
 * per line kind, lines_ owns the created lines, and shown_ points at those in lines_ that are on
 * the current chart. The host supplies bars and the chart's identifying record, and the chart's
 * event filter calls linePass with paint and mouse messages. The library works on one current line
 * at a time, so SetInfo has to select a record before DrawLine or DeleteLine is called for it.
 */
#include "penlet/linora_tool.h"

#include "platform/programdir.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace penlet {

using platform::Variant;

namespace {

template <class T>
T* addressOf(std::int64_t value)
{
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(value));
}

std::int64_t addressValue(const void* p)
{
    return std::int64_t(reinterpret_cast<std::intptr_t>(p));
}

// The cast is unchecked: `window` has to be the ChartSubclass that linePass put into the context.
void invalidateCallback(void* window)
{
    if (window)
        static_cast<ChartSubclass*>(window)->invalidateWindow();
}

} // namespace

std::string LinoraTool::defaultLibraryPath()
{
    return platform::programFolder() + LineLibrary::kFileName;
}

LinoraTool::LinoraTool(const std::string& libraryPath)
{
    // When the library does not load, tools_ stays empty and CreatLine turns down every index, but
    // the object can still be called.
    if (library_.load(libraryPath)) {
        const int n = library_.GetCount();
        for (int j = 0; j < n; ++j) {
            auto item = std::make_unique<DrawLineItem>();
            item->toolIndex = j;
            item->binding = &library_;
            if (const char16_t* name = library_.GetLineName(j)) {
                const std::u16string_view text(name);
                std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 19), item->name);
            }
            tools_.push_back(std::move(item));
        }
    }
    context_.drawn = {0, 0, -1, -1};
    bindMembers();
}

// The order matters: the event filter goes first so that no message starts a pass on dying lines,
// shown_ is emptied before the lines it points at, and the library is unloaded last because
// destroy() calls into it.
LinoraTool::~LinoraTool()
{
    subclass_.reset();
    shown_.clear();
    for (auto& line : lines_)
        destroy(*line);
    lines_.clear();
    tools_.clear();
    library_.unload();
}

void LinoraTool::bindMembers()
{
    bindMethod(linoratool::kSetHandle, &LinoraTool::SetHandle);
    bindMethod(linoratool::kSetDrawLineData, &LinoraTool::SetDrawLineData);
    bindMethod(linoratool::kSetAuxInfo, &LinoraTool::SetAuxInfo);
    bindMethod(linoratool::kCreatLine, &LinoraTool::CreatLine);
    bindMethod(linoratool::kDeleteLine, &LinoraTool::DeleteLine);
    bindMethod(linoratool::kGetLineCount, &LinoraTool::GetLineCount);
    bindMethod(linoratool::kGetLineName, &LinoraTool::GetLineName);
    bindMethod(linoratool::kPutIsDef, &LinoraTool::PutIsDef);
    bindMethod(linoratool::kGetInfo, &LinoraTool::GetInfo);
    bindMethod(linoratool::kGetItemAuxInfo, &LinoraTool::GetItemAuxInfo);
    bindMethod(linoratool::kSetWidthCol, &LinoraTool::SetWidthCol);
    bindMethod(linoratool::kGetWidthCol, &LinoraTool::GetWidthCol);
    bindMethod(linoratool::kSetFontCol, &LinoraTool::SetFontCol);
    bindMethod(linoratool::kGetFontCol, &LinoraTool::GetFontCol);
    bindMethod(linoratool::kPtInLine, &LinoraTool::PtInLine);
    bindMethod(linoratool::kEditLine, &LinoraTool::EditLine);
    bindMethod(linoratool::kSetTypeCol, &LinoraTool::SetTypeCol);
    bindMethod(linoratool::kLoadFile, &LinoraTool::LoadFile);
    bindMethod(linoratool::kSaveFile, &LinoraTool::SaveFile);
}

// The library's DeleteLine takes no argument and deletes the current line, hence SetInfo first.
// Clearing the record makes a second call harmless.
void LinoraTool::destroy(DrawLineItem& item)
{
    if (item.record && item.binding && item.binding->bound()) {
        item.binding->SetInfo(item.record);
        item.binding->DeleteLine();
    }
    item.record = nullptr;
}

void LinoraTool::SetHandle(std::int64_t hWnd)
{
    subclass_.reset();
    if (auto* chart = addressOf<QWidget>(hWnd))
        subclass_ = std::make_unique<ChartSubclass>(chart, *this);
    // The last pass may have stored the filter just destroyed, and SetDrawLineData would call it.
    context_.window = nullptr;
}

void LinoraTool::SetDrawLineData(std::int64_t pRect, std::uint32_t index, double iwdItem, std::int64_t pData,
                                 std::uint32_t iCount, double maxData, double minData)
{
    // A rejected call leaves the earlier plot and bars in force.
    if (pData == 0 || pRect == 0 || iCount == 0xCCCCCCCCu || iwdItem < 0)
        return;
    std::memcpy(&context_.plot, addressOf<const void>(pRect), sizeof context_.plot);
    std::memcpy(&context_.outer, addressOf<const std::uint8_t>(pRect) + sizeof context_.plot, sizeof context_.outer);
    context_.pitch = iwdItem;
    context_.top = maxData;
    context_.bottom = minData;
    context_.first = std::int32_t(index);
    bars_.resize(iCount);
    if (iCount != 0)
        std::memcpy(bars_.data(), addressOf<const void>(pData), std::size_t(iCount) * sizeof(linora::BarRecord));
    // Set again after each resize, which may move the storage. With no bars it is null, and
    // PtInLine then answers false.
    context_.bars = bars_.empty() ? nullptr : bars_.data();
    context_.count = std::int32_t(iCount);
    // The repaint request goes to the window of the last line pass; before one, nowhere.
    if (auto* window = static_cast<ChartSubclass*>(context_.window))
        window->repaintRequest();
}

// Compares length and bytes, padding included, so a host must fill the record the same way each
// time. An empty record matches nothing, not even another empty one.
bool LinoraTool::auxEquals(const std::vector<std::uint8_t>& aux) const
{
    return !aux.empty() && aux == aux_;
}

void LinoraTool::rebuildShown()
{
    shown_.clear();
    // Flag 0xFF marks a line that has not been deleted. If three such lines carry the records A, B
    // and A, setting A shows the first and third.
    for (auto& line : lines_)
        if (line->flag == 0xFF && auxEquals(line->aux))
            shown_.push_back(line.get());
}

void LinoraTool::invalidateWindow()
{
    if (subclass_)
        subclass_->invalidateWindow();
}

void LinoraTool::SetAuxInfo(std::int64_t pAuxInfo, std::uint32_t iInfoSize)
{
    if (iInfoSize == 0 || pAuxInfo == 0)
        return;
    const auto* bytes = addressOf<const std::uint8_t>(pAuxInfo);
    aux_.assign(bytes, bytes + iInfoSize);
    rebuildShown();
    invalidateWindow();
}

void LinoraTool::CreatLine(std::uint32_t index)
{
    if (index >= tools_.size())
        return;
    const DrawLineItem& tool = *tools_[index];
    auto line = std::make_unique<DrawLineItem>();
    line->binding = tool.binding;
    line->toolIndex = tool.toolIndex;
    std::copy(std::begin(tool.name), std::end(tool.name), line->name);
    // CreateLine makes the new line the library's current one, so the GetInfo and GetInfoSize
    // calls that follow describe it.
    line->binding->CreateLine(tool.toolIndex);
    line->record = line->binding->GetInfo();
    line->size = line->binding->GetInfoSize();
    line->aux = aux_;
    // The pointer is taken before the move and stays good, as the line itself does not move. The
    // line shows at once, even with an empty record, but the next rebuildShown drops it in that
    // case.
    shown_.push_back(line.get());
    lines_.push_back(std::move(line));
}

void LinoraTool::DeleteLine(std::uint32_t iType, std::uint32_t index)
{
    if (iType == kAllLines) {
        // Lines of the current chart are refused here; they are deleted through the shown list.
        if (index >= lines_.size() || auxEquals(lines_[index]->aux))
            return;
        DrawLineItem* item = lines_[index].get();
        // A line created before the first SetAuxInfo passes the test above and may still be shown,
        // so its pointer has to go before the line is freed.
        std::erase(shown_, item);
        destroy(*item);
        lines_.erase(lines_.begin() + index);
    } else if (iType == kShownLines) {
        if (index >= shown_.size())
            return;
        DrawLineItem* item = shown_[index];
        // Only marks the line: it stays in lines_ with its record, and rebuildShown skips it from
        // now on.
        item->flag = 1;
        if (item->record)
            static_cast<linora::LineHeader*>(item->record)->state = linora::kDeleted;
        shown_.erase(shown_.begin() + index);
        invalidateWindow();
    }
}

std::int32_t LinoraTool::GetLineCount(std::uint32_t iType) const
{
    switch (iType) {
    case kToolList: return std::int32_t(tools_.size());
    case kAllLines: return std::int32_t(lines_.size());
    case kShownLines: return std::int32_t(shown_.size());
    default: return -1;
    }
}

const DrawLineItem* LinoraTool::entry(std::uint32_t index, std::uint32_t iType) const
{
    switch (iType) {
    case kToolList: return index < tools_.size() ? tools_[index].get() : nullptr;
    case kAllLines: return index < lines_.size() ? lines_[index].get() : nullptr;
    case kShownLines: return index < shown_.size() ? shown_[index] : nullptr;
    default: return nullptr;
    }
}

Variant LinoraTool::GetLineName(std::uint32_t index, std::uint32_t iType) const
{
    const DrawLineItem* item = entry(index, iType);
    return item ? Variant(std::u16string(item->name)) : Variant();
}

// True when no line is shown; a shown line without a record counts as not idle.
bool LinoraTool::PutIsDef() const
{
    return std::all_of(shown_.begin(), shown_.end(), [](const DrawLineItem* item) {
        return item->record && static_cast<const linora::LineHeader*>(item->record)->state == linora::kIdle;
    });
}

// The address is borrowed. It goes stale when the line is destroyed, and a pass may put another
// record in its place.
Variant LinoraTool::GetInfo(std::uint32_t index, std::uint32_t iType) const
{
    const DrawLineItem* item = iType == kToolList ? nullptr : entry(index, iType);
    return item ? Variant(addressValue(item->record)) : Variant();
}

Variant LinoraTool::GetItemAuxInfo(std::uint32_t index, std::uint32_t iType) const
{
    const DrawLineItem* item = iType == kToolList ? nullptr : entry(index, iType);
    if (!item)
        return Variant();
    return Variant(item->aux.empty() ? std::int64_t(0) : addressValue(item->aux.data()));
}

void LinoraTool::SetWidthCol(std::uint32_t width, std::uint32_t color)
{
    if (library_.bound())
        library_.SetWidthCol(std::int32_t(width), color);
}

// The results are written through the two addresses; without a library the caller's values stay as
// they were.
void LinoraTool::GetWidthCol(std::int64_t width, std::int64_t pColor)
{
    if (library_.bound())
        library_.GetWidthCol(addressOf<int>(width), addressOf<platform::COLORREF>(pColor));
}

void LinoraTool::SetFontCol(std::int64_t iFont, std::uint32_t color)
{
    if (library_.bound() && iFont != 0)
        library_.SetFont(*addressOf<const platform::LOGFONTW>(iFont), color);
}

void LinoraTool::GetFontCol(std::int64_t pFont, std::int64_t pColor)
{
    if (library_.bound())
        library_.GetFont(addressOf<platform::LOGFONTW>(pFont), addressOf<platform::COLORREF>(pColor));
}

void LinoraTool::SetTypeCol(std::uint8_t kind, std::uint32_t color)
{
    if (library_.bound())
        library_.SetTypeCol(kind, color);
}

bool LinoraTool::PtInLine()
{
    if (!library_.bound() || !context_.bars)
        return false;
    // The selected line's own hit test answers: a mouse move over its region changes nothing and
    // says where the mouse is (the region, a handle, a text's body or box).
    QImage scratch(1, 1, QImage::Format_RGB32);
    platform::Dc dc(&scratch);
    for (DrawLineItem* item : shown_) {
        auto* h = static_cast<linora::LineHeader*>(item->record);
        if (!h || h->state != linora::kSelected)
            continue;
        // A grabbed line would follow the probing mouse move, so it is passed over. Text is tested
        // by type first, so its record is never read as a Line.
        if (h->type != linora::kText && static_cast<linora::Line*>(item->record)->grabX != linora::kNotGrabbed)
            continue;
        item->binding->SetInfo(item->record);
        // Works on a copy with a one-pixel picture and no window, so the probe shows nothing and
        // leaves context_ unchanged.
        linora::DrawContext probe = context_;
        probe.dc = &dc;
        probe.window = nullptr;
        probe.invalidate = nullptr;
        probe.message = linora::WM_MOUSEMOVE;
        probe.x = lastMouse_.x();
        probe.y = lastMouse_.y();
        probe.keys = 0;
        const int r = item->binding->DrawLine(&probe);
        // The answers are cursor kinds: the four-way arrow (2), text beam (4) and cross (5) count
        // as a hit, the hand (1) and pen (3) do not.
        if (r == 2 || r == 4 || r == 5) {
            remembered_ = lastMouse_;
            return true;
        }
    }
    return false;
}

// Uses the point of the last successful PtInLine, not the present mouse position, so a host should
// call that first.
void LinoraTool::EditLine()
{
    if (subclass_)
        subclass_->editRequest(remembered_);
}

void LinoraTool::linePass(ChartSubclass* window, platform::Dc* dc, std::uint32_t message, std::uint32_t keys)
{
    // A line's property dialog runs inside a pass, and the chart paints meanwhile: those paints
    // leave the lines alone (the edited line's window is drawn again after the dialog).
    if (inPass_)
        return;
    inPass_ = true;
    // Clears the flag on each way out, including the early return without a picture; left set, it
    // would block all later passes.
    const struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inPass_};
    // An inverted rectangle stands for nothing drawn, so the area of the previous pass is not
    // carried over.
    context_.drawn = {0, 0, -1, -1};
    if (!dc)
        return;
    const bool paint = message == linora::WM_PAINT || message == linora::WM_DRAWLINE_REPAINT;
    // By index: the shown list may change while a dialog is open.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        DrawLineItem* item = shown_[i];
        LineLibrary& lib = *item->binding;
        lib.SetInfo(item->record);
        // Stays stored after the pass, and SetDrawLineData sends its repaint request there. With
        // no line shown it is not set.
        context_.window = window;
        context_.dc = dc;
        context_.invalidate = &invalidateCallback;
        context_.message = message;
        // Paints carry the point (-1, -1) and no keys in place of the real mouse state.
        context_.x = paint ? -1 : lastMouse_.x();
        context_.y = paint ? -1 : lastMouse_.y();
        context_.keys = paint ? 0 : keys;
        const int r = lib.DrawLine(&context_);
        // Read back because DrawLine may have replaced the record or changed its size.
        item->record = lib.GetInfo();
        item->size = lib.GetInfoSize();
        // -1 leaves the cursor alone, and otherwise the last line to answer wins: 2, -1, 5 ends
        // with 5, while 2, -1, -1 keeps 2.
        if (r != -1)
            cursorKind_ = r;
    }
}

// The factory makes a new LinoraTool for each object, so hosts share neither lines nor chart data.
void RegisterPenletClasses(platform::ClassTable& table)
{
    table.add({linoratool::kClsid, linoratool::kProgId, [] { return std::make_unique<LinoraTool>(); },
               linoratool::kProgIdIndependent});
}

} // namespace penlet
