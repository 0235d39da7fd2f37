#include "platform/accessibility/gated_accessibility.h"

namespace brimvale {

GatedAccessibility::GatedAccessibility(Accessibility& inner) : inner_(inner), mechanism_(inner.mechanism()) {}

GatedAccessibility::~GatedAccessibility() {
    close();
}

void GatedAccessibility::close() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    drained_.wait(lock, [this] { return inFlight_ == 0; });
}

bool GatedAccessibility::isClosed() const {
    const std::scoped_lock lock(mutex_);
    return closed_;
}

template <typename Call, typename Result>
Result GatedAccessibility::through(Call&& call, Result closed) {
    {
        const std::scoped_lock lock(mutex_);
        if (closed_) {
            return closed;
        }
        ++inFlight_;
    }
    // Counted out however the call ends: backends answer with values, but a fake may throw.
    struct Leave {
        GatedAccessibility& gate;
        ~Leave() {
            const std::scoped_lock lock(gate.mutex_);
            if (--gate.inFlight_ == 0) {
                gate.drained_.notify_all();
            }
        }
    } leave{*this};
    return call();
}

bool GatedAccessibility::isTrusted() {
    return through([this] { return inner_.isTrusted(); }, false);
}

AccessibleElement GatedAccessibility::applicationElement(std::int64_t processID) {
    return through([&] { return inner_.applicationElement(processID); }, AccessibleElement());
}

AccessibleElement GatedAccessibility::systemWideElement() {
    return through([this] { return inner_.systemWideElement(); }, AccessibleElement());
}

std::optional<AccessibleValue> GatedAccessibility::attribute(const AccessibleElement& element,
                                                             const QString& name) {
    return through([&] { return inner_.attribute(element, name); }, std::optional<AccessibleValue>());
}

std::vector<std::optional<AccessibleValue>> GatedAccessibility::attributes(const AccessibleElement& element,
                                                                           const QStringList& names) {
    return through([&] { return inner_.attributes(element, names); },
                   std::vector<std::optional<AccessibleValue>>(static_cast<std::size_t>(names.size())));
}

bool GatedAccessibility::isSettable(const AccessibleElement& element, const QString& name) {
    return through([&] { return inner_.isSettable(element, name); }, false);
}

AccessibilityStatus GatedAccessibility::setAttribute(const AccessibleElement& element, const QString& name,
                                                     const AccessibleValue& value) {
    return through([&] { return inner_.setAttribute(element, name, value); },
                   AccessibilityStatus::invalidElement);
}

std::optional<QStringList> GatedAccessibility::actionNames(const AccessibleElement& element) {
    return through([&] { return inner_.actionNames(element); }, std::optional<QStringList>());
}

AccessibilityStatus GatedAccessibility::performAction(const AccessibleElement& element,
                                                      const QString& action) {
    return through([&] { return inner_.performAction(element, action); },
                   AccessibilityStatus::invalidElement);
}

std::optional<AccessibleElement> GatedAccessibility::elementAtPosition(const AccessibleElement& root,
                                                                       QPointF point) {
    return through([&] { return inner_.elementAtPosition(root, point); }, std::optional<AccessibleElement>());
}

std::optional<std::int64_t> GatedAccessibility::processID(const AccessibleElement& element) {
    return through([&] { return inner_.processID(element); }, std::optional<std::int64_t>());
}

QString GatedAccessibility::mechanism() const {
    return mechanism_;
}

}  // namespace brimvale
