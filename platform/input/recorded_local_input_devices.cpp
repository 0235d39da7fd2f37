#include "platform/input/recorded_local_input_devices.h"

#include "core/atomic_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <exception>

namespace brimvale {

RecordedLocalInputDevices::RecordedLocalInputDevices(std::shared_ptr<LocalInputDevices> inner, QString recordPath)
    : inner_(std::move(inner)), path_(std::move(recordPath)) {}

bool RecordedLocalInputDevices::detach(std::uint16_t device) {
    std::uint16_t master = 0;
    for (const LocalInputDevice& known : inner_->physicalDevices()) {
        if (known.id == device && known.master) {
            master = *known.master;
        }
    }
    if (master == 0) {
        return false;
    }
    // Written first: a crash right after the detach still leaves the way back.
    floated_[device] = master;
    save();
    if (!inner_->detach(device)) {
        floated_.erase(device);
        save();
        return false;
    }
    return true;
}

bool RecordedLocalInputDevices::attach(std::uint16_t device, std::uint16_t master) {
    const bool done = inner_->attach(device, master);
    if (done) {
        floated_.erase(device);
        save();
    }
    return done;
}

void RecordedLocalInputDevices::save() {
    try {
        if (floated_.empty()) {
            QFile::remove(path_);
            return;
        }
        QJsonArray devices;
        for (const auto& [device, master] : floated_) {
            devices.append(QJsonObject{{QStringLiteral("device"), device}, {QStringLiteral("master"), master}});
        }
        AtomicFile::write(path_, QJsonDocument(QJsonObject{{QStringLiteral("floated"), devices}}).toJson(),
                          AtomicFile::kOwnerOnly);
    } catch (const std::exception&) {
        // Without a record the devices still come back at the normal end.
    }
}

void RecordedLocalInputDevices::restore() {
    if (!QFile::exists(path_)) {
        return;
    }
    const std::optional<QByteArray> bytes = readFile(path_, 64 * 1024);
    QJsonParseError error;
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes, &error) : QJsonDocument();
    if (!bytes || !document.isObject()) {
        QFile::remove(path_ + QStringLiteral(".damaged"));
        QFile::rename(path_, path_ + QStringLiteral(".damaged"));
        return;
    }
    const std::vector<LocalInputDevice> present = inner_->physicalDevices();
    for (const QJsonValue& value : document.object().value(QStringLiteral("floated")).toArray()) {
        const int device = value.toObject().value(QStringLiteral("device")).toInt(-1);
        const int master = value.toObject().value(QStringLiteral("master")).toInt(-1);
        if (device <= 0 || device > 0xffff || master <= 0 || master > 0xffff) {
            continue;
        }
        // Only a device that still floats: ids are reused once a device goes away.
        const bool floating = std::ranges::any_of(present, [device](const LocalInputDevice& known) {
            return known.id == device && !known.master;
        });
        if (floating) {
            inner_->attach(static_cast<std::uint16_t>(device), static_cast<std::uint16_t>(master));
        }
    }
    QFile::remove(path_);
    floated_.clear();
}

}  // namespace brimvale
