#pragma once

#include "platform/pasteboard/pasteboard.h"

#include <QMetaObject>
#include <QPointer>

namespace brimvale {

class WatchedMimeData;

// The CLIPBOARD selection through QClipboard. The change count follows QClipboard::dataChanged,
// which Qt raises for our own writes and for every other client's.
class QtClipboardPasteboard : public Pasteboard {
public:
    QtClipboardPasteboard();
    ~QtClipboardPasteboard() override;

    PasteboardContent readContent() const override;
    void writeText(const QString& text) override;
    void writeFiles(const QStringList& paths) override;
    std::int64_t changeCount() const override { return changeCount_; }
    std::map<QString, QByteArray> snapshotData() const override;
    void writeData(const std::map<QString, QByteArray>& formats) override;
    void notifyOnNextRead(std::function<void()> read) override;
    bool holdsSecret() const override;
    QString mechanism() const override { return QStringLiteral("qt-clipboard"); }

private:
    std::int64_t changeCount_ = 0;
    QMetaObject::Connection changed_;
    // What writeData() put on the clipboard, while the clipboard still holds it.
    QPointer<WatchedMimeData> written_;
};

}  // namespace brimvale
