#pragma once
// Dlg_DQqtebs: the recommending brokers' buy and sell quotes of one commodity of the board that
// publishes them (main exchange 1, sub exchange 4), buyers above and sellers below. The detail
// quote that made it hands it each new commodity; it shows itself for that board only and
// refills on the board's broker updates.

#include "basic/langtext.h"
#include "platform/dispatch.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"

#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/drivers/registration_calls.h"

#include <QDialog>
#include <QList>

#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;

namespace tessel {

class TesselApp;

class Dlg_DQqtebs : public QDialog {
public:
    enum ControlId : int { IDC_BUY_LIST = 1075, IDC_SELL_LIST = 1076 };
    static constexpr std::uint16_t kBrokerExch = 1, kBrokerSubExch = 4;
    static constexpr std::int32_t kBrokerQuote = 11;   // the main type of the board's broker updates

    // The window registers on the application's bus and asks the data centre (its dispatch
    // site) for registrations.
    Dlg_DQqtebs(TesselApp& app, platform::Dispatch* dataCentre, QWidget* owner);
    ~Dlg_DQqtebs() override;

    void SetSymbol(std::int64_t hInfo);

    platform::HWND busWindow() const { return wnd_.handle(); }
    QTreeWidget* buyList() const { return buy_; }
    QTreeWidget* sellList() const { return sell_; }
    std::int64_t registration() const { return registration_; }

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void refill(const std::vector<quonda::BrokerQuote>& quotes);
    void fitColumns(QTreeWidget& list, const QList<QTreeWidgetItem*>& rows);
    void closeRegistration();

    TesselApp& app_;
    platform::Dispatch* dataCentre_;
    quonda::RegistrationCalls registrations_;
    platform::MsgWnd wnd_;
    quonda::QuoteAuxDriver quote_;
    KtLangText texts_;
    QTreeWidget* buy_ = nullptr;
    QTreeWidget* sell_ = nullptr;
    QTreeWidget* probe_ = nullptr;   // hidden: lays out a column's widest text
    std::int64_t commodity_ = 0;
    std::int64_t registration_ = 0;
};

} // namespace tessel
