#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace brimvale {

// What a backend keeps about one element; only the backend that made it looks inside.
class AccessibleElementRef {
public:
    virtual ~AccessibleElementRef() = default;
    // Equal for two handles on the same element of the same application, whoever made them.
    virtual QString identity() const = 0;
};

// A handle on one element of another application's accessibility tree (or an application, or
// the whole desktop). Copies share the element; equality and hashing follow the element, not the
// handle. A null handle stands for "no element".
class AccessibleElement {
public:
    AccessibleElement() = default;
    explicit AccessibleElement(std::shared_ptr<AccessibleElementRef> ref) : ref_(std::move(ref)) {
        if (ref_) {
            identity_ = ref_->identity();
        }
    }

    bool isNull() const { return ref_ == nullptr; }
    explicit operator bool() const { return ref_ != nullptr; }
    const QString& identity() const { return identity_; }
    AccessibleElementRef* ref() const { return ref_.get(); }

    // The longest a call about this element may wait for its application, in seconds. Set per
    // handle, as the callers' time-outs are per element.
    double messagingTimeout() const { return ref_ ? *timeout_ : 0; }
    void setMessagingTimeout(double seconds) const {
        if (ref_) {
            *timeout_ = seconds;
        }
    }

    friend bool operator==(const AccessibleElement& a, const AccessibleElement& b) {
        return a.identity_ == b.identity_;
    }

private:
    std::shared_ptr<AccessibleElementRef> ref_;
    QString identity_;
    std::shared_ptr<double> timeout_ = std::make_shared<double>(kDefaultTimeout);

    static constexpr double kDefaultTimeout = 0.5;
};

struct AccessibleElementHash {
    std::size_t operator()(const AccessibleElement& element) const { return qHash(element.identity()); }
};

// A text range in UTF-16 code units.
struct AccessibleTextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;

    friend bool operator==(const AccessibleTextRange&, const AccessibleTextRange&) = default;
};

// One attribute value, typed as the attribute reads: flags, texts, elements, element lists,
// positions, sizes, text lists and text ranges.
using AccessibleValue = std::variant<bool, QString, AccessibleElement, std::vector<AccessibleElement>, QPointF,
                                     QSizeF, QStringList, AccessibleTextRange>;

// Outcome codes of writes and actions, our own: 0 is success.
enum class AccessibilityStatus : std::int32_t {
    success = 0,
    failure = 1,
    // The application did not answer in time, or is busy; the write may still take effect.
    cannotComplete = 2,
    attributeUnsupported = 3,
    invalidElement = 4,
    actionUnsupported = 5,
};

inline std::int32_t statusCode(AccessibilityStatus status) {
    return static_cast<std::int32_t>(status);
}

}  // namespace brimvale
