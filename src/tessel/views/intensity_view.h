#pragma once
// Intensity: the intensity view (view type 14). One chart control with the change-percent bars
// of the members of one market class, below a band with two radio buttons that choose the
// listed-market class set "TWTIDX" or the over-the-counter one "TWOIDX". The view finds the set's
// first class record with a group id, asks the data centre for its members, and hands the
// panel the member list each time the data centre reports it, so the bars follow the class as
// the server sends it.

#include "tessel/views/chart_view.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/quote_notice_record.h"

#include "basic/langtext.h"

#include <cstdint>
#include <memory>
#include <string>

class QMenu;
class QRadioButton;

namespace tessel {

// Commands of the intensity view (menu items and radio buttons).
enum IntensityCommand : int {
    ID_INTENSITY_LISTED = 32811,
    ID_INTENSITY_OTC = 32812,
    ID_INTENSITY_PAGE_UP = 32819,
    ID_INTENSITY_PAGE_DOWN = 32820,
    ID_INTENSITY_PREV = 32826,
    ID_INTENSITY_NEXT = 32827,
};

class Intensity : public ChartView {
public:
    static constexpr std::int32_t kAppType = 0x4000000;
    // The height of the band above the chart.
    static constexpr int kBand = 25;

    Intensity(QWidget* parent, const ViewContext& context);
    ~Intensity() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new Intensity(parent, context); }

    void OnInitialUpdate() override;
    void OnCommand(int id);
    // Chooses a class set (an empty name reuses the stored one) and registers its first class
    // record that has a group id.
    void ApplyClass(const std::u16string& set);

    const std::u16string& className() const { return className_; }
    std::int64_t currentClass() const { return currentClass_; }
    platform::Dispatch* aux() const { return aux_.object(); }
    QRadioButton* radio(int id) const;
    // The context menu, its class item marked.
    QMenu* PrepareContextMenu();

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onNotice(const platform::QuoteNoticeRecord& r);
    void markClass();
    std::u16string skinFile() const { return positionFile(u"InSkin"); }
    std::u16string defaultSkinFile() const { return configFile(u"InSkinDef.dat"); }

    plotrix::IntensityAuxDriver aux_;
    quonda::QtegrpAuxDriver groups_;
    std::u16string className_;
    std::int64_t currentClass_ = 0;
    QRadioButton* listed_ = nullptr;
    QRadioButton* otc_ = nullptr;
    QMenu* menu_ = nullptr;
    KtLangText texts_;
    bool initialised_ = false;
};

} // namespace tessel
