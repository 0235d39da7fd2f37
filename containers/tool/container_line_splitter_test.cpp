#include "containers/tool/container_line_splitter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <random>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// What the reader promises: the stream cut at line feeds, each line without a carriage return
// before its line feed and decoded from UTF-8 on its own, a last unterminated piece as a line.
QStringList linesOneByOne(const QByteArray& stream) {
    QList<QByteArray> pieces = stream.split('\n');
    if (pieces.last().isEmpty()) {
        pieces.removeLast();
    }
    QStringList lines;
    for (QByteArray piece : pieces) {
        if (piece.endsWith('\r')) {
            piece.chop(1);
        }
        lines << QString::fromUtf8(piece);
    }
    return lines;
}

QStringList split(const QList<QByteArray>& reads) {
    ContainerLineSplitter splitter;
    ContainerLines all;
    for (const QByteArray& read : reads) {
        const ContainerLines lines = splitter.feed(read);
        EXPECT_EQ(lines.count, lines.lines().size());
        all.append(lines);
    }
    all.append(splitter.finish());
    return all.lines();
}

const QList<QByteArray> kStreams = {
    QByteArray("one\ntwo\n"),
    QByteArray("\n\n\nlast"),
    QByteArray("crlf\r\nlone\rcr\r\r\nend\r"),
    // "é" and "€" in two and three bytes, a line feed right after a cut-short sequence.
    QByteArray("caf\xc3\xa9\n\xe2\x82\xac\n\xe2\x82\n\xc3\n"),
    QByteArray("bad \xff\xfe bytes\n\xed\xa0\x80 surrogate\n\xf4\x90\x80\x80 beyond\n"),
    // A byte order mark at the start of a line is dropped, elsewhere kept.
    QByteArray("\xef\xbb\xbf" "first\n\xef\xbb\xbf\xef\xbb\xbf" "second\nin \xef\xbb\xbf the middle\n\xef\xbb\xbf"),
    QByteArray("\x1b[32mgreen\x1b[0m\r\n\x1b]0;title\x07text\n"),
};

TEST(ContainerLineSplitterTest, EveryCutOfTheStreamGivesTheLinesOfTheWholeStream) {
    for (const QByteArray& stream : kStreams) {
        const QStringList expected = linesOneByOne(stream);
        EXPECT_EQ(split({stream}), expected) << stream.toHex(' ').constData();
        for (qsizetype a = 0; a <= stream.size(); ++a) {
            for (qsizetype b = a; b <= stream.size(); ++b) {
                EXPECT_EQ(split({stream.first(a), stream.sliced(a, b - a), stream.sliced(b)}), expected)
                    << stream.toHex(' ').constData() << " cut at " << a << " and " << b;
            }
        }
    }
}

TEST(ContainerLineSplitterTest, RandomBytesInRandomReadsGiveTheLinesOfTheWholeStream) {
    const QByteArray alphabet("a\n\n\r\x80\xbf\xc3\xc0\xe2\xed\xa0\x82\xf0\xf4\x90\xff\xef\xbb\xbf\x1b");
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        QByteArray stream;
        const int size = int(random() % 64);
        for (int i = 0; i < size; ++i) {
            stream.append(alphabet[qsizetype(random() % alphabet.size())]);
        }
        QList<QByteArray> reads;
        for (qsizetype at = 0; at < stream.size();) {
            const qsizetype length = std::min<qsizetype>(1 + random() % 9, stream.size() - at);
            reads << stream.sliced(at, length);
            at += length;
        }
        ASSERT_EQ(split(reads), linesOneByOne(stream)) << stream.toHex(' ').constData();
    }
}

TEST(ContainerLineSplitterTest, ManyLinesInOneReadAreCountedExactly) {
    // Runs of blank lines and lines of every length from 0 to 30 bytes, far more than 255 words.
    QByteArray stream(5000, '\n');
    for (int i = 0; i < 3000; ++i) {
        stream += QByteArray(i % 31, 'x') + '\n';
    }
    ContainerLineSplitter splitter;
    const ContainerLines lines = splitter.feed(stream);
    EXPECT_EQ(lines.count, 8000);
    EXPECT_EQ(lines.lines(), linesOneByOne(stream));
}

TEST(ContainerLineSplitterTest, AnEmptyLineIsALineAndNothingIsNone) {
    ContainerLineSplitter splitter;
    const ContainerLines blank = splitter.feed("\n");
    EXPECT_EQ(blank.count, 1);
    EXPECT_TRUE(blank.text.isEmpty());
    EXPECT_TRUE(splitter.feed("").isEmpty());
    EXPECT_TRUE(splitter.finish().isEmpty());
}

TEST(ContainerLineSplitterTest, ALineLongerThanTheLimitIsHandedOnInPieces) {
    ContainerLineSplitter splitter;
    const QByteArray half(ContainerLineSplitter::kMaxPendingBytes / 2 + 1, 'x');
    EXPECT_TRUE(splitter.feed(QByteArray("short\n") + half).lines() == QStringList{"short"});
    // The piece is cut where the limit passed, its carriage return dropped as at a line end.
    const ContainerLines cut = splitter.feed(half + "\r");
    ASSERT_EQ(cut.count, 1);
    EXPECT_EQ(cut.text.size(), 2 * half.size());
    const ContainerLines rest = splitter.feed("tail\n");
    EXPECT_EQ(rest.lines(), QStringList{"tail"});
    EXPECT_TRUE(splitter.finish().isEmpty());
}

}  // namespace
}  // namespace brimvale
