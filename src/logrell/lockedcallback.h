#pragma once
// A host callback with its 32-bit user value, set from one thread and called from another. The
// callback is called outside the lock, so it may take its time or set a new callback.

#include <cstdint>
#include <mutex>

template <typename... Args>
class LockedCallback {
public:
    using Function = void (*)(Args..., uint32_t user);

    Function Set(Function callback, uint32_t user)
    {
        std::lock_guard lock(mutex);
        function = callback;
        userValue = user;
        return callback;
    }

    // Calls the callback, when one is set, with args and the user value.
    void operator()(Args... args) const
    {
        Function target;
        uint32_t user;
        {
            std::lock_guard lock(mutex);
            target = function;
            user = userValue;
        }
        if (target)
            target(args..., user);
    }

private:
    mutable std::mutex mutex;
    Function function = nullptr;
    uint32_t userValue = 0;
};
