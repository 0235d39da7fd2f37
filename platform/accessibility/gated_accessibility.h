#pragma once

#include "platform/accessibility/accessibility.h"

#include <condition_variable>
#include <mutex>

namespace brimvale {

// Another object's accessibility, lent to work that may still run on other threads when its
// lender goes (a scan on a serial queue). The lender closes the gate before it lets go of what
// it lent: from then on no call reaches `inner` (reads give nothing, writes and actions fail
// as for an element that is gone), and close() returns only once the calls in flight have
// returned. So work that outlives its lender reads an empty tree instead of freed memory.
class GatedAccessibility final : public Accessibility {
public:
    explicit GatedAccessibility(Accessibility& inner);
    ~GatedAccessibility() override;

    // Idempotent; blocks for at most the calls already under way (each bounded by its element's
    // messaging time-out). Must not be called from inside a call through this gate.
    void close();
    bool isClosed() const;

    bool isTrusted() override;
    AccessibleElement applicationElement(std::int64_t processID) override;
    AccessibleElement systemWideElement() override;
    std::optional<AccessibleValue> attribute(const AccessibleElement& element, const QString& name) override;
    std::vector<std::optional<AccessibleValue>> attributes(const AccessibleElement& element,
                                                           const QStringList& names) override;
    bool isSettable(const AccessibleElement& element, const QString& name) override;
    AccessibilityStatus setAttribute(const AccessibleElement& element, const QString& name,
                                     const AccessibleValue& value) override;
    std::optional<QStringList> actionNames(const AccessibleElement& element) override;
    AccessibilityStatus performAction(const AccessibleElement& element, const QString& action) override;
    std::optional<AccessibleElement> elementAtPosition(const AccessibleElement& root, QPointF point) override;
    std::optional<std::int64_t> processID(const AccessibleElement& element) override;
    QString mechanism() const override;

private:
    // Runs `call` on the inner object while the gate is open, else gives `closed`.
    template <typename Call, typename Result>
    Result through(Call&& call, Result closed);

    Accessibility& inner_;
    const QString mechanism_;  // read once: the inner object may be gone when it is asked
    mutable std::mutex mutex_;
    std::condition_variable drained_;
    int inFlight_ = 0;
    bool closed_ = false;
};

}  // namespace brimvale
