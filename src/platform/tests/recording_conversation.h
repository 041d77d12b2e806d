#pragma once
// A recording stand-in of the spreadsheet conversation: one sheet in memory that a test fills
// and reads, every transaction recorded in order. Installed as the process's conversation
// factory for the life of a RecordingSheet, so the code under test opens it as it would open
// the spreadsheet program.

#include "platform/dde_conversation.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

struct SheetState {
    // What the stand-in does when asked: open fails with openError; connect fails unless the
    // program answers.
    dde::Error openError = dde::Error::None;
    bool answers = true;

    // Run at each request before it is answered, as a reader's event loop may run meanwhile.
    std::function<void()> onRequest;

    std::u16string opened;
    bool openedAfresh = false;
    int conversations = 0;
    std::map<std::pair<int, int>, std::u16string> cells;
    std::set<std::pair<int, int>> bold;
    std::map<std::pair<int, int>, int> colours;
    // Cells' notes, and the workbook window's title as the link set it.
    std::map<std::pair<int, int>, std::u16string> notes;
    std::u16string windowTitle;
    std::pair<int, int> selected{0, 0};
    std::u16string activeSheet;
    // Transactions in order: "poke R1C1 text", "request R2C1", "execute [..]".
    std::vector<std::u16string> log;

    std::u16string at(int row, int column) const
    {
        const auto it = cells.find({row, column});
        return it == cells.end() ? std::u16string() : it->second;
    }
    int count(std::u16string_view prefix) const
    {
        int n = 0;
        for (const std::u16string& line : log)
            n += line.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

class RecordingConversation : public dde::Conversation {
public:
    explicit RecordingConversation(std::shared_ptr<SheetState> sheet) : sheet_(std::move(sheet)) {}

    dde::Error open(const std::u16string& workbook, bool afresh = false) override
    {
        sheet_->opened = workbook;
        sheet_->openedAfresh = afresh;
        return sheet_->openError;
    }
    dde::Error connect(std::u16string_view, std::u16string_view topic) override
    {
        connected_ = sheet_->answers;
        if (connected_)
            ++sheet_->conversations, sheet_->activeSheet = std::u16string(topic);
        return connected_ ? dde::Error::None : dde::Error::NoConversation;
    }
    dde::Error poke(std::u16string_view item, std::u16string_view text) override
    {
        if (!connected_)
            return dde::Error::NoConversation;
        const std::optional<dde::Cell> cell = dde::parseItem(item);
        if (!cell)
            return dde::Error::BadItem;
        sheet_->log.push_back(u"poke " + std::u16string(item) + u" " + std::u16string(text));
        sheet_->cells[{cell->row, cell->column}] = std::u16string(text);
        return dde::Error::None;
    }
    dde::Error request(std::u16string_view item, std::u16string& text) override
    {
        if (!connected_)
            return dde::Error::NoConversation;
        const std::optional<dde::Cell> cell = dde::parseItem(item);
        if (!cell)
            return dde::Error::BadItem;
        sheet_->log.push_back(u"request " + std::u16string(item));
        if (sheet_->onRequest)
            sheet_->onRequest();
        text = sheet_->at(cell->row, cell->column);
        return dde::Error::None;
    }
    dde::Error execute(std::u16string_view macro) override
    {
        if (!connected_)
            return dde::Error::NoConversation;
        const auto steps = dde::parseMacro(macro);
        if (!steps)
            return dde::Error::BadMacro;
        sheet_->log.push_back(u"execute " + std::u16string(macro));
        for (const dde::MacroStep& s : *steps) {
            if (s.kind == dde::MacroStep::Select)
                sheet_->selected = {s.cell.row, s.cell.column};
            else if (s.kind == dde::MacroStep::Bold)
                sheet_->bold.insert(sheet_->selected);
            else if (s.kind == dde::MacroStep::FontColour)
                sheet_->colours[sheet_->selected] = s.colourIndex;
            else if (s.kind == dde::MacroStep::Note && !s.text.empty())
                sheet_->notes[sheet_->selected] = s.text;
            else if (s.kind == dde::MacroStep::Note) {
                // The link's own note goes with its red; another's stays.
                const auto note = sheet_->notes.find(sheet_->selected);
                if (note != sheet_->notes.end() && note->second.starts_with(dde::kLinkNoteLead)) {
                    sheet_->notes.erase(note);
                    sheet_->colours.erase(sheet_->selected);
                }
            } else if (s.kind == dde::MacroStep::WindowTitle)
                sheet_->windowTitle = s.text;
            else
                sheet_->activeSheet = s.sheet;
        }
        return dde::Error::None;
    }
    void disconnect() override { connected_ = false; }
    bool connected() const override { return connected_; }

private:
    std::shared_ptr<SheetState> sheet_;
    bool connected_ = false;
};

// The process's conversations go to this sheet while it lives.
class RecordingSheet {
public:
    RecordingSheet()
        : state_(std::make_shared<SheetState>()), previous_(dde::setFactory([s = state_] {
              return std::make_unique<RecordingConversation>(s);
          }))
    {
    }
    ~RecordingSheet() { dde::setFactory(std::move(previous_)); }
    RecordingSheet(const RecordingSheet&) = delete;
    RecordingSheet& operator=(const RecordingSheet&) = delete;

    SheetState* operator->() { return state_.get(); }
    SheetState& state() { return *state_; }

private:
    std::shared_ptr<SheetState> state_;
    dde::Factory previous_;
};

} // namespace platform::testing
