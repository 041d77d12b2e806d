#pragma once
// The compact window as a feature of the main window. Command 32845 puts the compact window in
// place of the main window, with the quote login only, and takes it away again; the window and
// its click-order bar (which loses its step buttons while the main window is away) are made
// hidden with the frame. The main window shown again replaces the compact window; the compact
// window going away while the main window is hidden brings the main window back unless a tray
// icon can.

#include "basic/langtext.h"
#include "tessel/frame/feature.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tessel {

class Dlg_Det;
class Dlg_ZoomOut;

class CompactWindow final : public Feature, private QObject {
public:
    explicit CompactWindow(FeatureHost& host);
    ~CompactWindow() override;

    std::span<const int> commands() const override;
    bool available(int) const override { return true; }
    bool checked(int) const override;
    void run(int id) override;
    void close() override;

    Dlg_ZoomOut* window() const;
    Dlg_Det* orderBar() const;

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<CompactWindow>(host); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void toggle();
    void hidden();
    void setCompactBar(bool compact);

    FeatureHost& host_;
    KtLangText msgText_;
    QPointer<Dlg_ZoomOut> window_;
    QPointer<Dlg_Det> bar_;   // the window's child
};

} // namespace tessel
