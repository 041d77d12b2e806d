#pragma once
// The quote server's notices as a feature of the main window: both notice windows, made hidden
// with the frame, and the server's notice message. A notice the server sends (quote notice
// 12/13) is read from the message object, written to Quote/Config/Msg.html in the system code
// page (whole or not at all: a failed write keeps the last notice) and shown as command 50018
// shows it: the page in the notice window at the screen's corner, or "no notices" when there is
// no page.

#include "basic/langtext.h"
#include "quonda/drivers/centre_objects.h"
#include "tessel/frame/feature.h"

#include <QPointer>

#include <memory>

namespace tessel {

class Dlg_NoticeHtml;
class Dlg_NoticeMsg;

class Notices final : public Feature {
public:
    explicit Notices(FeatureHost& host);
    ~Notices() override;

    std::span<const int> commands() const override;
    bool available(int) const override { return true; }
    void run(int id) override;
    std::span<const std::int32_t> busTypes() const override;
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void close() override;

    Dlg_NoticeHtml* pageWindow() const;
    Dlg_NoticeMsg* textWindow() const;

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<Notices>(host); }

private:
    void onServerNotice();

    FeatureHost& host_;
    KtLangText texts_;
    QPointer<Dlg_NoticeHtml> html_;
    QPointer<Dlg_NoticeMsg> text_;
    std::unique_ptr<platform::Dispatch> message_;   // the server's last message, field by field
    quonda::NMessageDriver messageDriver_;
};

} // namespace tessel
