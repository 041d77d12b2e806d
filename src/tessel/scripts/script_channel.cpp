#include "tessel/scripts/script_channel.h"

#include <QMetaObject>

namespace tessel {

void ScriptChannel::post(std::function<void()> onWindow)
{
    // Under the lock: the receiver cannot go between the look and the post (forget() takes the
    // lock first, and a receiver that goes drops what was posted to it).
    std::lock_guard lock(mutex_);
    if (receiver_ != nullptr)
        QMetaObject::invokeMethod(receiver_, std::move(onWindow), Qt::QueuedConnection);
}

bool ScriptChannel::call(const std::function<void()>& onWindow)
{
    auto pending = std::make_shared<Pending>();
    std::unique_lock lock(mutex_);
    if (receiver_ == nullptr || cancelled_)
        return false;
    // `onWindow` refers to the waiting caller's own values: it runs only while the caller waits.
    QMetaObject::invokeMethod(
        receiver_,
        [self = shared_from_this(), pending, &onWindow] {
            {
                std::lock_guard taking(self->mutex_);
                if (pending->cancelled || self->cancelled_)
                    return;
                pending->taken = true;
            }
            onWindow();
            {
                std::lock_guard done(self->mutex_);
                pending->done = true;
            }
            self->answered_.notify_all();
        },
        Qt::QueuedConnection);
    answered_.wait(lock, [&] { return pending->done || (cancelled_ && !pending->taken); });
    if (!pending->done)
        pending->cancelled = true;
    return pending->done;
}

void ScriptChannel::cancelCalls()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    answered_.notify_all();
}

void ScriptChannel::forget()
{
    {
        std::lock_guard lock(mutex_);
        receiver_ = nullptr;
        cancelled_ = true;
    }
    answered_.notify_all();
}

} // namespace tessel
