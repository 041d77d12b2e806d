#pragma once
// Purview: the commands the current account may not use. Three commands of the main window open
// interfaces for outside programs and automatic trading; the quote server tells after login
// which of them the account may use (its "upgrd" level). Until it has spoken, or after the quote
// login is reset, all three are blocked.

#include "basic/langtext.h"
#include "tessel/shell/frame_commands.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace tessel {

class Purview {
public:
    Purview();

    // "1" blocks only the quote interface, "2" nothing; any other level, or none, all three.
    void SetLevel(const std::optional<std::u16string>& level);
    // True when the command is blocked; the user has then been told to ask the service staff.
    bool CheckCommand(int command, QWidget* owner = nullptr);
    bool IsBlocked(int command) const { return blocked_.count(command) != 0; }

private:
    std::set<std::int32_t> blocked_;
    KtLangText texts_;
};

} // namespace tessel
