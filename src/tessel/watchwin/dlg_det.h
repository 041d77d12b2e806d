#pragma once
// Dlg_Det: the click-order bar a quote window embeds. It holds the defaults of the next order a
// click on a price sends (side, securities or futures layout, order type, size), keeps them per
// owner below Tessel\UserData\Detail<suffix>, tells its owner window when the side or the size
// changes, and hands the defaults over on request. The owner sends the order.

#include "tessel/watchwin/click_order_bar.h"

#include "basic/langtext.h"
#include "platform/dispatch.h"
#include "platform/wnd.h"

#include <QFont>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tessel {

class Dlg_Det : public QWidget, public ClickOrderBar {
public:
    // Messages to the owner window: the side (wParam 1 buy, 0 sell) and the new size.
    static constexpr platform::UINT WM_DETSIDE = platform::WM_USER + 257;
    static constexpr platform::UINT WM_DETSIZE = platform::WM_USER + 258;
    enum ControlId : int {
        IDC_BUY = 1022, IDC_SELL = 1023, IDC_SECURITIES = 50013, IDC_FUTURES = 50014, IDC_TYPE = 1066,
        IDC_SIZE = 1024, IDC_SPIN = 1025, IDC_PLUS5 = 1029, IDC_PLUS10 = 1031, IDC_PLUS20 = 1033, IDC_PLUS50 = 1035,
        IDC_MINUS5 = 1030, IDC_MINUS10 = 1032, IDC_MINUS20 = 1034, IDC_MINUS50 = 1036, IDC_ICON = 1113,
    };
    // The texts of the bar (text 6 the size error, 8 the icon's help).
    enum Text : int { T_INPUT_ERROR = 6, T_HELP = 8 };
    static constexpr int kSecuritiesMax = 499, kFuturesMax = 100, kOptionsMax = 200;
    static constexpr int kMaxFontHeight = 30, kMinFontHeight = 12;

    explicit Dlg_Det(QWidget* parent = nullptr);
    ~Dlg_Det() override;

    // Set before create(): the window that receives the messages, the key suffix ("\ZoomOut",
    // "\Detail:%d:%d") and the data centre whose keyboard search pauses while the size is typed.
    void setOwner(platform::HWND owner) { owner_ = owner; }
    void setSuffix(std::u16string suffix) { suffix_ = std::move(suffix); }
    void setDataCentre(platform::Dispatch* dataCentre) { dataCentre_ = dataCentre; }
    // Reads the stored defaults and lays the controls out.
    void create();

    // ClickOrderBar.
    Defaults GetOrderDefaults() const override;
    bool stockLayout() const override { return securities_; }
    void SaveSettings(bool securities, bool options, int lockType) override;
    std::string orderTypeData(int index) const override;
    QWidget* widget() override { return this; }

    void FontLarger();
    void FontSmaller();
    void ApplyLayout();
    void LayoutItems();
    // The compact window's bar hides its step buttons.
    void setCompact(bool compact);
    bool compact() const { return compact_; }
    // A pane that gives the bar its width: where the whole bar does not fit it, the bar hides its
    // step buttons as the compact window's does, and shows them again once it fits.
    void setFitToWidth(bool fit) { fitToWidth_ = fit; }
    // The width the whole bar takes at its font, and the height its rows take.
    int fullWidth() const;
    int fullHeight() const;
    // The least room that shows every caption whole: the compact bar at its font.
    QSize minimumSizeHint() const override;
    int fontHeight() const { return fontHeight_; }
    bool optionsMode() const { return options_; }
    int sizeMaximum() const;
    QComboBox* typeBox() const { return type_; }
    QLineEdit* sizeEdit() const { return edit_; }
    // The control of a ControlId (null for an unknown id).
    QWidget* control(int id) const;
    // The rectangle of a control as recorded at creation (client coordinates).
    QRect recordedRect(int id) const;
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        int id;
        QWidget* widget;
        QRect rect;
    };
    void sideStep();
    void onSizeEdited();
    void step(int delta);
    void saveMode();
    void saveAll();
    void applyFont();
    void widenForCaptions();
    std::u16string key() const;

    KtLangText texts_;
    platform::HWND owner_ = nullptr;
    platform::Dispatch* dataCentre_ = nullptr;
    std::u16string suffix_;
    bool securities_ = true, options_ = false, compact_ = false, fitToWidth_ = false, created_ = false;
    QColor background_;
    QFont font_;
    int fontHeight_ = 16, baseHeight_ = 16;
    QSize baseClient_;
    QRadioButton *buy_ = nullptr, *sell_ = nullptr;
    QPushButton *securitiesButton_ = nullptr, *futuresButton_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QScrollBar* spin_ = nullptr;
    QLabel* icon_ = nullptr;
    std::array<Placed, 16> placed_{};
};

} // namespace tessel
