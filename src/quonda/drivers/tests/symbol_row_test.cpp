// A commodity read as one value through a stand-in SymbolAux object that answers for the record
// its Handle points at, as the data centre's does.
#include "quonda/drivers/symbol_row.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::Variant;
namespace ids = quonda::symbolaux;

struct Record {
    std::uint16_t mExch, sExch;
    platform::Bstr symbol, name;
    std::uint32_t unit;
    std::int16_t decimals;
    std::int32_t decp;
    std::int64_t lastDate;
    std::vector<std::int64_t> related;
};

// Takes a Handle it knows and refuses any other, keeping the one it had.
class StandInSymbols : public platform::Dispatch {
public:
    explicit StandInSymbols(std::map<std::int64_t, Record> records) : records_(std::move(records))
    {
        // Returning false is how the setter reports a refusal; handle_ changes only after the
        // lookup succeeds, so a refused handle leaves the previous commodity in place.
        addProperty(ids::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
            if (!records_.count(v.toInt64()))
                return false;
            handle_ = v.toInt64();
            return true;
        });
        field(ids::kExch, [](const Record& r) { return Variant(r.mExch); });
        field(ids::kSExch, [](const Record& r) { return Variant(r.sExch); });
        field(ids::kSymbol, [](const Record& r) { return Variant(r.symbol); });
        field(ids::kName, [](const Record& r) { return Variant(r.name); });
        field(ids::kUnit, [](const Record& r) { return Variant(r.unit); });
        field(ids::kDeciamlPoint, [](const Record& r) { return Variant(r.decimals); });
        field(ids::kDecp, [](const Record& r) { return Variant(r.decp); });
        field(ids::kLdate, [](const Record& r) { return Variant(r.lastDate); });
        // Notes and sector are built from the name, so a value read from the wrong record would
        // show in the comparison.
        field(ids::kSinf, [](const Record& r) { return Variant(r.name + u" notes"); });
        field(ids::kScgp, [](const Record& r) { return Variant(r.name + u" sector"); });
        addMethod(ids::kGetRsno, 1, [this](platform::Args a) {
            // A reference, not a copy: the address returned below points into the vector inside
            // records_ and would dangle if this were a local copy.
            const std::vector<std::int64_t>& related = records_.at(handle_).related;
            bool ok = false;
            // The count is written only when the argument really holds a pointer and that pointer
            // is not null.
            if (auto* count = static_cast<std::int32_t*>(a[0].toPointer(&ok)); ok && count)
                *count = static_cast<std::int32_t>(related.size());
            return Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(related.data())));
        });
    }

private:
    // Adds a read-only property whose value is worked out from the current record at each read, so
    // it follows every change of Handle.
    void field(const platform::DispMember& m, std::function<Variant(const Record&)> read)
    {
        // read is captured by value because the property outlives this call; this is captured for
        // handle_ and records_.
        addProperty(m, [this, read] { return read(records_.at(handle_)); }, nullptr);
    }

    std::map<std::int64_t, Record> records_;
    // The object starts out pointing at 0x10, so both tests supply a record for it; at() throws
    // for a handle without one.
    std::int64_t handle_ = 0x10;
};

TEST(SymbolRow, IsReadWholeForTheCommodityAndEmptyWhenTheObjectRefusesIt)
{
    StandInSymbols symbols({{0x10, {1, 0, u"2330", u"TSMC", 1000, 2, 10, 20261216, {0x20, 0x30}}},
                            {0x20, {2, 5, u"TXF", u"Index future", 1, 0, 10, 20261231, {}}}});
    const quonda::SymbolAuxDriver driver(&symbols);

    // The object still points at 0x10 here, so getting the fields of 0x20 proves that the reader
    // moved it first.
    const quonda::SymbolRow future = quonda::ReadSymbolRow(driver, 0x20);
    EXPECT_EQ(future.hInfo, 0x20);
    EXPECT_EQ(future.mExch, 2);
    EXPECT_EQ(future.sExch, 5);
    EXPECT_EQ(future.symbol, u"TXF");
    EXPECT_EQ(future.name, u"Index future");
    EXPECT_EQ(future.unit, 1u);
    EXPECT_EQ(future.lastDate, 20261231);
    EXPECT_EQ(future.info, u"Index future notes");
    EXPECT_EQ(future.sector, u"Index future sector");

    // The object keeps answering for the future when it refuses a handle: that row must not be
    // taken for the unknown commodity's.
    for (const std::int64_t unknown : {std::int64_t{0}, std::int64_t{0x99}}) {
        // 0 is stopped before the object is asked, while 0x99 is refused by the Handle setter;
        // both must give the same empty row.
        const quonda::SymbolRow row = quonda::ReadSymbolRow(driver, unknown);
        EXPECT_EQ(row.hInfo, 0);
        EXPECT_TRUE(row.symbol.empty());
        EXPECT_EQ(row.unit, 0u);
    }
    EXPECT_EQ(quonda::ReadSymbolRow(quonda::SymbolAuxDriver(), 0x10).hInfo, 0);
}

TEST(SymbolRow, RelatedCommoditiesAreCopiedInTheDataCentresOrder)
{
    // The related handles are listed in descending order, so a reader that sorted them would fail.
    StandInSymbols symbols({{0x10, {1, 0, u"2330", u"TSMC", 1000, 2, 10, 0, {0x30, 0x20}}},
                            {0x20, {1, 0, u"2303", u"UMC", 1000, 2, 10, 0, {}}}});
    const quonda::SymbolAuxDriver driver(&symbols);
    EXPECT_EQ(quonda::RelatedCommodities(driver, 0x10), (std::vector<std::int64_t>{0x30, 0x20}));
    // A known commodity with no related ones: the count is 0, and the address is not read whatever
    // it holds.
    EXPECT_TRUE(quonda::RelatedCommodities(driver, 0x20).empty());
    // Refused handle: the object stays on 0x20 and the list is empty because pointing failed.
    EXPECT_TRUE(quonda::RelatedCommodities(driver, 0x99).empty());
}

} // namespace
