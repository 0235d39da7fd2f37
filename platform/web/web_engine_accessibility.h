#pragma once

#include <QtGlobal>

namespace brimvale {

// The web engine keeps its pages' accessibility trees from Qt's bridge on Linux unless asked
// for them before it starts: without this a screen reader hears a web document as one empty
// "document web" in a filler. The trees are built only while assistive tools listen, so a
// desktop without a screen reader pays nothing. Called before the first web view is made, in
// every program of ours that shows web pages; header-only, as the sandbox switch beside it.
inline void letWebPagesReachScreenReaders() {
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")) {
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    }
}

}  // namespace brimvale
