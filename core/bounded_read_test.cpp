#include "core/bounded_read.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Up to the limit the whole content comes back; past it, one byte more than the limit, which is
// how a caller tells a content that is too large; what was read before counts from where the
// device stands.
TEST(BoundedRead, ReadsToTheEndOrOneByteOverTheLimit) {
    struct Case {
        qsizetype size;
        qint64 limit;
        qsizetype expected;
    };
    const QByteArray big = QByteArray(3 * (1 << 20) + 17, 'x');
    for (const Case c : {Case{0, 10, 0}, Case{10, 10, 10}, Case{11, 10, 11}, Case{500, 10, 11},
                         Case{big.size(), 4 << 20, big.size()}, Case{big.size(), 2 << 20, (2 << 20) + 1}}) {
        QByteArray content = big.left(c.size);
        QBuffer buffer(&content);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const QByteArray read = readAtMost(buffer, c.limit);
        EXPECT_EQ(read.size(), c.expected) << c.size << " bytes, limit " << c.limit;
        EXPECT_EQ(read, content.left(c.expected));
    }
    QByteArray text("header:body");
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_EQ(buffer.read(7), QByteArray("header:"));
    EXPECT_EQ(readAtMost(buffer, 100), QByteArray("body"));
}

}  // namespace
}  // namespace brimvale
