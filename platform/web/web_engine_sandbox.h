#pragma once

#include <QtGlobal>

#include <unistd.h>

namespace brimvale {

// Chromium, under the web engine, refuses to start its sandbox as root (as in a container or on
// a build machine), so every program of ours that may show a web page turns the sandbox off for
// root before its application object exists; an ordinary user keeps it. Header-only, so that
// programs which never link the web area can call it too.
inline void turnOffWebEngineSandboxForRoot() {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

}  // namespace brimvale
