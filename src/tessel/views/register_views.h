#pragma once
// Enters the quote views of this component in the view-type table of the quote windows.

namespace tessel {

class ViewTypeTable;

void RegisterQuoteViews(ViewTypeTable& table);

} // namespace tessel
