#include "platform/i2c/i2c_bus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <linux/i2c-dev.h>
#include <linux/i2c.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace brimvale {
namespace {

class LinuxI2cBus : public I2cBus {
public:
    explicit LinuxI2cBus(int fd) : fd_(fd) {}
    ~LinuxI2cBus() override { ::close(fd_); }
    LinuxI2cBus(const LinuxI2cBus&) = delete;
    LinuxI2cBus& operator=(const LinuxI2cBus&) = delete;

    int transfer(std::uint8_t chip, const QByteArray& bytes, int readLength, QByteArray& reply) override {
        QByteArray writeBuffer = bytes;
        QByteArray readBuffer(readLength, '\0');
        i2c_msg messages[2] = {};
        unsigned count = 0;
        if (!writeBuffer.isEmpty()) {
            messages[count++] = {chip, 0, static_cast<__u16>(writeBuffer.size()),
                                 reinterpret_cast<__u8*>(writeBuffer.data())};
        }
        if (readLength > 0) {
            messages[count++] = {chip, I2C_M_RD, static_cast<__u16>(readLength),
                                 reinterpret_cast<__u8*>(readBuffer.data())};
        }
        if (count == 0) {
            return 0;
        }
        i2c_rdwr_ioctl_data data{messages, count};
        if (::ioctl(fd_, I2C_RDWR, &data) < 0) {
            return errno != 0 ? errno : EIO;
        }
        if (readLength > 0) {
            reply = readBuffer;
        }
        return 0;
    }

private:
    int fd_;
};

// Only the DDC lines of the graphics driver's connectors are offered: other adapters (SMBus
// controllers, sensors, memory SPD) may hold devices at 0x50 that a stray write could upset.
// Built-in panels (eDP, LVDS, DSI) carry no DDC/CI.
class LinuxI2cBuses : public I2cBuses {
public:
    LinuxI2cBuses(QString devices, QString connectors)
        : devices_(std::move(devices)), connectors_(std::move(connectors)) {}

    std::vector<std::uint64_t> busNumbers() override {
        static const QRegularExpression connector(QStringLiteral("^card\\d+-(.+)$"));
        static const QRegularExpression adapter(QStringLiteral("^i2c-(\\d+)$"));
        std::vector<std::uint64_t> numbers;
        const QStringList names =
            QDir(connectors_)
                .entryList({QStringLiteral("card*-*")}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            const auto type = connector.match(name);
            if (!type.hasMatch() || isBuiltInConnector(type.captured(1))) {
                continue;
            }
            const QString link =
                QFile::symLinkTarget(QDir(connectors_).filePath(name + QStringLiteral("/ddc")));
            const auto number = adapter.match(QFileInfo(link).fileName());
            if (!link.isEmpty() && number.hasMatch()) {
                numbers.push_back(number.captured(1).toULongLong());
            }
        }
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }

    std::unique_ptr<I2cBus> open(std::uint64_t bus) override {
        const auto linked = busNumbers();
        if (!std::binary_search(linked.begin(), linked.end(), bus)) {
            return nullptr;
        }
        const QByteArray path = QFile::encodeName(devices_ + QStringLiteral("/i2c-") + QString::number(bus));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        unsigned long functions = 0;
        // Adapters that cannot do combined transfers (SMBus-only controllers) carry no DDC.
        if (::ioctl(fd, I2C_FUNCS, &functions) < 0 || (functions & I2C_FUNC_I2C) == 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<LinuxI2cBus>(fd);
    }

    I2cAccess access() override {
        const auto numbers = busNumbers();
        bool denied = false;
        bool missing = !numbers.empty();
        for (const std::uint64_t bus : numbers) {
            const QByteArray path = QFile::encodeName(devices_ + QStringLiteral("/i2c-") + QString::number(bus));
            const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return I2cAccess::available;
            }
            denied = denied || errno == EACCES || errno == EPERM;
            missing = missing && errno == ENOENT;
        }
        return denied ? I2cAccess::denied : missing ? I2cAccess::moduleMissing : I2cAccess::available;
    }

private:
    static bool isBuiltInConnector(const QString& name) {
        return name.startsWith(QStringLiteral("eDP")) || name.startsWith(QStringLiteral("LVDS")) ||
               name.startsWith(QStringLiteral("DSI"));
    }

    QString devices_;
    QString connectors_;
};

}  // namespace

std::unique_ptr<I2cBuses> makeLinuxI2cBuses(QString devices, QString connectors) {
    return std::make_unique<LinuxI2cBuses>(std::move(devices), std::move(connectors));
}

}  // namespace brimvale
