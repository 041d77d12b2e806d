#pragma once
// The cloud-sync command monitor: a diagnostic window listing every cloud-sync command the data
// centre sends or receives, newest first, one row per command start ("((").
//
// The main frame makes it at creation only when the debug switch ShowSynCmd is set, and hands
// it the sent (4097) and received (4098) data chunks of the cloud-sync bus messages.

#include "basic/controls/kt_listctrl.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace tessel {

class SynMsg : public QWidget {
public:
    static constexpr int kListId = 1033;
    static constexpr int kClearId = 1037;
    static constexpr int kMaxText = 150;
    enum Direction { kSent = 0, kReceived = 1 };

    explicit SynMsg(QWidget* parent = nullptr);

    // One row per "((" in the bytes, each with the text from there, cut at 150 bytes.
    void AddCommand(std::int64_t count, int direction, const std::uint8_t* bytes);
    void Clear();

    basic::KtListCtrl& list() { return *list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void fitColumnTo(int column, const QString& text);

    basic::KtListCtrl* list_;
    std::vector<std::uint8_t> buffer_; // reused between calls
};

} // namespace tessel
