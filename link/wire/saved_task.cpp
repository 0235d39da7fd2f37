/*
 * Builds, repairs, trims and restarts recent tasks, and converts them to and from JSON. A new task
 * gets its id from the selection and window, then passes through normalized(). A list is
 * normalised before it is sorted and cleared of duplicates, because normalising can change ids.
 * resolvedConfiguration() looks for a matching window among those given and puts its id into a
 * copy of the stored configuration. Decoding does not normalise, so a decoded task keeps its
 * written id until normalized() or normalizedList() is applied.
 */
#include "link/wire/saved_task.h"

#include "core/dates.h"
#include "core/json_dates.h"
#include "core/json_reader.h"

#include <algorithm>
#include <set>

namespace brimvale {
namespace {

// Counted separately for application tasks and for the rest, so a full list holds 24.
constexpr int kMaxTasksPerGroup = 12;

bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// Shared by both to_json overloads. An absent text leaves its key out, while a present but empty
// one is written as "".
template <typename Json>
Json encode(const SavedTask& task) {
    Json value = Json::object();
    value["id"] = task.id;
    value["name"] = task.name;
    if (task.bundleID) {
        value["bundleID"] = *task.bundleID;
    }
    if (task.appName) {
        value["appName"] = *task.appName;
    }
    if (task.windowTitle) {
        value["windowTitle"] = *task.windowTitle;
    }
    value["configuration"] = task.configuration;
    value["usedAt"] = dates::toReferenceSeconds(task.usedAt);
    return value;
}

// An application task is named after the app; window and panel tasks prefer the window title and
// fall back to the app name when it is empty.
QString taskName(CaptureSelection selection, const std::optional<RemoteWindow>& window) {
    switch (selection) {
        case CaptureSelection::desktop:
            return QStringLiteral("Virtual desktop");
        case CaptureSelection::display:
            return QStringLiteral("Desktop");
        case CaptureSelection::application:
            return window ? window->appName : QStringLiteral("Remote content");
        case CaptureSelection::window:
        case CaptureSelection::appPanels:
            break;
    }
    if (!window) {
        return QStringLiteral("Remote content");
    }
    return window->title.isEmpty() ? window->appName : window->title;
}

// Takes the configuration by value, so the saved task keeps its own window id.
std::optional<SessionConfiguration> withWindow(SessionConfiguration configuration,
                                               std::optional<std::uint32_t> windowID) {
    configuration.windowID = windowID;
    return std::optional<SessionConfiguration>(std::in_place, std::move(configuration));
}

}  // namespace

SavedTask SavedTask::make(const SessionConfiguration& configuration,
                          const std::optional<RemoteWindow>& window, const QDateTime& now) {
    const CaptureSelection selection = configuration.selection;
    SavedTask task;
    task.id =
        rawValue(selection) + QLatin1Char(':') + (window ? window->bundleID : QStringLiteral("desktop"));
    // Only window tasks carry the title in their id, so two windows of one app stay separate
    // tasks.
    if (selection == CaptureSelection::window) {
        task.id += QLatin1Char(':') + (window ? window->title : QString());
    }
    task.name = taskName(selection, window);
    if (window) {
        task.bundleID = window->bundleID;
        task.appName = window->appName;
        task.windowTitle = window->title;
    }
    task.configuration = configuration;
    task.usedAt = now;
    return task.normalized();
}

SavedTask SavedTask::normalized() const {
    SavedTask task = *this;
    const CaptureSelection selection = task.configuration.selection;
    // Must come first: the id is rebuilt below only when the bundle identifier is absent, not
    // merely empty.
    if (task.bundleID && task.bundleID->isEmpty()) {
        task.bundleID.reset();
    }
    // Fills the app name before the id is built from it, so "Notes" without a bundle identifier
    // gives "application:app-name:notes".
    if (!task.appName && selection == CaptureSelection::application) {
        task.appName = task.name;
    }
    if (!task.bundleID && hasText(task.appName)) {
        task.id = rawValue(selection) + QStringLiteral(":app-name:") + task.appName->toLower();
        if (selection == CaptureSelection::window) {
            task.id += QLatin1Char(':') + task.windowTitle.value_or(QString());
        }
    }
    return task;
}

std::vector<SavedTask> SavedTask::normalizedList(std::vector<SavedTask> tasks) {
    for (SavedTask& task : tasks) {
        task = task.normalized();
    }
    // With the newest first, the first task met for an id is the one to keep.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const SavedTask& a, const SavedTask& b) { return a.usedAt > b.usedAt; });
    std::vector<SavedTask> kept;
    std::set<QString> seen;
    int applicationTasks = 0;
    int otherTasks = 0;
    for (SavedTask& task : tasks) {
        // Duplicates are dropped before counting, so they take no place in a group.
        if (!seen.insert(task.id).second) {
            continue;
        }
        int& group =
            task.configuration.selection == CaptureSelection::application ? applicationTasks : otherTasks;
        // Goes on instead of stopping, since the other group may still have room.
        if (group == kMaxTasksPerGroup) {
            continue;
        }
        ++group;
        kept.push_back(std::move(task));
    }
    return kept;
}

std::optional<SessionConfiguration> SavedTask::resolvedConfiguration(
    const std::vector<RemoteWindow>& windows) const {
    const CaptureSelection selection = configuration.selection;
    // A desktop or display task that has a bundle identifier skips this branch and needs a window
    // with its title.
    if ((selection == CaptureSelection::desktop || selection == CaptureSelection::display) &&
        !hasText(bundleID)) {
        return withWindow(configuration, std::nullopt);
    }

    // Points into `windows`, in the order given, so the front is the first match.
    std::vector<const RemoteWindow*> candidates;
    if (hasText(bundleID)) {
        for (const RemoteWindow& window : windows) {
            if (window.bundleID == *bundleID) {
                candidates.push_back(&window);
            }
        }
    } else {
        std::optional<QString> wanted = appName;
        if (!wanted && selection == CaptureSelection::application) {
            wanted = name;
        }
        if (!hasText(wanted)) {
            return std::nullopt;
        }
        for (const RemoteWindow& window : windows) {
            if (window.appName.compare(*wanted, Qt::CaseInsensitive) == 0) {
                candidates.push_back(&window);
            }
        }
    }

    const RemoteWindow* chosen = nullptr;
    if (windowTitle) {
        const auto sameTitle =
            std::find_if(candidates.begin(), candidates.end(),
                         [this](const RemoteWindow* w) { return w->title == *windowTitle; });
        if (sameTitle != candidates.end()) {
            chosen = *sameTitle;
        }
    }
    // These selections accept the app's first window when no title matches; the others give
    // nothing.
    const bool takesAnyWindowOfTheApp =
        selection == CaptureSelection::application || selection == CaptureSelection::appPanels;
    if (chosen == nullptr && takesAnyWindowOfTheApp && !candidates.empty()) {
        chosen = candidates.front();
    }
    if (chosen == nullptr) {
        return std::nullopt;
    }
    return withWindow(configuration, chosen->id);
}

void to_json(nlohmann::json& value, const SavedTask& task) {
    value = encode<nlohmann::json>(task);
}

void to_json(nlohmann::ordered_json& value, const SavedTask& task) {
    value = encode<nlohmann::ordered_json>(task);
}

void from_json(const nlohmann::json& value, SavedTask& task) {
    task.id = json::required<QString>(value, "id");
    task.name = json::required<QString>(value, "name");
    task.bundleID = json::optional<QString>(value, "bundleID");
    task.appName = json::optional<QString>(value, "appName");
    task.windowTitle = json::optional<QString>(value, "windowTitle");
    task.configuration = json::required<SessionConfiguration>(value, "configuration");
    task.usedAt = json::readReferenceDate(json::requiredMember(value, "usedAt"), "usedAt");
}

}  // namespace brimvale
