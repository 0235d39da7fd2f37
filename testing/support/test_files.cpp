/*
 * Reads and writes whole files for tests; the writers are void because gtest's fatal assertions
 * return from the function they stand in, after which the caller goes on.
 */
#include "testing/support/test_files.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace brimvale::testing {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    file.close();
    // Set after the write, so the content is in place even when the permissions forbid writing; an
    // empty set leaves the file's permissions alone.
    if (permissions) {
        file.setPermissions(permissions);
    }
}

void writeGzipFile(const QString& path, const QByteArray& content) {
    QProcess gzip;
    gzip.setStandardOutputFile(path);
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
    ASSERT_TRUE(gzip.waitForStarted()) << "gzip could not be started";
    gzip.write(content);
    // gzip reads its input to the end, so it finishes only once this channel is closed.
    gzip.closeWriteChannel();
    ASSERT_TRUE(gzip.waitForFinished(60000));
    ASSERT_EQ(gzip.exitCode(), 0);
}

QByteArray extendedAttribute(const QString& path, const char* name) {
    const QByteArray file = QFile::encodeName(path);
    QByteArray value(4096, Qt::Uninitialized);
    const ssize_t size = ::getxattr(file.constData(), name, value.data(), size_t(value.size()));
    // getxattr fails on a value longer than the 4096-byte buffer, which then reads as none.
    return size < 0 ? QByteArray() : value.left(size);
}

}  // namespace brimvale::testing
