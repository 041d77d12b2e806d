#pragma once
// The main window's interface windows: the JSON service console (command 50015) and the
// trading-script window (50017). Both need the data centre's window; each is made on first use
// with the host's parent and lives until the frame goes, when it closes before the controls (a
// running script stops, the console's reader ends, while the data centre and the trading
// control still serve them). The account's permission to use them is checked before a command
// gets here.

#include "tessel/frame/feature.h"

#include <QDialog>
#include <QPointer>

namespace tessel {

class InterfaceWindows final : public Feature {
public:
    explicit InterfaceWindows(FeatureHost& host) : host_(host) {}
    ~InterfaceWindows() override;

    std::span<const int> commands() const override;
    bool available(int id) const override;
    void run(int id) override;
    void close() override;

    // The windows once their commands made them.
    QDialog* jsonConsole() const { return jsonConsole_; }
    QDialog* scriptWindow() const { return scriptWindow_; }

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<InterfaceWindows>(host); }

private:
    FeatureHost& host_;
    QPointer<QDialog> jsonConsole_;
    QPointer<QDialog> scriptWindow_;
};

} // namespace tessel
