#include "platform/i2c/i2c_bus.h"

#include <QDir>
#include <QFile>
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

class LinuxI2cBuses : public I2cBuses {
public:
    explicit LinuxI2cBuses(QString directory) : directory_(std::move(directory)) {}

    std::vector<std::uint64_t> busNumbers() override {
        static const QRegularExpression pattern(QStringLiteral("^i2c-(\\d+)$"));
        std::vector<std::uint64_t> numbers;
        const QStringList names = QDir(directory_).entryList({QStringLiteral("i2c-*")}, QDir::System | QDir::Files);
        for (const QString& name : names) {
            const auto match = pattern.match(name);
            if (match.hasMatch()) {
                numbers.push_back(match.captured(1).toULongLong());
            }
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    std::unique_ptr<I2cBus> open(std::uint64_t bus) override {
        const QByteArray path = QFile::encodeName(directory_ + QStringLiteral("/i2c-") + QString::number(bus));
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

private:
    QString directory_;
};

}  // namespace

std::unique_ptr<I2cBuses> makeLinuxI2cBuses(QString directory) {
    return std::make_unique<LinuxI2cBuses>(std::move(directory));
}

}  // namespace brimvale
