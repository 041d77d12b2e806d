// The frame's routes to its features: each command and bus record reaches the one feature that
// declared it, and a feature whose command has no row or belongs to another is refused whole.
#include "tessel/frame/feature_list.h"
#include "tessel/shell/frame_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// A feature that keeps what reached it, by name, in one log.
class LoggingFeature : public Feature {
public:
    // The log is held by reference, so it has to outlive the feature; each test declares it before
    // the list that owns the features.
    LoggingFeature(std::string name, std::vector<int> ids, std::vector<std::int32_t> types, std::vector<std::string>& log)
        : name_(std::move(name)), ids_(std::move(ids)), types_(std::move(types)), log_(log)
    {
    }
    // The span views ids_ without copying it, so it is valid while the feature lives and the
    // vector stays unchanged.
    std::span<const int> commands() const override { return ids_; }
    // Even ids count as available: 50018 does, 50017 does not. The first test still expects run to
    // deliver 50017, so running a command does not depend on this answer.
    bool available(int id) const override { return id % 2 == 0; }
    void run(int id) override { log_.push_back(name_ + " run " + std::to_string(id)); }
    std::span<const std::int32_t> busTypes() const override { return types_; }
    void onBusEvent(platform::WPARAM, const platform::BusEvent& event) override
    {
        log_.push_back(name_ + " bus " + std::to_string(event.Type));
    }
    void save() override { log_.push_back(name_ + " save"); }
    void close() override { log_.push_back(name_ + " close"); }
    // The look is logged before the answer is worked out, so a refused look leaves a trace too.
    bool firstLook(int id) override
    {
        log_.push_back(name_ + " look " + std::to_string(id));
        return std::find(takes.begin(), takes.end(), id) != takes.end();
    }
    std::vector<int> takes;   // the commands it takes at its first look

private:
    std::string name_;
    std::vector<int> ids_;
    std::vector<std::int32_t> types_;
    std::vector<std::string>& log_;
};

TEST(FeatureListTest, CommandsBusRecordsSavingAndClosingReachTheFeaturesThatDeclaredThem)
{
    std::vector<std::string> log;
    FeatureList list;
    // Type 9 is declared by both features, 7 by the first alone and 8 by neither.
    list.add(std::make_unique<LoggingFeature>("a", std::vector<int>{ID_QUOTE_INTERFACE}, std::vector<std::int32_t>{7, 9}, log));
    list.add(std::make_unique<LoggingFeature>("b", std::vector<int>{ID_PROGRAM_ORDER, ID_NOTICE}, std::vector<std::int32_t>{9}, log));

    EXPECT_TRUE(list.run(ID_PROGRAM_ORDER));
    EXPECT_TRUE(list.run(ID_QUOTE_INTERFACE));
    EXPECT_FALSE(list.run(ID_QUOTE_LOGIN));   // the frame's own
    EXPECT_EQ(list.owner(ID_QUOTE_LOGIN), nullptr);
    EXPECT_TRUE(list.owner(ID_NOTICE)->available(ID_NOTICE));
    // Type 9 reaches "a" and then "b", 7 reaches "a", and 8 adds nothing to the log.
    for (std::int32_t type : {9, 7, 8}) {
        platform::BusEvent event{type, 0, nullptr};
        list.busEvent(0, event);
    }
    list.save();
    list.close();
    // Comparing the whole log checks the order as well, and that the refused ID_QUOTE_LOGIN and
    // type 8 left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"b run 50017", "a run 50015", "a bus 9", "b bus 9", "a bus 7", "a save",
                                             "b save", "a close", "b close"}));
}

TEST(FeatureListTest, TheFeaturesLookFirstInTheOrderAddedUntilOneTakesTheCommand)
{
    std::vector<std::string> log;
    FeatureList list;
    for (const char* name : {"a", "b", "c"}) {
        auto feature = std::make_unique<LoggingFeature>(name, std::vector<int>{}, std::vector<std::int32_t>{}, log);
        // The name is turned into a std::string because comparing two const char* would compare
        // addresses.
        if (name != std::string("a"))
            feature->takes = {ID_RADAR};
        list.add(std::move(feature));
    }
    EXPECT_TRUE(list.firstLook(ID_RADAR));
    EXPECT_FALSE(list.firstLook(ID_QUOTE_LOGIN));
    // "b" takes 32837, so "c", which would take it as well, is not asked. Nobody takes 32773, so
    // all three are asked.
    EXPECT_EQ(log, (std::vector<std::string>{"a look 32837", "b look 32837", "a look 32773", "b look 32773", "c look 32773"}));
}

TEST(FeatureListTest, AFeatureWithACommandOfNoRowOrOfAnotherFeatureIsRefusedWhole)
{
    std::vector<std::string> log;
    FeatureList list;
    list.add(std::make_unique<LoggingFeature>("a", std::vector<int>{ID_NOTICE}, std::vector<std::int32_t>{}, log));
    // One clash belongs to "a", the other has no row. ID_RESEARCH stands before the clash, so a
    // list that registered ids one by one before checking them would leave it owned.
    for (int clash : {int(ID_NOTICE), 12345}) {
        EXPECT_THROW(list.add(std::make_unique<LoggingFeature>("b", std::vector<int>{ID_RESEARCH, clash},
                                                               std::vector<std::int32_t>{5}, log)),
                     FeatureError);
        EXPECT_EQ(list.owner(ID_RESEARCH), nullptr);
    }
    // The refused feature alone declared type 5, so an entry for it in the log would mean its bus
    // route had survived.
    platform::BusEvent event{5, 0, nullptr};
    list.busEvent(0, event);
    list.run(ID_NOTICE);
    EXPECT_EQ(log, std::vector<std::string>{"a run 50018"});
}

} // namespace
