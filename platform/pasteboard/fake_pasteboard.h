#pragma once

#include "platform/pasteboard/pasteboard.h"

#include <utility>

namespace brimvale {

// An in-memory clipboard for tests: behaves like the system one, and a test can put content on
// it as another program would.
class FakePasteboard : public Pasteboard {
public:
    PasteboardContent readContent() const override { return content_; }
    void writeText(const QString& text) override { put({PasteboardContent::Kind::text, text, {}}); }
    void writeFiles(const QStringList& paths) override { put({PasteboardContent::Kind::files, {}, paths}); }
    std::map<QString, QByteArray> snapshotData() const override { return data_; }
    void writeData(const std::map<QString, QByteArray>& formats) override {
        const auto text = formats.find(QStringLiteral("text/plain"));
        put(text != formats.end() ? PasteboardContent{PasteboardContent::Kind::text, QString::fromUtf8(text->second), {}}
                                  : PasteboardContent{formats.empty() ? PasteboardContent::Kind::empty
                                                                      : PasteboardContent::Kind::image,
                                                      {}, {}});
        data_ = formats;
        onRead_ = nullptr;
    }
    void notifyOnNextRead(std::function<void()> read) override { onRead_ = std::move(read); }
    std::int64_t changeCount() const override { return changeCount_; }
    bool holdsSecret() const override { return secret_; }
    QString mechanism() const override { return QStringLiteral("fake"); }

    // What another program pasting would do.
    void readByAnotherProgram() {
        if (auto read = std::exchange(onRead_, nullptr)) {
            read();
        }
    }

    // What another program copying would do.
    void put(PasteboardContent content, bool secret = false) {
        onRead_ = nullptr;
        data_.clear();
        if (content.kind == PasteboardContent::Kind::text) {
            data_[QStringLiteral("text/plain")] = content.text.toUtf8();
        }
        content_ = std::move(content);
        secret_ = secret;
        ++changeCount_;
    }

private:
    PasteboardContent content_;
    std::map<QString, QByteArray> data_;
    bool secret_ = false;
    std::int64_t changeCount_ = 0;
    std::function<void()> onRead_;
};

}  // namespace brimvale
