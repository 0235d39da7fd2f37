#include "testing/support/reserved_port.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brimvale::testing {
namespace {

// Ports between the registered services' usual numbers and the kernel's own range (32768 and
// up on Debian, read from the system below).
constexpr int kFirstReserved = 20000;
constexpr int kDefaultLastReserved = 32767;

int lastReserved() {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const int low = range.readAll().simplified().split(' ').value(0).toInt();
        if (low > kFirstReserved + 100) {
            return low - 1;
        }
    }
    return kDefaultLastReserved;
}

}  // namespace

quint16 reservedLoopbackPort() {
    // One folder for every test process, whatever temporary folder its environment names.
    const QString folder = QStringLiteral("/tmp/brimvale-test-ports");
    QDir().mkpath(folder);
    const int last = lastReserved();
    const int count = last - kFirstReserved + 1;
    if (count <= 0) {
        return 0;
    }
    // Test processes start side by side: each begins at a place of its own, so their first tries
    // seldom meet.
    const int start = static_cast<int>(QRandomGenerator::global()->bounded(count));
    for (int step = 0; step < count; ++step) {
        const int port = kFirstReserved + (start + step) % count;
        const QByteArray lock = QFile::encodeName(folder + QStringLiteral("/%1").arg(port));
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            continue;
        }
        // The lock goes with the process (its descriptor is never closed), so a port is never
        // held after its test ends, however it ends.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
            return static_cast<quint16>(port);
        }
        ::close(fd);
    }
    return 0;
}

}  // namespace brimvale::testing
