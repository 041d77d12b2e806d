/*
 * Shared base for dialogs that pick a commodity. The constructor registers a hidden message window
 * with the control; quote notices arriving there are unpacked and passed to onNotice. A choice
 * goes through pick, which copies the symbol's row into the m_Picked fields. Both aux drivers are
 * bound in the constructor, so pick depends on that having run.
 */
#include "ordaxis/order-entry/class_tree_picker.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/bus_record.h"
#include "platform/language.h"
#include "platform/msg_wnd.h"

namespace ordaxis {

namespace {

QString pickerTitle()
{
    // Any language other than English or Simplified Chinese gets the Traditional Chinese title.
    switch (platform::userUiLanguage()) {
    case platform::kLangEnglish: return QStringLiteral("Commodity Query");
    case platform::kLangSimplifiedChinese: return QString::fromUtf16(u"商品查询");
    default: return QString::fromUtf16(u"商品查詢");
    }
}

} // namespace

ClassTreePicker::ClassTreePicker(COrdaxisCtrl& control, bool largePrint, QWidget* parent)
    : QDialog(parent),
      control_(control),
      large_(largePrint),
      wnd_(std::make_unique<platform::MsgWnd>(nullptr, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) {
          if (msg != platform::WM_BUSEVENT || !lParam)
              return platform::LRESULT{0};
          const auto& record = *reinterpret_cast<const platform::BusEvent*>(lParam);
          if (record.Type != platform::BUS_QUOTENOTICE)
              return platform::LRESULT{0};
          // A record that does not yield a quote notice gives null and is dropped.
          if (const auto* notice = platform::busRecord<platform::QuoteNoticeRecord>(record))
              onNotice(*notice);
          return platform::LRESULT{0};
      }))
{
    setWindowTitle(pickerTitle());
    applyLogoIcon(this);
    if (large_) {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.5);
        setFont(f);
    }
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    qtegrpAux_.bind(control_.quoteSite());
    symbolAux_.bind(control_.quoteSite());
}

ClassTreePicker::~ClassTreePicker()
{
    // Must run here: wnd_ is destroyed after this body, and its handle is still needed to
    // deregister.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

void ClassTreePicker::showEvent(QShowEvent* event)
{
    // Runs on every show, so a dialog the user moved returns beside its parent when reopened.
    if (parentWidget())
        placeBeside(*this, *parentWidget());
    QDialog::showEvent(event);
}

platform::HWND ClassTreePicker::messageWindow() const
{
    return wnd_->handle();
}

QRect ClassTreePicker::at(int x, int y, int width, int height) const
{
    const QRect r = dialogUnits(x, y, width, height);
    if (!large_)
        return r;
    // Matches the 1.5 font scale. Each value truncates separately: x 7 and width 7 both become 10.
    return QRect(r.x() * 3 / 2, r.y() * 3 / 2, r.width() * 3 / 2, r.height() * 3 / 2);
}

void ClassTreePicker::pick(std::int64_t handle)
{
    const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, handle);
    m_hPicked = handle;
    m_PickedExch = row.mExch;
    m_PickedsExch = row.sExch;
    m_PickedSymbol = QString::fromStdU16String(row.symbol);
    m_PickedName = QString::fromStdU16String(row.name);
    m_PickedUnit = static_cast<std::int32_t>(row.unit);
}

} // namespace ordaxis
