#include "sharing/assistant/screenshot_paste_host.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/sha256.h"
#include "sharing/assistant/screenshot_paste_client.h"
#include "testing/support/captured_log.h"
#include "testing/support/wait_until.h"

#include <QBuffer>
#include <QImage>
#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QString transferID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray pngSized(QSize size) {
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

ScreenshotWire record(const QString& op, const QString& id) {
    ScreenshotWire wire;
    wire.op = op;
    wire.id = id;
    return wire;
}

QString sentenceOf(ScreenshotAssembly& assembly, const ScreenshotWire& wire, double now) {
    try {
        assembly.accept(wire, now);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

TEST(ScreenshotAssembly, HostileRecordsGetTheirSentenceAndLoseTheTransfer) {
    const QString interrupted = QStringLiteral("Screenshot transfer interrupted. Tap the screenshot again.");
    const QString verification = QStringLiteral("Screenshot verification failed. Try again.");
    struct Case {
        std::function<void(ScreenshotWire&)> change;
        QString op;
        QString expected;
    };
    const QByteArray fullChunk(24'576, 'x');
    const Case cases[] = {
        {[](ScreenshotWire& w) { w.size = 20'971'521; }, QStringLiteral("begin"),
         QStringLiteral("Screenshots cannot exceed 20 MB.")},
        {[](ScreenshotWire& w) { w.size = 0; }, QStringLiteral("begin"),
         QStringLiteral("Screenshots cannot exceed 20 MB.")},
        {[](ScreenshotWire& w) { w.id = QStringLiteral("not-a-uuid"); }, QStringLiteral("begin"),
         QStringLiteral("Invalid screenshot transfer.")},
        {[&](ScreenshotWire& w) {
             w.offset = 0;
             w.data = QString::fromLatin1(QByteArray(24'577, 'x').toBase64());
         },
         QStringLiteral("chunk"), interrupted},
        {[](ScreenshotWire& w) {
             w.offset = 0;
             w.data = QString();
         },
         QStringLiteral("chunk"), interrupted},
        {[](ScreenshotWire& w) {
             w.offset = 1;
             w.data = QStringLiteral("AAAA");
         },
         QStringLiteral("chunk"), interrupted},
        {[](ScreenshotWire& w) {
             w.offset = 0;
             w.data = QStringLiteral("AA AA");
         },
         QStringLiteral("chunk"), interrupted},
        {[](ScreenshotWire& w) { w.hash = Sha256::hexDigest(QByteArray()).toUpper(); },
         QStringLiteral("commit"), verification},
        {[](ScreenshotWire&) {}, QStringLiteral("result"),
         QStringLiteral("Unsupported screenshot operation.")},
    };
    for (const Case& c : cases) {
        ScreenshotAssembly assembly;
        const QString id = transferID();
        ScreenshotWire begin = record(QStringLiteral("begin"), id);
        begin.size = 30'000;
        ScreenshotWire wire = c.op == QLatin1String("begin") ? begin : record(c.op, id);
        if (c.op != QLatin1String("begin")) {
            ASSERT_EQ(sentenceOf(assembly, begin, 0), QString());
        }
        c.change(wire);
        EXPECT_EQ(sentenceOf(assembly, wire, 1), c.expected) << c.op.toStdString();
        EXPECT_TRUE(assembly.isIdle());
    }
    // The limits themselves are accepted.
    ScreenshotAssembly assembly;
    const QString id = transferID().toLower();
    ScreenshotWire begin = record(QStringLiteral("begin"), id);
    begin.size = 20'971'520;
    EXPECT_EQ(sentenceOf(assembly, begin, 0), QString());
    ScreenshotWire chunk = record(QStringLiteral("chunk"), id);
    chunk.offset = 0;
    chunk.data = QString::fromLatin1(fullChunk.toBase64());
    EXPECT_EQ(sentenceOf(assembly, chunk, 44.9), QString());
    chunk.offset = fullChunk.size();
    EXPECT_EQ(sentenceOf(assembly, chunk, 45.0), interrupted) << "45 s after the begin";
}

TEST(ScreenshotPasteHost, OnlyOnePngOfSensibleSizeIsPasted) {
    struct Case {
        QByteArray file;
        bool accepted;
        const char* why;
    };
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage(10, 10, QImage::Format_RGB32).save(&buffer, "jpeg");
    }
    const Case cases[] = {
        {pngSized(QSize(4000, 8000)), true, "32,000,000 pixels"},
        {pngSized(QSize(12001, 10)), false, "12,001 pixels wide"},
        {pngSized(QSize(6000, 6000)), false, "over 32 Mpx"},
        {jpeg, false, "not a PNG"},
    };
    for (const Case& c : cases) {
        bool accepted = true;
        try {
            ScreenshotPasteHost::validateScreenshot(c.file);
        } catch (const TolmError& error) {
            accepted = false;
            EXPECT_EQ(
                error.message(),
                QStringLiteral("Could not read this screenshot. Take another screenshot and try again."));
        }
        EXPECT_EQ(accepted, c.accepted) << c.why;
    }
}

// A controller's client and a host's paste host joined directly.
class ScreenshotPair : public ::testing::Test {
protected:
    QCoro::Task<> recordPaste(QByteArray file) {
        pasted_.push_back(file);
        co_return;
    }
    void paste(const QByteArray& file) {
        done_.reset();
        client_.paste(
            file,
            [this](const TolmMessage& message) {
                host_.handle(
                    *message.screenshot, [this](QByteArray f) { return recordPaste(std::move(f)); },
                    [this](const ScreenshotWire& reply) { client_.handleResult(reply); });
            },
            [this](std::exception_ptr error) { done_ = error; });
        ASSERT_TRUE(testing::waitUntil([&] { return done_.has_value(); }));
    }
    QString failure() {
        if (!done_ || !*done_) {
            return {};
        }
        try {
            std::rethrow_exception(*done_);
        } catch (const Error& error) {
            return error.message();
        }
        return {};
    }

    ScreenshotPasteHost host_{[] { return 0.0; }};
    ScreenshotPasteClient client_;
    std::vector<QByteArray> pasted_;
    std::optional<std::exception_ptr> done_;
};

TEST_F(ScreenshotPair, APngTravelsInChunksAndIsPastedOnce) {
    const QByteArray file = pngSized(QSize(300, 200));
    paste(file);
    EXPECT_EQ(failure(), QString());
    ASSERT_EQ(pasted_.size(), 1U);
    EXPECT_EQ(pasted_[0], file);
}

// With every category on at debug level, no part of a screenshot's bytes, raw or as the Base64
// the chunks carry, is written to the log.
TEST_F(ScreenshotPair, AScreenshotNeverReachesTheLogs) {
    const QByteArray file = pngSized(QSize(300, 200));
    const testing::CapturedLog log;
    paste(file);
    ASSERT_EQ(pasted_.size(), 1U);
    EXPECT_TRUE(log.catchesDebugLines());
    const QString base64 = QString::fromLatin1(file.toBase64());
    for (qsizetype at = 0; at + 24 <= base64.size(); at += base64.size() / 8) {
        EXPECT_EQ(log.linesWith(base64.mid(at, 24)), QStringList()) << at;
    }
    EXPECT_EQ(log.linesWith(QString::fromLatin1(file.toHex().mid(64, 32))), QStringList());
}

TEST_F(ScreenshotPair, TheThousandAndFirstFileOfASessionIsRefused) {
    const QByteArray file = pngSized(QSize(2, 2));
    for (int i = 0; i < ScreenshotPasteHost::kMaxCompleted; ++i) {
        paste(file);
        ASSERT_EQ(failure(), QString()) << i;
    }
    paste(file);
    EXPECT_EQ(failure(), QStringLiteral("Reconnect to continue transferring screenshots."));
    EXPECT_EQ(pasted_.size(), 1000U);
    host_.reset();
    paste(file);
    EXPECT_EQ(failure(), QString());
}

}  // namespace
}  // namespace brimvale
