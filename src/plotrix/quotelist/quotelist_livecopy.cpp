/*
 * Turns pages and row updates into tab-separated text on a worker thread and queues each finished
 * text back to the thread that owns receiver_. Rebuild and RowChanged fill the pending page and
 * rows under mutex_ and wake run, which takes both in one step and formats them with the lock
 * released. lines_ and first_ therefore need no lock, as they are touched elsewhere only while no
 * worker runs. A stopped worker is joined before a new one starts and before the object goes.
 */
#include "plotrix/quotelist/quotelist_livecopy.h"

#include "plotrix/common/quotetext.h"

#include "basic/numberformat.h"

#include <QDate>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QTime>

#include <cmath>

namespace plotrix {

LiveCopy::LiveCopy(std::function<void(const std::u16string&)> deliver)
    : deliver_(std::move(deliver)), receiver_(std::make_unique<QObject>())
{
}

LiveCopy::~LiveCopy()
{
    // The worker must end before the members it uses are destroyed. Texts still queued on
    // receiver_ are dropped with it, so the empty text is delivered directly.
    stopWorker();
    // A list that goes while its copy is on leaves an empty clipboard text behind.
    if (on_)
        deliver_(u"");
}

void LiveCopy::SetOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    if (on) {
        // A worker switched off earlier may still be running out; joining it here keeps two from
        // sharing lines_.
        stopWorker();
        std::lock_guard lock(mutex_);
        stop_ = false;
        lines_.clear();
        worker_ = std::thread([this] { run(); });
        return;
    }
    {
        // Switching off drops the waiting work and does not join, so the caller is not held up.
        std::lock_guard lock(mutex_);
        stop_ = true;
        pendingPage_.reset();
        pendingRows_.clear();
    }
    wake_.notify_one();
}

void LiveCopy::Rebuild(Page page)
{
    // on_ is read without the lock, so this belongs on the thread that calls SetOn.
    if (!on_)
        return;
    {
        std::lock_guard lock(mutex_);
        // A new page supersedes every row update queued before it.
        pendingPage_ = std::make_unique<Page>(std::move(page));
        pendingRows_.clear();
    }
    wake_.notify_one();
}

void LiveCopy::RowChanged(Row row)
{
    if (!on_)
        return;
    {
        std::lock_guard lock(mutex_);
        pendingRows_.push_back(std::move(row));
    }
    wake_.notify_one();
}

void LiveCopy::WaitIdle()
{
    std::unique_lock lock(mutex_);
    if (stop_) {
        // A worker told to stop is waited for until it has ended.
        lock.unlock();
        // Joining needs the mutex released, since run takes it again before it ends.
        if (worker_.joinable())
            worker_.join();
        return;
    }
    idle_.wait(lock, [this] { return !worker_.joinable() || (!busy_ && !pendingPage_ && pendingRows_.empty()); });
}

void LiveCopy::stopWorker()
{
    {
        // Setting stop_ under the mutex keeps the worker from missing the wake between its test
        // and its sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
}

std::u16string LiveCopy::CellText(const _QUOTEDATAN_S& cell)
{
    switch (cell.kind) {
    case kPriceCell: {
        if (std::isnan(cell.value.price))
            return u"--";
        // One formatter for each thread, as this static method can run on the worker and elsewhere
        // at once.
        thread_local KtNumberFormat nf;
        char16_t buf[kKtNumberTextMax];
        const char16_t* t = FormatPrice(nf, buf, kKtNumberTextMax, &cell);
        return t ? std::u16string(t) : std::u16string();
    }
    case kIntegerCell:
        if (cell.value.integer == kNoInteger)
            return u"--";
        return QString::number(cell.value.integer).toStdU16String();
    case kTimeCell: {
        const SystemTime& t = cell.value.time;
        if (t.wYear == kNoTimeYear)
            return u"--";
        // Year 0 marks a time of day; any other year gives a date.
        if (t.wYear == 0)
            return QTime(t.wHour, t.wMinute, t.wSecond).toString(QStringLiteral("HH:mm:ss")).toStdU16String();
        return QLocale().toString(QDate(t.wYear, t.wMonth, t.wDay), QLocale::ShortFormat).toStdU16String();
    }
    default:
        return std::u16string(fieldText(cell.value.text));
    }
}

std::u16string LiveCopy::line(const std::vector<std::u16string>& texts)
{
    std::u16string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += u'\t';
        out += texts[i];
    }
    // The cut comes before the line end is added, so a cut line still ends properly.
    if (out.size() > kLineMax)
        out.resize(kLineMax);
    return out + u"\r\n";
}

void LiveCopy::run()
{
    const auto rowLine = [](const Row& r) {
        std::vector<std::u16string> texts;
        texts.reserve(r.cells.size());
        for (const _QUOTEDATAN_S& c : r.cells)
            texts.push_back(CellText(c));
        return line(texts);
    };
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || pendingPage_ || !pendingRows_.empty(); });
        if (stop_)
            break;
        // Page, rows and busy_ change under one lock, so WaitIdle cannot see empty queues while
        // work is in hand.
        std::unique_ptr<Page> page = std::move(pendingPage_);
        std::deque<Row> rows;
        rows.swap(pendingRows_);
        busy_ = true;
        lock.unlock();

        // The page goes first: Rebuild cleared the older rows, so those taken with it are newer.
        if (page) {
            lines_.assign(1, line(page->titles));
            first_ = page->first;
            for (const Row& r : page->rows)
                lines_.push_back(rowLine(r));
        }
        // Rows that are not among the copied ones are dropped.
        for (const Row& r : rows) {
            const std::size_t at = std::size_t(r.row - first_) + 1;
            if (!lines_.empty() && r.row >= first_ && at < lines_.size())
                lines_[at] = rowLine(r);
        }
        std::u16string text;
        for (const std::u16string& l : lines_)
            text += l;
        QMetaObject::invokeMethod(
            receiver_.get(), [this, text = std::move(text)] { delivered_ = text, deliver_(delivered_); }, Qt::QueuedConnection);

        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    // The copy ends with an empty clipboard text.
    QMetaObject::invokeMethod(receiver_.get(), [this] { delivered_.clear(), deliver_(delivered_); }, Qt::QueuedConnection);
    lock.lock();
    idle_.notify_all();
}

} // namespace plotrix
