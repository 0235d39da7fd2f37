/*
 * Builds the strings that go with sections and confirmations: a section's raw value completes the
 * localization key for its title, and a confirmation's identifier joins its kind to the container
 * or image it concerns.
 */
#include "containers/model/container_manager_state.h"

#include "foundation/localization/localized_string.h"

namespace brimvale {

QString containerSectionRawValue(ContainerSection section) {
    return section == ContainerSection::images ? QStringLiteral("images") : QStringLiteral("containers");
}

QString containerSectionTitle(ContainerSection section, const QLocale& locale) {
    const QString key = QStringLiteral("containers.section.") + containerSectionRawValue(section);
    const QString found = localizedStringForLocale(key, locale);
    // A result equal to the key counts as untranslated and leads to the plain English word.
    if (found != key) {
        return found;
    }
    return localizedStringForLocale(
        section == ContainerSection::images ? QStringLiteral("Images") : QStringLiteral("Containers"), locale);
}

// The prefix separates questions about one container: for "web", deleting gives "container-web"
// and restarting gives "restart-web". The count takes no part.
QString ContainerConfirmation::id() const {
    switch (kind) {
        case Kind::deleteContainer:
            return QStringLiteral("container-") + container.id;
        case Kind::deleteImage:
            return QStringLiteral("image-") + reference;
        case Kind::pruneContainers:
            return QStringLiteral("prune");
        case Kind::stopSystem:
            return QStringLiteral("stop-system");
        case Kind::stopRemovable:
            return QStringLiteral("stop-") + container.id;
        case Kind::restartUnverified:
            return QStringLiteral("restart-") + container.id;
    }
    return {};
}

}  // namespace brimvale
