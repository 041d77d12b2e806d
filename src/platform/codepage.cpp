#include "platform/codepage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

std::atomic<unsigned> g_ansi{0};

unsigned initialAnsi()
{
    if (const char *env = std::getenv("TESSEL_ANSI_CODEPAGE")) {
        char *end = nullptr;
        unsigned long cp = std::strtoul(env, &end, 10);
        if (end != env && *end == '\0' && !iconvName(static_cast<unsigned>(cp)).empty())
            return static_cast<unsigned>(cp);
    }
    return 950;
}

unsigned resolve(unsigned codePage)
{
    return codePage == CP_ACP ? ansiCodePage() : codePage;
}

// Set once the thread's converters are closed. A thread's objects that end after them (another
// thread-local made earlier, or on the main thread every static object, which ends after the
// thread-locals) still convert text in their destructors, with a converter of their own.
thread_local bool convertersClosed = false;

// Opening a converter loads and sets up the character set's tables, which costs far more than
// converting a name or a record: each thread keeps the converters it has opened, one per pair of
// encodings, and closes them when it ends.
class Converters {
public:
    ~Converters()
    {
        for (Entry &e : entries_)
            iconv_close(e.cd);
        convertersClosed = true;
    }

    // The converter from `from` to `to` in its initial state, or nullptr when iconv has no such pair.
    iconv_t get(const char *to, const char *from)
    {
        for (Entry &e : entries_) {
            if (e.to == to && e.from == from) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        entries_.push_back({to, from, cd});
        return cd;
    }

private:
    struct Entry {
        std::string to, from;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

// One iconv conversion of a whole buffer. Invalid input sequences are skipped one unit at a
// time and replaced by `replacement` (already in the target encoding).
std::string run(const char *to, const char *from, const char *in, size_t inLen,
                std::string_view replacement, size_t unit)
{
    struct OwnConverter {
        iconv_t cd = nullptr;
        ~OwnConverter()
        {
            if (cd != nullptr)
                iconv_close(cd);
        }
    } own;
    iconv_t cd = nullptr;
    if (!convertersClosed) {
        thread_local Converters converters;
        cd = converters.get(to, from);
    } else if (iconv_t opened = iconv_open(to, from); opened != reinterpret_cast<iconv_t>(-1)) {
        cd = own.cd = opened;
    }
    if (cd == nullptr)
        return {};
    std::string out;
    std::vector<char> buf(inLen * 4 + 16);
    char *src = const_cast<char *>(in);
    size_t left = inLen;
    while (true) {
        char *dst = buf.data();
        size_t room = buf.size();
        size_t r = iconv(cd, left ? &src : nullptr, left ? &left : nullptr, &dst, &room);
        out.append(buf.data(), dst - buf.data());
        if (r != static_cast<size_t>(-1)) {
            if (left == 0)
                break;
            continue;
        }
        if (errno == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a truncated sequence at the end: replace one unit and go on.
        out.append(replacement);
        size_t skip = left < unit ? left : unit;
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (left == 0) {
            break;
        }
    }
    // Flush any shift state.
    char *dst = buf.data();
    size_t room = buf.size();
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf.data(), dst - buf.data());
    return out;
}

} // namespace

unsigned ansiCodePage()
{
    unsigned cp = g_ansi.load(std::memory_order_relaxed);
    if (cp == 0) {
        cp = initialAnsi();
        g_ansi.store(cp, std::memory_order_relaxed);
    }
    return cp;
}

void setAnsiCodePage(unsigned codePage)
{
    if (codePage != CP_ACP && !iconvName(codePage).empty())
        g_ansi.store(codePage, std::memory_order_relaxed);
}

std::string iconvName(unsigned codePage)
{
    switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case 950: return "CP950";
    case 936: return "CP936";
    case 1252: return "CP1252";
    case 20127: return "ASCII";
    case 1200: return "UTF-16LE";
    default: return {};
    }
}

std::u16string toWide(std::string_view text, unsigned codePage)
{
    std::string name = iconvName(resolve(codePage));
    if (name.empty() || text.empty())
        return {};
    static const char16_t kReplacement = u'\uFFFD';
    std::string raw = run("UTF-16LE", name.c_str(), text.data(), text.size(),
                          std::string_view(reinterpret_cast<const char *>(&kReplacement), 2), 1);
    std::u16string out(raw.size() / 2, u'\0');
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

std::string toNarrow(std::u16string_view text, unsigned codePage)
{
    std::string name = iconvName(resolve(codePage));
    if (name.empty() || text.empty())
        return {};
    return run(name.c_str(), "UTF-16LE", reinterpret_cast<const char *>(text.data()),
               text.size() * 2, "?", 2);
}

std::string convert(std::string_view text, unsigned fromCodePage, unsigned toCodePage)
{
    return toNarrow(toWide(text, fromCodePage), toCodePage);
}

} // namespace platform
