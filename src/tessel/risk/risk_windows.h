#pragma once
// What the main frame asks of the two windows it makes from the risk groups: the risk window
// and the buy/sell radar. The windows live above the frame (they order through the quote
// views' click orders and search commodities with the symbol dialog), so the program plugs
// their makers into the frame; a frame without them makes neither.

#include "quonda/drivers/symbase.h"

#include <functional>
#include <vector>

class QWidget;

namespace tessel {

class CMainFrame;

class RiskGroupsWindow {
public:
    virtual ~RiskGroupsWindow() = default;
    virtual QWidget* widget() = 0;
    // Replaces the high-risk and low-risk groups.
    virtual void setGroups(std::vector<quonda::SymBaseW> high, std::vector<quonda::SymBaseW> low) = 0;
    // Shows the groups (nothing unless both hold a commodity).
    virtual void UpdateRiskList() = 0;
};

class RadarWindow {
public:
    virtual ~RadarWindow() = default;
    virtual QWidget* widget() = 0;
    // The first three commodities (fewer when a group is shorter) of one risk group.
    virtual void setRiskList(bool high, std::vector<quonda::SymBaseW> first) = 0;
    // Gives the nine positions their commodities: the stored choice, else the defaults.
    virtual void LoadDefaultSymbols() = 0;
};

struct RiskWindowMakers {
    std::function<RiskGroupsWindow*(CMainFrame&)> risk;
    std::function<RadarWindow*(CMainFrame&)> radar;
};

} // namespace tessel
