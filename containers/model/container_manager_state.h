#pragma once

#include "containers/records/container_records.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace brimvale {

enum class ContainerSystemState { checking, notInstalled, stopped, starting, stopping, running };

// `stale`: a list is shown but may be outdated (a change started, the page came back, or a
// later read failed).
enum class ContainerListState { loading, current, failed, stale };

enum class ContainerSection { containers, images };

QString containerSectionRawValue(ContainerSection section);
// "containers.section.<raw value>" when translated, else "Containers" or "Images".
QString containerSectionTitle(ContainerSection section, const QLocale& locale);

// The one notice the page shows. `message` is an English key; "%@" in it takes `detail`.
struct ContainerNotice {
    QString message;
    std::optional<QString> detail;
    bool isError = true;
    bool fromPolling = false;
    // The container the notice tells of: it ends once a list no longer holds that container.
    std::optional<QString> container;

    friend bool operator==(const ContainerNotice&, const ContainerNotice&) = default;
};

struct ContainerPullProgress {
    QString reference;
    QString status;

    friend bool operator==(const ContainerPullProgress&, const ContainerPullProgress&) = default;
};

// A question asked before a destructive or surprising action.
struct ContainerConfirmation {
    enum class Kind { deleteContainer, deleteImage, pruneContainers, stopSystem, stopRemovable, restartUnverified };

    Kind kind = Kind::deleteContainer;
    // For the container cases.
    ContainerSummary container;
    // For deleteImage.
    QString reference;
    // For pruneContainers, and for stopSystem when known.
    std::optional<int> count;

    QString id() const;

    friend bool operator==(const ContainerConfirmation&, const ContainerConfirmation&) = default;
};

}  // namespace brimvale
