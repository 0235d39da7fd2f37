#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace brimvale {

// Shows an item in the desktop's file manager with the item selected.
class ItemRevealer {
public:
    virtual ~ItemRevealer() = default;

    // Asks for `path` (absolute) to be shown selected. `done` runs once on the calling thread:
    // true when a file manager took the request, false when none offers it, so the caller can
    // open the enclosing folder instead.
    virtual void reveal(const QString& path, std::function<void(bool shown)> done) = 0;
};

// Records the requests and answers with `answer`; for tests.
class FakeItemRevealer : public ItemRevealer {
public:
    void reveal(const QString& path, std::function<void(bool shown)> done) override {
        requests.push_back(path);
        done(answer);
    }

    std::vector<QString> requests;
    bool answer = true;
};

}  // namespace brimvale
