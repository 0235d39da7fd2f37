/*
 * Points environment variables into a temporary folder and remembers what each held before, so
 * that the destructor can put it back.
 */
#include "testing/support/temporary_home.h"

#include <QDir>

#include <stdexcept>

namespace brimvale::testing {

TemporaryHome::TemporaryHome() {
    // Checked before the first set(): a constructor that throws gets no destructor call to restore
    // the environment.
    if (!dir_.isValid()) {
        throw std::runtime_error("could not create a temporary home");
    }
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    set("BRIMVALE_HOME", dir_.path() + QStringLiteral("/data/Brimvale"));
    set("XDG_CONFIG_HOME", dir_.path() + QStringLiteral("/config"));
    set("XDG_DATA_HOME", dir_.path() + QStringLiteral("/data"));
}

TemporaryHome::~TemporaryHome() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

void TemporaryHome::set(const char* name, const QString& value) {
    // Only the first call for a name saves, so a second one cannot replace the original value;
    // nullopt marks a variable that was unset, not empty.
    if (!saved_.contains(QByteArray(name))) {
        saved_[QByteArray(name)] =
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

}  // namespace brimvale::testing
