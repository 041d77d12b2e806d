/*
 * Keeps the features in the order they were added and routes commands and bus records to them
 * through maps of plain pointers. add fills both maps; after that the other methods only look up
 * or walk the list. The list owns the features, so the pointers stay good as long as it lives.
 */
#include "tessel/frame/feature_list.h"

#include "tessel/shell/frame_commands.h"

#include <string>

namespace tessel {

void FeatureList::add(std::unique_ptr<Feature> feature)
{
    if (!feature)
        throw FeatureError("no feature to add");
    // Every id is checked before any is entered, so a refused feature leaves no routes behind. It
    // was passed by value and is destroyed when the error is thrown.
    for (int id : feature->commands()) {
        if (!findFrameCommand(id))
            throw FeatureError("command " + std::to_string(id) + " has no row among the frame's commands");
        if (commands_.contains(id))
            throw FeatureError("command " + std::to_string(id) + " belongs to another feature");
    }
    for (int id : feature->commands())
        commands_.emplace(id, feature.get());
    for (std::int32_t type : feature->busTypes())
        busTypes_.emplace(type, feature.get());
    // Moving the unique_ptr does not move the feature, so the pointers just stored remain valid.
    features_.push_back(std::move(feature));
}

Feature* FeatureList::owner(int id) const
{
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

bool FeatureList::run(int id) const
{
    Feature* feature = owner(id);
    if (feature)
        feature->run(id);
    return feature != nullptr;
}

bool FeatureList::firstLook(int id) const
{
    // Stops at the first feature that takes the command, so later ones are not asked.
    for (const auto& feature : features_)
        if (feature->firstLook(id))
            return true;
    return false;
}

void FeatureList::busEvent(platform::WPARAM wParam, const platform::BusEvent& event) const
{
    // Several features may take one type. Equal keys in a multimap keep their insertion order, so
    // they are called in the order they were added.
    const auto [first, last] = busTypes_.equal_range(event.Type);
    for (auto it = first; it != last; ++it)
        it->second->onBusEvent(wParam, event);
}

void FeatureList::save() const
{
    for (const auto& feature : features_)
        feature->save();
}

void FeatureList::close() const
{
    for (const auto& feature : features_)
        feature->close();
}

} // namespace tessel
