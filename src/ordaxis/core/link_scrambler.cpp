/*
 * Builds the key in layers, the built-in key under the stored setting under the caller's key, and
 * scrambles the text in place with it; a null key or a null text skips its step.
 */
#include "ordaxis/core/link_scrambler.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"

namespace ordaxis {

std::string LinkScrambleBaseKey()
{
    KtRegistry link(u"Order\\Link");
    char16_t stored[64] = {};
    if (link.ReadString(u"LinkScrambleKey", stored, 64) && stored[0])
        return OverlaidLinkKey(kDefaultLinkKey, platform::toNarrow(stored));
    return kDefaultLinkKey;
}

int ScrambleLinkValue(const char* key, char* text)
{
    const std::string k = key ? OverlaidLinkKey(LinkScrambleBaseKey(), key) : LinkScrambleBaseKey();
    if (text)
        ScrambleLinkText(k, text);
    return 0;
}

} // namespace ordaxis
