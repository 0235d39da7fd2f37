#include "testing/support/reserved_port.h"

#include <QFile>
#include <QTcpServer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

int lowestKernelPort() {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    return range.open(QIODevice::ReadOnly) ? range.readAll().simplified().split(' ').value(0).toInt() : 32768;
}

// Each reservation is a port the kernel never hands out by itself, free to bind, and not one
// held already: by this process's earlier reservations or by another process's lock.
TEST(ReservedPort, IsBelowTheKernelsRangeFreeAndNeverOneHeldElsewhere) {
    std::set<quint16> reserved;
    for (int round = 0; round < 20; ++round) {
        const quint16 port = testing::reservedLoopbackPort();
        ASSERT_NE(port, 0);
        EXPECT_LT(port, lowestKernelPort());
        EXPECT_TRUE(reserved.insert(port).second) << port << " was handed out twice";
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, port)) << port;
    }
    // Another test process tries a port's lock through a descriptor of its own: it is refused
    // while this process holds the port.
    const quint16 held = *reserved.begin();
    const QByteArray path = "/tmp/brimvale-test-ports/" + QByteArray::number(held);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the reservation's lock does not hold";
    ::close(fd);
}

}  // namespace
}  // namespace brimvale
