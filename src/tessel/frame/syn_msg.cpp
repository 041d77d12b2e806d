/*
 * Lists the cloud-sync commands found in raw data chunks, in a two-column list under a clear
 * button. AddCommand copies a chunk into a reused buffer, scans it and puts a coloured row on top
 * for each command start. While rows arrive the text column only grows; clearing the list or
 * resizing the window measures both columns again and can narrow them.
 */
#include "tessel/frame/syn_msg.h"

#include "basic/controls/draw_helpers.h"
#include "platform/codepage.h"
#include "platform/gdi.h"

#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace tessel {

namespace {

constexpr platform::COLORREF kSentText = platform::rgb(0, 0, 0);
constexpr platform::COLORREF kSentBandFrom = platform::rgb(255, 255, 255);
constexpr platform::COLORREF kSentBandTo = platform::rgb(255, 0, 255);
constexpr platform::COLORREF kReceivedText = platform::rgb(0, 0, 255);
constexpr int kColumnPadding = 12;
constexpr int kRightMargin = 12;
constexpr int kBottomMargin = 10;

} // namespace

SynMsg::SynMsg(QWidget* parent) : QWidget(parent, Qt::Window), list_(new basic::KtListCtrl(this))
{
    setWindowTitle(QStringLiteral("SynMessage"));
    resize(520, 340);
    list_->controlId = kListId;
    list_->setGeometry(10, 40, 498, 290);
    list_->InsertColumn(0, QStringLiteral("Type"));
    list_->InsertColumn(1, QStringLiteral("Message"));
    auto* clear = new QPushButton(QStringLiteral("Clear Message"), this);
    clear->setObjectName(QStringLiteral("button1037"));
    clear->setGeometry(10, 8, 110, 24);
    QObject::connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
    fitColumns();
}

void SynMsg::AddCommand(std::int64_t count, int direction, const std::uint8_t* bytes)
{
    if (bytes == nullptr || count <= 0)
        return;
    const auto n = static_cast<size_t>(count);
    // The buffer only grows, so bytes of a longer earlier chunk may lie behind this one; the zero
    // set at n below keeps the scan from reaching them.
    if (buffer_.size() < n + 1)
        buffer_.assign(n + 1, 0);
    std::memcpy(buffer_.data(), bytes, n);
    buffer_[n] = 0;
    const char* text = reinterpret_cast<const char*>(buffer_.data());
    const size_t end = std::strlen(text); // the text ends at the first zero byte
    const QString type = direction == kSent ? QStringLiteral("Send") : QStringLiteral("Rece");
    // Comparing p + 1 with end also copes with an empty text, where end - 1 would wrap round. A
    // row runs on past later starts: "((a((b" gives "((a((b" and then, above it, "((b".
    for (size_t p = 0; p + 1 < end; ++p) {
        if (text[p] != '(' || text[p + 1] != '(')
            continue;
        const std::string_view command(text + p, std::min<size_t>(end - p, kMaxText));
        const QString shown = QString::fromStdU16String(platform::toWide(command));
        // Inserting at 0 makes the new row 0, which the calls below rely on.
        list_->InsertItem(0, type);
        list_->SetItemText(0, 1, shown);
        if (direction == kSent) {
            list_->SetCellTextColor(0, -1, kSentText);
            list_->SetCellFillColors(0, -1, kSentBandFrom, kSentBandTo, 0);
            list_->SetCellStyle(0, -1, basic::cellflag::LowBand);
        } else {
            list_->SetCellTextColor(0, -1, kReceivedText);
        }
        fitColumnTo(1, shown);
    }
}

void SynMsg::Clear()
{
    list_->DeleteAllItems();
    fitColumns();
}

// Measures the new text alone, so adding a row does not cost a pass over the whole list.
void SynMsg::fitColumnTo(int column, const QString& text)
{
    const int wanted = list_->fontMetrics().horizontalAdvance(text) + kColumnPadding;
    if (wanted > list_->header().GetItemWidth(column))
        list_->header().SetItemWidth(column, wanted);
}

void SynMsg::fitColumns()
{
    // Each column as wide as its header and its widest text.
    for (int column = 0; column < 2; ++column) {
        int widest = list_->fontMetrics().horizontalAdvance(column == 0 ? QStringLiteral("Type") : QStringLiteral("Message"));
        for (int row = 0; row < list_->GetItemCount(); ++row)
            widest = std::max(widest, list_->fontMetrics().horizontalAdvance(list_->GetItemText(row, column)));
        list_->header().SetItemWidth(column, widest + kColumnPadding);
    }
}

void SynMsg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QPoint topLeft = list_->geometry().topLeft();
    // At the starting size of 520 by 340 this gives 520 - 12 - 10 = 498 and 340 - 10 - 40 = 290,
    // as in the constructor; the lower bound of 1 keeps a very small window from giving a negative
    // size.
    list_->setGeometry(topLeft.x(), topLeft.y(), std::max(width() - kRightMargin - topLeft.x(), 1),
                       std::max(height() - kBottomMargin - topLeft.y(), 1));
    fitColumns();
}

} // namespace tessel
