#pragma once

#include "platform/pasteboard/pasteboard.h"

namespace brimvale {

// An in-memory clipboard for tests: behaves like the system one, and a test can put content on
// it as another program would.
class FakePasteboard : public Pasteboard {
public:
    PasteboardContent readContent() const override { return content_; }
    void writeText(const QString& text) override { put({PasteboardContent::Kind::text, text, {}}); }
    void writeFiles(const QStringList& paths) override { put({PasteboardContent::Kind::files, {}, paths}); }
    std::int64_t changeCount() const override { return changeCount_; }
    bool holdsSecret() const override { return secret_; }
    QString mechanism() const override { return QStringLiteral("fake"); }

    // What another program copying would do.
    void put(PasteboardContent content, bool secret = false) {
        content_ = std::move(content);
        secret_ = secret;
        ++changeCount_;
    }

private:
    PasteboardContent content_;
    bool secret_ = false;
    std::int64_t changeCount_ = 0;
};

}  // namespace brimvale
