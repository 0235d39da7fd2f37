#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace brimvale {

// One generic-password item store, keyed by service and account. Calls block (the backend may
// wait on the desktop's secret service or an unlock prompt) and may be made from any thread.
// Every call returns a status from keychain_status.h instead of throwing.
class Keychain {
public:
    struct ReadResult {
        std::int32_t status = 0;
        // Set when status is success; a success without data is possible and is the caller's
        // to judge.
        std::optional<QByteArray> data;
    };

    virtual ~Keychain() = default;

    virtual ReadResult read(const QString& service, const QString& account) = 0;
    // Replaces the data of an existing item; kItemNotFound when there is none.
    virtual std::int32_t update(const QString& service, const QString& account, const QByteArray& data) = 0;
    // Adds a new item; kDuplicateItem when one exists.
    virtual std::int32_t add(const QString& service, const QString& account, const QString& label,
                             const QByteArray& data) = 0;
    virtual std::int32_t remove(const QString& service, const QString& account) = 0;

    // The desktop's secret store (the Secret Service over D-Bus), made on first use.
    static std::shared_ptr<Keychain> system();
};

}  // namespace brimvale
