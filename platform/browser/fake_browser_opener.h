#pragma once

#include "platform/browser/browser_opener.h"

#include <utility>
#include <vector>

namespace brimvale {

// Records what it is asked to open; a test says whether the start fails and ends a browser
// with an error later.
class FakeBrowserOpener final : public BrowserOpener {
public:
    bool open(const QUrl& url, Failed failed) override {
        opened.push_back(url);
        pendingFailure = std::move(failed);
        return startable;
    }
    // The browser last started gives up.
    void browserFails() {
        if (Failed failed = std::exchange(pendingFailure, nullptr)) {
            failed();
        }
    }

    bool startable = true;
    std::vector<QUrl> opened;
    Failed pendingFailure;
};

}  // namespace brimvale
