/*
 * Moves the compact window's settings between CompactSettings and named aux values of the window
 * state. Load reads the fixed-size values first and leaves the flag array to FitGroups, because
 * its length depends on the number of groups. Save writes the same names back.
 */
#include "tessel/compactwin/compact_settings.h"

#include "tessel/shell/window_state.h"

namespace tessel {

namespace {

template <typename T>
void load(WindowState& state, const char16_t* name, T& value)
{
    // Read into a temporary, so a failed read leaves the default in value.
    T stored{};
    if (state.loadAuxData(sizeof(T), name, CompactSettings::kAuxA, CompactSettings::kAuxB, &stored))
        value = stored;
}

template <typename T>
void save(WindowState& state, const char16_t* name, const T& value)
{
    state.saveAuxData(sizeof(T), name, CompactSettings::kAuxA, CompactSettings::kAuxB, &value);
}

} // namespace

void CompactSettings::Load(WindowState& state, int groupCount)
{
    load(state, u"Tran", opacity);
    load(state, u"Send", seconds);
    load(state, u"pSize", pageSize);
    load(state, u"IsQuote", quoteMode);
    load(state, u"DisUp", onTop);
    // Without this, a failed read would keep the old flags instead of giving all zeros.
    groups.clear();
    FitGroups(state, groupCount);
}

bool CompactSettings::FitGroups(WindowState& state, int groupCount)
{
    std::vector<std::int32_t> stored(static_cast<std::size_t>(groupCount > 0 ? groupCount : 0));
    if (!stored.empty() && state.loadAuxData(static_cast<std::uint32_t>(stored.size() * sizeof(std::int32_t)),
                                             u"UserList", kAuxA, kAuxB, stored.data())) {
        groups = std::move(stored);
        return true;
    }
    // Flags {1, 0, 1} become {1, 0} for two groups and {1, 0, 1, 0} for four.
    groups.resize(stored.size(), 0);
    return false;
}

void CompactSettings::Save(WindowState& state) const
{
    save(state, u"Tran", opacity);
    save(state, u"Send", seconds);
    save(state, u"pSize", pageSize);
    save(state, u"IsQuote", quoteMode);
    save(state, u"DisUp", onTop);
    // An empty selection is not written, so flags stored earlier stay.
    if (!groups.empty())
        state.saveAuxData(static_cast<std::uint32_t>(groups.size() * sizeof(std::int32_t)), u"UserList", kAuxA, kAuxB,
                          groups.data());
}

bool CompactSettings::StepOpacity(int delta)
{
    if (delta < 0 && opacity > kMinOpacity) {
        --opacity;
        return true;
    }
    if (delta > 0 && opacity < kMaxOpacity) {
        ++opacity;
        return true;
    }
    return false;
}

} // namespace tessel
