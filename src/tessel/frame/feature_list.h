#pragma once
// The main frame's features and the routes to them: each command id and each bus record type is
// looked up once in a map built from what the features declared when they were added. A command
// with no row in frame_commands, or claimed by two features, is refused when the feature is
// added (FeatureError), so that a clash shows at start and not as a dead menu item.

#include "tessel/frame/feature.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessel {

class FeatureError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class FeatureList {
public:
    // Takes the feature and its routes; throws FeatureError (and takes nothing) on a clash.
    void add(std::unique_ptr<Feature> feature);
    // The feature that carries the command out, or null.
    Feature* owner(int id) const;
    // Runs the command in its feature; false when no feature has it.
    bool run(int id) const;
    // Offers the command to every feature's first look; true when one took it.
    bool firstLook(int id) const;
    // Hands a bus record to the features that take its type.
    void busEvent(platform::WPARAM wParam, const platform::BusEvent& event) const;
    // The frame closes, then goes: each feature in the order they were added.
    void save() const;
    void close() const;
    bool empty() const { return features_.empty(); }

private:
    std::vector<std::unique_ptr<Feature>> features_;
    std::map<int, Feature*> commands_;
    std::multimap<std::int32_t, Feature*> busTypes_;
};

} // namespace tessel
