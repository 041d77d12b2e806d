// The data centre's basics cache: one table's file (which one the first byte picks, among the
// types that have a file) read as the start reads it, then looked up, committed and saved as
// at shut-down.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "quonda/basics/basicstables.h"

#include <vector>

TESSEL_FUZZ_TARGET(quote_caches)
{
    fuzz::setUp();
    static const std::vector<int> types = [] {
        std::vector<int> found;
        for (int type = 0; type < 256; ++type)
            if (basics::BasicsTables::FileName(type))
                found.push_back(type);
        return found;
    }();
    fuzz::Input in(data, size);
    const int type = types[in.take<std::uint8_t>() % types.size()];
    const std::string folder = "basics/";
    fuzz::writeFile(folder + basics::BasicsTables::FileName(type), in.rest());
    basics::BasicsTables tables;
    tables.SetFolder(fuzz::scratch() + folder);
    tables.SetLog([](std::string_view) {});
    if (!tables.LoadBasicsFile(type))
        return 0;
    (void)tables.FindSymbolInfo("2330", 1, 65535);
    (void)tables.FindQuoteId("2330", 1, 65535, "1");
    (void)tables.FindDrd("2330", 1, 0);
    (void)tables.FindStockRecord("2330", 1, 65535);
    tables.CommitBasics();
    tables.SaveBasicsFile(type);
    return 0;
}
