#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace brimvale::testing {

// A private data and settings tree for one test: BRIMVALE_HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point into a temporary folder until the object is destroyed, when the
// previous values come back.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return dir_.path(); }

private:
    void set(const char* name, const QString& value);

    QTemporaryDir dir_;
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

}  // namespace brimvale::testing
