/*
 * Tries the Chinese sub-folder that fits the id and falls back to the plain path when there is
 * none or the copy is missing.
 */
#include "platform/language_file.h"

#include "platform/language.h"

#include <filesystem>

namespace platform {

std::string languageFile(const std::string& folder, const std::string& name, uint16_t lcid)
{
    const char* sub = lcid == kLangSimplifiedChinese ? "CH/" : isTraditionalChinese(lcid) ? "TW/" : nullptr;
    if (sub) {
        std::error_code error;
        const std::string copy = folder + sub + name;
        // With error passed in, a failed check returns false rather than throwing.
        if (std::filesystem::is_regular_file(copy, error))
            return copy;
    }
    return folder + name;
}

} // namespace platform
