#pragma once
// The application of a test program that shows real pages: the page engine's process-wide
// settings first (they must precede the application), then the one application, then the
// engine installed as the browser every window makes.

#include "platform/tests/gui_test_app.h"
#include "platform/webengine/web_engine_browser.h"

namespace platform::testing {

inline void startPageEngineApp()
{
    prepareWebEngine();
    ensureGuiApp();
    useWebEngine();
}

} // namespace platform::testing
