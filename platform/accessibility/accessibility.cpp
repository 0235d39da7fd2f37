/*
 * Holds what does not depend on a backend: a fallback for batch reads that asks for one attribute
 * per name and keeps their order, and the factory that settles on the AT-SPI backend.
 */
#include "platform/accessibility/accessibility.h"

#include "platform/accessibility/atspi_accessibility.h"

namespace brimvale {

std::vector<std::optional<AccessibleValue>> Accessibility::attributes(const AccessibleElement& element,
                                                                      const QStringList& names) {
    std::vector<std::optional<AccessibleValue>> values;
    values.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        values.push_back(attribute(element, name));
    }
    return values;
}

std::unique_ptr<Accessibility> makeAccessibility() {
    return std::make_unique<AtspiAccessibility>();
}

}  // namespace brimvale
