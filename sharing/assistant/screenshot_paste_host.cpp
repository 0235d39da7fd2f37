#include "sharing/assistant/screenshot_paste_host.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/wire/tolm_error.h"

#include "sharing/assistant/png_images.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPointer>

namespace brimvale {
namespace {

const QString kUnreadable = QStringLiteral("Could not read this screenshot. Take another screenshot and try again.");
const QByteArray kPngSignature = QByteArray::fromHex("89504E470D0A1A0A");

}  // namespace

ScreenshotPasteHost::ScreenshotPasteHost(std::function<double()> now, QObject* parent)
    : QObject(parent), now_(std::move(now)) {
    expiry_.setSingleShot(true);
    expiry_.setInterval(static_cast<int>(ScreenshotAssembly::kTransferSeconds * 1000));
    connect(&expiry_, &QTimer::timeout, this, [this] { assembly_ = ScreenshotAssembly(); });
}

void ScreenshotPasteHost::reset() {
    assembly_ = ScreenshotAssembly();
    completed_.clear();
    pasting_ = false;
    expiry_.stop();
    ++generation_;
}

void ScreenshotPasteHost::handle(const ScreenshotWire& wire, PasteAction paste, Reply reply) {
    if (completed_.contains(wire.id)) {
        return;
    }
    if (pasting_) {
        reply(ScreenshotWire::failed(wire.id, QStringLiteral("The previous screenshot is still being pasted.")));
        return;
    }
    if (wire.op == QLatin1String("begin")) {
        expiry_.start();
    }
    std::optional<QByteArray> file;
    try {
        file = assembly_.accept(wire, now_());
    } catch (const Error& error) {
        expiry_.stop();
        reply(ScreenshotWire::failed(wire.id, error.message()));
        return;
    }
    if (!file) {
        return;
    }
    expiry_.stop();
    if (completed_.size() >= kMaxCompleted) {
        reply(ScreenshotWire::failed(wire.id, QStringLiteral("Reconnect to continue transferring screenshots.")));
        return;
    }
    completed_.insert(wire.id);
    pasting_ = true;
    launch(runPaste(std::move(*file), wire.id, std::move(paste), std::move(reply), generation_), [](std::exception_ptr) {});
}

QCoro::Task<> ScreenshotPasteHost::runPaste(QByteArray png, QString id, PasteAction paste, Reply reply,
                                            std::uint64_t generation) {
    QPointer<ScreenshotPasteHost> self(this);
    std::optional<QString> failure;
    try {
        validateScreenshot(png);
        co_await paste(std::move(png));
    } catch (const CancellationError&) {
        if (self && self->generation_ == generation) {
            self->pasting_ = false;
        }
        co_return;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception&) {
        failure = kUnreadable;
    }
    if (!self || self->generation_ != generation) {
        co_return;
    }
    self->pasting_ = false;
    reply(failure ? ScreenshotWire::failed(id, *failure) : ScreenshotWire::succeeded(id));
}

void ScreenshotPasteHost::validateScreenshot(const QByteArray& file) {
    if (file.size() > ScreenshotAssembly::kMaxFileSize || !file.startsWith(kPngSignature)) {
        throw TolmError(kUnreadable);
    }
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    if (pngImageCount(file) != 1 || !reader.canRead()) {
        throw TolmError(kUnreadable);
    }
    // The size is read from the header; nothing is decoded until it passes.
    const QSize size = reader.size();
    if (size.width() < 1 || size.height() < 1 || size.width() > 12000 || size.height() > 12000 ||
        static_cast<std::int64_t>(size.width()) * size.height() > 32'000'000) {
        throw TolmError(kUnreadable);
    }
    reader.setAllocationLimit(0);
    if (reader.read().isNull()) {
        throw TolmError(kUnreadable);
    }
}

}  // namespace brimvale
