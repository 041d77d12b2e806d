/*
 * Converts UTF-16 text between simplified and traditional Chinese by passing it through UTF-8 to
 * OpenCC and back. Each public function keeps a static converter of its own, which opens its
 * configuration at the first text that is not empty and reuses the handle from then on, one call
 * at a time. If the configuration cannot be opened or a conversion fails, the caller gets the
 * input text back.
 */
#include "platform/chinese.h"

#include <opencc/opencc.h>

#include <QString>

#include <mutex>

namespace platform {

namespace {

// One converter per direction, opened on first use and kept for the life of the process.
class Converter {
public:
    explicit Converter(const char *config) : config_(config) {}
    ~Converter()
    {
        if (handle_ != invalid())
            opencc_close(handle_);
    }

    std::u16string convert(std::u16string_view text)
    {
        if (text.empty())
            return {};
        std::lock_guard guard(mutex_);
        if (!opened_) {
            // Set before the attempt, so a configuration that fails to open is tried, and warned
            // of, only once.
            opened_ = true;
            handle_ = opencc_open(config_);
            if (handle_ == invalid())
                qWarning("chinese: cannot open the OpenCC configuration %s: %s", config_,
                         opencc_error());
        }
        if (handle_ == invalid())
            return std::u16string(text);
        const QByteArray utf8 = QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
        char *out = opencc_convert_utf8(handle_, utf8.constData(), size_t(utf8.size()));
        if (!out)
            return std::u16string(text);
        std::u16string result = QString::fromUtf8(out).toStdU16String();
        opencc_convert_utf8_free(out);
        return result;
    }

private:
    // OpenCC reports a failed open as -1, not as null.
    static opencc_t invalid() { return reinterpret_cast<opencc_t>(-1); }

    const char *config_;
    std::mutex mutex_;
    bool opened_ = false;
    opencc_t handle_ = invalid();
};

} // namespace

std::u16string toSimplifiedChinese(std::u16string_view text)
{
    static Converter converter("tw2s.json");
    return converter.convert(text);
}

std::u16string toTraditionalChinese(std::u16string_view text)
{
    static Converter converter("s2tw.json");
    return converter.convert(text);
}

} // namespace platform
