/*
 * Asks the platform for the interface language on each call and copies the matching
 * null-terminated UTF-16 text into a new QString.
 */
#include "ordaxis/foreign/foreign_texts.h"

#include "platform/language.h"

namespace ordaxis::foreign {

QString ByLanguage(const char16_t* english, const char16_t* simplified, const char16_t* traditional)
{
    switch (platform::userUiLanguage()) {
    case platform::kLangEnglish: return QString::fromUtf16(english);
    case platform::kLangSimplifiedChinese: return QString::fromUtf16(simplified);
    default: return QString::fromUtf16(traditional);
    }
}

} // namespace ordaxis::foreign
