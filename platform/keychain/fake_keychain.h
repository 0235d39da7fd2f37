#pragma once

#include "platform/keychain/keychain.h"

#include <QString>

#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace brimvale {

// In-memory keychain for tests. Records every call and lets a test decide the status of the
// next calls of one kind, so each failure path can be reached without a secret service.
class FakeKeychain : public Keychain {
public:
    enum class Operation { Read, Update, Add, Remove };

    struct Item {
        QString label;
        QByteArray data;
    };

    struct Call {
        Operation operation;
        QString service;
        QString account;
    };

    ReadResult read(const QString& service, const QString& account) override;
    std::int32_t update(const QString& service, const QString& account, const QByteArray& data) override;
    std::int32_t add(const QString& service, const QString& account, const QString& label,
                     const QByteArray& data) override;
    std::int32_t remove(const QString& service, const QString& account) override;

    // The next call of `operation` (on any item, or only on `account` when given) returns
    // `status` without touching the items. Queued statuses are used in order.
    void failNext(Operation operation, std::int32_t status, std::optional<QString> account = std::nullopt);
    // Every call of `operation` returns `status` until cleared with clearFailures().
    void failAlways(Operation operation, std::int32_t status, std::optional<QString> account = std::nullopt);
    void clearFailures();
    // The next successful read returns success without data, as a broken store might.
    void readReturnsNoDataOnce();

    void putItem(const QString& service, const QString& account, const QString& label, const QByteArray& data);
    std::optional<Item> item(const QString& service, const QString& account) const;
    std::vector<Call> calls() const;
    void clearCalls();

private:
    struct Failure {
        Operation operation;
        std::int32_t status;
        std::optional<QString> account;
        bool persistent;
    };

    std::optional<std::int32_t> takeFailure(Operation operation, const QString& account);

    mutable std::mutex mutex_;
    std::map<std::pair<QString, QString>, Item> items_;
    std::deque<Failure> failures_;
    std::vector<Call> calls_;
    bool noDataOnce_ = false;
};

}  // namespace brimvale
