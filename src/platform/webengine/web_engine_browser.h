#pragma once
// The browser control over Qt WebEngine (a Chromium page engine in its own helper process).
// A separate library, so that only the programs that show real pages link the engine: the
// main program installs it at start; window tests use a recording browser instead.

#include "platform/web_browser.h"

namespace platform {

// Must run before the QApplication is made: the engine shares GL contexts with the widgets.
void prepareWebEngine();
// Makes createWebBrowser() build WebEngine browsers. As root the engine runs only without its
// sandbox; that is never chosen silently: unless QTWEBENGINE_DISABLE_SANDBOX is set, no engine
// is installed (web pages stay empty), the reason is logged and false returned.
bool useWebEngine();

std::unique_ptr<WebBrowser> createWebEngineBrowser(QWidget* parent);

} // namespace platform
