#include "platform/pasteboard/qt_clipboard_pasteboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace brimvale {
namespace {

// Password managers on this desktop mark what they copy with this type; "secret" means keep it.
const QString kPasswordHint = QStringLiteral("x-kde-passwordManagerHint");
const QString kCopiedFilesType = QStringLiteral("x-special/gnome-copied-files");

bool isImageType(const QString& format) {
    return format == QLatin1String("image/png") || format == QLatin1String("image/tiff") ||
           format == QLatin1String("image/jpeg");
}

}  // namespace

// Clipboard data that tells when it is read: Qt asks it for its bytes when another program
// pastes (and when this one reads its own clipboard).
class WatchedMimeData : public QMimeData {
public:
    void notifyOnNextRead(std::function<void()> read) { onRead_ = std::move(read); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (auto read = std::exchange(onRead_, nullptr)) {
            // Not inside Qt's answer to the reader: the caller may replace the clipboard.
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(read), Qt::QueuedConnection);
        }
        return QMimeData::retrieveData(format, type);
    }

private:
    mutable std::function<void()> onRead_;
};

QtClipboardPasteboard::QtClipboardPasteboard() {
    changed_ = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                QGuiApplication::clipboard(), [this] { ++changeCount_; });
}

QtClipboardPasteboard::~QtClipboardPasteboard() {
    QObject::disconnect(changed_);
}

PasteboardContent QtClipboardPasteboard::readContent() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr) {
        return {};
    }
    if (data->hasUrls()) {
        QStringList files;
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile()) {
                files.clear();
                break;  // file URLs only
            }
            files.push_back(url.toLocalFile());
        }
        if (!files.isEmpty()) {
            return {PasteboardContent::Kind::files, {}, files};
        }
    }
    for (const QString& format : data->formats()) {
        if (isImageType(format)) {
            return {PasteboardContent::Kind::image, {}, {}};
        }
    }
    if (data->hasText()) {
        return {PasteboardContent::Kind::text, data->text(), {}};
    }
    return {};
}

void QtClipboardPasteboard::writeText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtClipboardPasteboard::writeFiles(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.push_back(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    // File managers paste copied files from their own type: the operation, then one URL a line.
    QByteArray copied("copy");
    for (const QUrl& url : urls) {
        copied += '\n' + url.toEncoded();
    }
    data->setData(kCopiedFilesType, copied);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);  // takes ownership
}

std::map<QString, QByteArray> QtClipboardPasteboard::snapshotData() const {
    std::map<QString, QByteArray> formats;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr) {
        return formats;
    }
    for (const QString& format : data->formats()) {
        formats[format] = data->data(format);
    }
    return formats;
}

void QtClipboardPasteboard::writeData(const std::map<QString, QByteArray>& formats) {
    auto* data = new WatchedMimeData;
    for (const auto& [format, bytes] : formats) {
        data->setData(format, bytes);
    }
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);  // takes ownership
    written_ = data;
}

void QtClipboardPasteboard::notifyOnNextRead(std::function<void()> read) {
    // The clipboard deletes its data when something else replaces it; then no read will come.
    if (written_ && QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) == written_) {
        written_->notifyOnNextRead(std::move(read));
    }
}

bool QtClipboardPasteboard::holdsSecret() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->data(kPasswordHint).trimmed() == "secret";
}

}  // namespace brimvale
