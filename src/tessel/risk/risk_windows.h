#pragma once
// What the risk groups' feature (src/tessel/riskwin) asks of the two windows it makes from the
// groups: the risk window and the buy/sell radar.

#include "quonda/drivers/symbase.h"

#include <functional>
#include <vector>

class QWidget;

namespace tessel {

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

} // namespace tessel
