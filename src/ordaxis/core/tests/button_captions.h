#pragma once
// The order windows' tests read their captions with the shared caption check.
#include "basic/tests/caption_check.h"

namespace ordaxistest {

using captioncheck::cutCaptions;
using captioncheck::uncaptionedButtons;

// In an English interface, the captions the template has only in Chinese.
inline std::vector<std::string> chineseCaptionedButtons(const QWidget& window)
{
    return captioncheck::chineseCaptions(window);
}

} // namespace ordaxistest
