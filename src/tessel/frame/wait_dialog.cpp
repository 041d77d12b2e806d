#include "tessel/frame/wait_dialog.h"

#include "platform/bus_record.h"
#include "platform/quote_notice_record.h"
#include "platform/message_bus.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace tessel {

DLG_WAIT::DLG_WAIT(TesselApp& app, QWidget* parent)
    : QDialog(parent), app_(app),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    setObjectName(QStringLiteral("DLG_WAIT"));
    KtLangText texts;
    loadDialogTexts(texts);
    const QString wait = QString::fromUtf16(texts.GetText(DLG_PLEASE_WAIT));
    setWindowTitle(wait);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(wait, this));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);
    app_.addHWnd(wnd_.handle());
}

DLG_WAIT::~DLG_WAIT()
{
    app_.delHWnd(wnd_.handle());
}

platform::LRESULT DLG_WAIT::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg != platform::WM_BUSEVENT)
        return 0;
    const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
    const auto* notice =
        event && event->Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(*event) : nullptr;
    if (!notice)
        return 1;
    const std::int32_t mainType = notice->MainType, subType = notice->SubType;
    const std::int64_t count = notice->ObjHandle;   // the queue's length rides in the handle field
    if (mainType != 4098)
        return 1;
    switch (subType) {
    case 1:
        total = count;
        break;
    case 2:
        // A queue that grew since the start raises the total, so the bar never goes below 0.
        if (count > total)
            total = count;
        // With no total yet there is nothing to measure against: the bar stays where it is.
        if (total > 0)
            progress_->setValue(static_cast<int>(std::clamp<std::int64_t>((total - count) * 100 / total, 0, 100)));
        break;
    case 3:
        accept();
        break;
    default:
        break;
    }
    return 1;
}

} // namespace tessel
