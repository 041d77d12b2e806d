#pragma once
// LiveCopy: keeps the clipboard holding the quote list's column titles and its first five shown
// rows as tab-separated text, current with every repaint and every update of those rows.
//
// The list hands over copies: at a repaint the titles and the copied rows' cells, at an update
// the one row's cells (nothing for rows that are not copied). The worker thread turns them into
// text and rewrites only the changed row's line, so the list's own data is never read off its
// thread; the finished text goes back to the UI thread by a queued call, where the clipboard
// is set. Building text and handing it over never delay drawing.

#include "plotrix/common/records.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plotrix {

class LiveCopy {
public:
    // Rows copied from the first shown row on.
    static constexpr int kRows = 5;
    // A line holds at most this many characters; a longer one is cut.
    static constexpr std::size_t kLineMax = 1023;

    // One row as it is copied: the cells in the order their texts appear on the line.
    struct Row {
        int row = -1;
        std::vector<_QUOTEDATAN_S> cells;
    };
    struct Page {
        std::vector<std::u16string> titles;
        int first = 0;   // the first shown row
        std::vector<Row> rows;
    };

    // `deliver` receives each finished text on the UI thread (the thread that makes this object).
    explicit LiveCopy(std::function<void(const std::u16string&)> deliver);
    ~LiveCopy();
    LiveCopy(const LiveCopy&) = delete;
    LiveCopy& operator=(const LiveCopy&) = delete;

    // Switching on starts the worker; switching off lets it run out, and its last act is to
    // hand over an empty text.
    void SetOn(bool on);
    bool on() const { return on_; }
    // A repaint: the whole text is built again from this page.
    void Rebuild(Page page);
    // An update of a copied row.
    void RowChanged(Row row);

    // The text handed over last (UI thread).
    const std::u16string& text() const { return delivered_; }
    // The text of one cell as it goes to the clipboard.
    static std::u16string CellText(const _QUOTEDATAN_S& cell);
    // Waits until the worker has handled everything handed to it (tests and shutdown).
    void WaitIdle();

private:
    void run();
    void stopWorker();
    static std::u16string line(const std::vector<std::u16string>& texts);

    std::function<void(const std::u16string&)> deliver_;
    std::unique_ptr<QObject> receiver_;   // queued calls to the UI thread are made on it
    std::u16string delivered_;
    bool on_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread worker_;
    bool stop_ = false;
    bool busy_ = false;
    std::unique_ptr<Page> pendingPage_;
    std::deque<Row> pendingRows_;

    // The worker's own: the current lines (titles first) and the first row they show.
    std::vector<std::u16string> lines_;
    int first_ = 0;
};

} // namespace plotrix
