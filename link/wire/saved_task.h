#pragma once

#include "core/dates.h"
#include "link/wire/remote_window.h"
#include "link/wire/session_configuration.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// A recent task on one computer: what was streamed with which settings, so it can be started
// again. The same rules serve tasks of computers reached locally and through the account.
struct SavedTask {
    QString id;                       // identity within one computer
    QString name;                     // the title shown for the task
    std::optional<QString> bundleID;  // never empty once normalised
    std::optional<QString> appName;
    std::optional<QString> windowTitle;
    SessionConfiguration configuration;
    // When the task was recorded, in UTC; stored to the millisecond. A default-made task holds the
    // reference date so that it can always be written.
    QDateTime usedAt = QDateTime::fromSecsSinceEpoch(dates::kReferenceDateUnixSeconds, Qt::UTC);

    // The task for a stream just started with `configuration` on `window` (none for a desktop or
    // a display), recorded at `now`; already normalised.
    static SavedTask make(const SessionConfiguration& configuration,
                          const std::optional<RemoteWindow>& window,
                          const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Repairs a task from an older or foreign writer: an empty bundle identifier becomes
    // absent, an application task gets its name as app name, and a task with no bundle
    // identifier is identified by its app name instead. Applying it twice changes nothing more.
    SavedTask normalized() const;

    // The list as kept: every task normalised, newest first (stable), one task per id (the
    // newest), and at most 12 application tasks plus at most 12 of every other selection.
    static std::vector<SavedTask> normalizedList(std::vector<SavedTask> tasks);

    // The configuration to start this task again on a host that shows `windows` now: the window
    // is found by bundle identifier (or app name, ignoring case) and by window title; nothing
    // when the task cannot be started there now.
    std::optional<SessionConfiguration> resolvedConfiguration(const std::vector<RemoteWindow>& windows) const;

    friend bool operator==(const SavedTask&, const SavedTask&) = default;
};

// "id", "name", "configuration" and "usedAt" (seconds since 2001-01-01 UTC, with fraction) are
// written and required; "bundleID", "appName" and "windowTitle" only when present.
void to_json(nlohmann::json& value, const SavedTask& task);
void to_json(nlohmann::ordered_json& value, const SavedTask& task);
void from_json(const nlohmann::json& value, SavedTask& task);

}  // namespace brimvale
