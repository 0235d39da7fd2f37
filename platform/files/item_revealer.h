#pragma once

#include <QString>
#include <QStringList>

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
    // Asks for all `paths` to be shown selected together, in one request where the file manager
    // allows it. By default only the first is shown.
    virtual void revealAll(const QStringList& paths, std::function<void(bool shown)> done) {
        if (paths.isEmpty()) {
            done(false);
            return;
        }
        reveal(paths.front(), std::move(done));
    }
};

// Records the requests and answers with `answer`; for tests.
class FakeItemRevealer : public ItemRevealer {
public:
    void reveal(const QString& path, std::function<void(bool shown)> done) override {
        requests.push_back(path);
        done(answer);
    }
    void revealAll(const QStringList& paths, std::function<void(bool shown)> done) override {
        batches.push_back(paths);
        done(answer);
    }

    std::vector<QString> requests;
    std::vector<QStringList> batches;
    bool answer = true;
};

}  // namespace brimvale
