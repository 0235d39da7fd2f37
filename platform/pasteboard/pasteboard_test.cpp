#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/pasteboard/qt_clipboard_pasteboard.h"

#include "testing/support/wait_until.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

enum class Backend { fake, qt };

// Content put on the clipboard by someone other than the pasteboard under test: the fake's own
// hook, or a second program (xclip) on the display.
class OtherProgram {
public:
    explicit OtherProgram(Backend backend, Pasteboard& pasteboard)
        : backend_(backend), pasteboard_(pasteboard) {}
    ~OtherProgram() {
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
    }

    void copy(const QByteArray& bytes, const QString& type) {
        const std::int64_t before = pasteboard_.changeCount();
        if (backend_ == Backend::fake) {
            auto& fake = static_cast<FakePasteboard&>(pasteboard_);
            if (type == QLatin1String("text/uri-list")) {
                fake.put({PasteboardContent::Kind::files,
                          {},
                          {QUrl(QString::fromUtf8(bytes.trimmed())).toLocalFile()}});
            } else if (type.startsWith(QLatin1String("image/"))) {
                fake.put({PasteboardContent::Kind::image, {}, {}});
            } else {
                fake.put({PasteboardContent::Kind::text, QString::fromUtf8(bytes), {}});
            }
            return;
        }
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
        // -quiet keeps xclip in the foreground, serving the selection until it is taken.
        xclip_.start(QStringLiteral("xclip"),
                     {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type,
                      QStringLiteral("-i"), QStringLiteral("-quiet")});
        ASSERT_TRUE(xclip_.waitForStarted());
        xclip_.write(bytes);
        xclip_.closeWriteChannel();
        ASSERT_TRUE(testing::waitUntil([&] { return pasteboard_.changeCount() > before; }));
    }

    // What another program pasting would get, for the given type.
    QByteArray paste(const QString& type) {
        if (backend_ == Backend::fake) {
            static_cast<FakePasteboard&>(pasteboard_).readByAnotherProgram();
            const PasteboardContent content = pasteboard_.readContent();
            return content.kind == PasteboardContent::Kind::files
                       ? QUrl::fromLocalFile(content.files.value(0)).toEncoded()
                       : content.text.toUtf8();
        }
        QProcess reader;
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                               QStringLiteral("-t"), type, QStringLiteral("-o")});
        // Our own process serves the selection, so its event loop must run while xclip reads.
        EXPECT_TRUE(testing::waitUntil([&] { return reader.state() == QProcess::NotRunning; }));
        return reader.readAllStandardOutput();
    }

private:
    Backend backend_;
    Pasteboard& pasteboard_;
    QProcess xclip_;
};

class PasteboardContract : public ::testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<Pasteboard> make() const {
        if (GetParam() == Backend::fake) {
            return std::make_unique<FakePasteboard>();
        }
        return std::make_unique<QtClipboardPasteboard>();
    }
};

TEST_P(PasteboardContract, TextCopiedElsewhereIsReadAndCountedAsAChange) {
    const auto pasteboard = make();
    OtherProgram other(GetParam(), *pasteboard);
    other.copy("héllo from afar\n", QStringLiteral("UTF8_STRING"));
    EXPECT_EQ(pasteboard->readContent(),
              (PasteboardContent{PasteboardContent::Kind::text, QStringLiteral("héllo from afar\n"), {}}));
}

TEST_P(PasteboardContract, OurTextIsWhatOthersPaste) {
    const auto pasteboard = make();
    const std::int64_t before = pasteboard->changeCount();
    pasteboard->writeText(QStringLiteral("line one\nline twö"));
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    OtherProgram other(GetParam(), *pasteboard);
    EXPECT_EQ(other.paste(QStringLiteral("UTF8_STRING")), QByteArray("line one\nline twö"));
}

TEST_P(PasteboardContract, FilesWinOverTextAndTravelAsAUriList) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report one.pdf"));
    const auto pasteboard = make();
    OtherProgram other(GetParam(), *pasteboard);
    other.copy(QUrl::fromLocalFile(file).toEncoded() + "\r\n", QStringLiteral("text/uri-list"));
    const PasteboardContent content = pasteboard->readContent();
    EXPECT_EQ(content.kind, PasteboardContent::Kind::files);
    EXPECT_EQ(content.files, QStringList{file});

    const std::int64_t before = pasteboard->changeCount();
    pasteboard->writeFiles({file});
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    EXPECT_EQ(other.paste(QStringLiteral("text/uri-list")).trimmed(), QUrl::fromLocalFile(file).toEncoded());
}

TEST_P(PasteboardContract, AnImageCountsAsNoText) {
    const auto pasteboard = make();
    OtherProgram other(GetParam(), *pasteboard);
    other.copy(QByteArray::fromHex("89504e470d0a1a0a"), QStringLiteral("image/png"));
    EXPECT_EQ(pasteboard->readContent().kind, PasteboardContent::Kind::image);
}

TEST_P(PasteboardContract, ASnapshotPutBackIsWhatOthersPasteAgain) {
    const auto pasteboard = make();
    std::int64_t before = pasteboard->changeCount();
    pasteboard->writeText(QStringLiteral("kept across a paste"));
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    const auto earlier = pasteboard->snapshotData();
    ASSERT_FALSE(earlier.empty());
    before = pasteboard->changeCount();
    pasteboard->writeData({{QStringLiteral("image/png"), QByteArray::fromHex("89504e470d0a1a0a")}});
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    EXPECT_EQ(pasteboard->readContent().kind, PasteboardContent::Kind::image);
    before = pasteboard->changeCount();
    pasteboard->writeData(earlier);
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    OtherProgram other(GetParam(), *pasteboard);
    EXPECT_EQ(other.paste(QStringLiteral("UTF8_STRING")), QByteArray("kept across a paste"));
}

TEST_P(PasteboardContract, WrittenDataTellsOnceWhenAnotherProgramPastesItButNotAfterItWasReplaced) {
    const auto pasteboard = make();
    OtherProgram other(GetParam(), *pasteboard);
    std::int64_t before = pasteboard->changeCount();
    pasteboard->writeData({{QStringLiteral("text/plain"), QByteArray("pasted")}});
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    int reads = 0;
    pasteboard->notifyOnNextRead([&reads] { ++reads; });
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(other.paste(QStringLiteral("text/plain")), QByteArray("pasted"));
    ASSERT_TRUE(testing::waitUntil([&] { return reads > 0; }));
    other.paste(QStringLiteral("text/plain"));
    EXPECT_EQ(reads, 1);

    before = pasteboard->changeCount();
    pasteboard->writeData({{QStringLiteral("text/plain"), QByteArray("first")}});
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    bool toldAboutTheFirst = false;
    pasteboard->notifyOnNextRead([&toldAboutTheFirst] { toldAboutTheFirst = true; });
    before = pasteboard->changeCount();
    pasteboard->writeData({{QStringLiteral("text/plain"), QByteArray("second")}});
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard->changeCount() > before; }));
    EXPECT_EQ(other.paste(QStringLiteral("text/plain")), QByteArray("second"));
    QCoreApplication::processEvents();  // a notification is a queued call
    EXPECT_FALSE(toldAboutTheFirst);
}

INSTANTIATE_TEST_SUITE_P(Backends, PasteboardContract, ::testing::Values(Backend::fake, Backend::qt),
                         [](const auto& backend) { return backend.param == Backend::fake ? "fake" : "qt"; });

TEST(QtClipboardPasteboard, APasswordManagersMarkMakesTheContentSecret) {
    QtClipboardPasteboard pasteboard;
    auto* data = new QMimeData;
    data->setText(QStringLiteral("hunter2"));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    const std::int64_t before = pasteboard.changeCount();
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(testing::waitUntil([&] { return pasteboard.changeCount() > before; }));
    EXPECT_TRUE(pasteboard.holdsSecret());
    pasteboard.writeText(QStringLiteral("plain"));
    EXPECT_FALSE(pasteboard.holdsSecret());
}

}  // namespace
}  // namespace brimvale
