#pragma once

#include <QString>
#include <QStringList>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace brimvale {

// What the desktop clipboard holds, classified the way clipboard sharing needs it: files win over
// an image, an image over text; text is the plain string.
struct PasteboardContent {
    enum class Kind { text, files, empty, image };

    Kind kind = Kind::empty;
    QString text;       // for `text`
    QStringList files;  // absolute local paths, for `files`

    friend bool operator==(const PasteboardContent&, const PasteboardContent&) = default;
};

// The desktop's clipboard. Lives on the main thread and is used only there.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual PasteboardContent readContent() const = 0;
    // Replace the clipboard with plain text, or with local files (as text/uri-list).
    virtual void writeText(const QString& text) = 0;
    virtual void writeFiles(const QStringList& paths) = 0;
    // Every format the clipboard holds with its bytes, to put back later with writeData(); the
    // bytes stay in memory only.
    virtual std::map<QString, QByteArray> snapshotData() const = 0;
    // Replaces the clipboard with these formats (an empty map empties it).
    virtual void writeData(const std::map<QString, QByteArray>& formats) = 0;
    // Runs `read` once, on the main thread, when the data last written with writeData() is first
    // read after this call (another program pasting it); never if it is replaced before that.
    virtual void notifyOnNextRead(std::function<void()> read) = 0;
    // Grows by at least one whenever the clipboard's content changes, whoever changed it.
    virtual std::int64_t changeCount() const = 0;
    // The content was marked by a password manager as secret; it must never leave this device.
    virtual bool holdsSecret() const = 0;
    virtual QString mechanism() const = 0;  // "qt-clipboard", "fake": for logs
};

// The system clipboard (X11 CLIPBOARD selection) through Qt. Needs a QGuiApplication.
std::unique_ptr<Pasteboard> makeSystemPasteboard();

}  // namespace brimvale
