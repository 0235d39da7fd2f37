#include "testing/support/test_files.h"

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
    if (permissions) {
        file.setPermissions(permissions);
    }
}

QByteArray extendedAttribute(const QString& path, const char* name) {
    const QByteArray file = QFile::encodeName(path);
    QByteArray value(4096, Qt::Uninitialized);
    const ssize_t size = ::getxattr(file.constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

}  // namespace brimvale::testing
