#include "sharing/assistant/screenshot_paste_client.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/sha256.h"
#include "sharing/assistant/screenshot_assembly.h"

#include <QUuid>

namespace brimvale {

void ScreenshotPasteClient::paste(const QByteArray& png, const std::function<void(const TolmMessage&)>& transmit,
                                  Completion done) {
    cancel();
    if (png.isEmpty() || png.size() > ScreenshotAssembly::kMaxFileSize) {
        done(std::make_exception_ptr(TolmError(QStringLiteral("Screenshots cannot exceed 20 MB."))));
        return;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    requestID_ = id;
    continuation_ = std::move(done);
    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this, id] {
        finish(id, std::make_exception_ptr(TolmError(QStringLiteral("Could not paste the screenshot. Check the ChatGPT input field."))));
    });
    timeout_->start(kTimeoutMilliseconds);

    const auto sendRecord = [&transmit](const ScreenshotWire& wire) {
        TolmMessage message(QStringLiteral("screenshot"));
        message.screenshot = wire;
        transmit(message);
    };
    ScreenshotWire begin;
    begin.op = QStringLiteral("begin");
    begin.id = id;
    begin.size = png.size();
    sendRecord(begin);
    for (qsizetype offset = 0; offset < png.size(); offset += kChunkBytes) {
        ScreenshotWire chunk;
        chunk.op = QStringLiteral("chunk");
        chunk.id = id;
        chunk.offset = offset;
        chunk.data = QString::fromLatin1(png.mid(offset, kChunkBytes).toBase64());
        sendRecord(chunk);
    }
    ScreenshotWire commit;
    commit.op = QStringLiteral("commit");
    commit.id = id;
    commit.hash = Sha256::hexDigest(png);
    sendRecord(commit);
}

void ScreenshotPasteClient::handleResult(const ScreenshotWire& wire) {
    if (wire.op != QLatin1String("result")) {
        return;
    }
    if (wire.status == QStringLiteral("ok")) {
        finish(wire.id, nullptr);
        return;
    }
    finish(wire.id, std::make_exception_ptr(TolmError(
                        wire.text.value_or(QStringLiteral("Could not paste the screenshot. Check the ChatGPT input field.")))));
}

void ScreenshotPasteClient::cancel() {
    if (requestID_) {
        finish(*requestID_, std::make_exception_ptr(CancellationError()));
    }
}

void ScreenshotPasteClient::finish(const QString& requestID, std::exception_ptr error) {
    if (!requestID_ || *requestID_ != requestID) {
        return;
    }
    Completion done = std::move(continuation_);
    requestID_.reset();
    continuation_ = nullptr;
    if (timeout_) {
        timeout_->stop();
        timeout_->deleteLater();
        timeout_ = nullptr;
    }
    if (done) {
        done(error);
    }
}

}  // namespace brimvale
