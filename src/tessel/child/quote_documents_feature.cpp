#include "tessel/child/quote_documents_feature.h"

#include "tessel/child/quote_documents.h"
#include "tessel/frame/bus_records.h"

#include "platform/bus_record.h"

#include <QMenu>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_LAYOUT_EDIT,   ID_LAYOUT_USER1,   ID_LAYOUT_USER2,   ID_LAYOUT_USER3,  ID_LAYOUT_USER4,
                             ID_LAYOUT_AUTO,   ID_ORDER_MODE,     ID_LAYOUT_RESTORE, ID_VIEW_PAGE_UP,  ID_VIEW_PAGE_DOWN,
                             ID_VIEW_PREV_LINE, ID_VIEW_NEXT_LINE, ID_DDE_START,     ID_DDE_LOAD,      ID_LAYOUT_MENU};
constexpr std::int32_t kBusTypes[] = {platform::BUS_SYMBOLCHANGE};

} // namespace

QuoteDocumentsFeature::QuoteDocumentsFeature(FeatureHost& host, QuoteDocuments& documents)
    : host_(host), documents_(&documents)
{
}

std::span<const int> QuoteDocumentsFeature::commands() const { return kCommands; }

bool QuoteDocumentsFeature::available(int id) const
{
    if (!documents_)
        return false;
    if (id != ID_LAYOUT_MENU)
        return true;
    const QMenu* layouts = host_.menu(MenuPlace::Layout);
    return layouts && !layouts->isEmpty();
}

// The document took its own commands at the first look; what comes here is the Layout menu's
// button, and a command a document gone before left over.
void QuoteDocumentsFeature::run(int id)
{
    if (id == ID_LAYOUT_MENU)
        host_.dropMenu(id, host_.menu(MenuPlace::Layout));
}

bool QuoteDocumentsFeature::firstLook(int id) { return documents_ && documents_->OnCommand(id); }

std::span<const std::int32_t> QuoteDocumentsFeature::busTypes() const { return kBusTypes; }

// Only a choice made for the frame as a whole: another window's views follow their own.
void QuoteDocumentsFeature::onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    const auto* change = platform::busRecord<SymbolChangeRecord>(event);
    if (documents_ && change && event.Type == platform::BUS_SYMBOLCHANGE &&
        wParam == static_cast<platform::WPARAM>(platform::handleToInt(documents_->host().busWindow)))
        documents_->nameActiveWindow(change->firstHandle);
}

} // namespace tessel
