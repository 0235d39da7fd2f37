/*
 * Turns one snapshot of the settings windows into show, hide or dismiss. A call picks a window if
 * none is held, then checks that the held one still exists under the same title, and last looks at
 * what is in front. The choice stays in the context, so later calls do not pick again.
 */
#include "app/permissions/permission_guide_context.h"

#include <algorithm>

namespace brimvale {

namespace {

constexpr double kGiveUpAfter = 5;
constexpr double kTitleGrace = 1.5;

}  // namespace

PermissionGuideContext::Decision PermissionGuideContext::decide(
    const std::vector<PermissionSettingsWindow>& windows, std::optional<std::uint32_t> frontmostWindowID,
    bool settingsFrontmost, bool appFrontmost, double now) {
    const QStringList& expected = settingsWindowTitles(permission);
    const double elapsed = now - openedAt;
    if (!windowID) {
        if (!settingsFrontmost) {
            return elapsed > kGiveUpAfter ? Decision(Dismiss{}) : Decision(Hide{});
        }
        const auto match =
            std::find_if(windows.begin(), windows.end(), [&](const PermissionSettingsWindow& window) {
                return expected.contains(window.title.value_or(QString()));
            });
        if (match != windows.end()) {
            windowID = match->id;
            title = match->title;
            verified = true;
        } else if (elapsed < kTitleGrace) {
            return Hide{};
        } else if (windows.empty()) {
            return elapsed > kGiveUpAfter ? Decision(Dismiss{}) : Decision(Hide{});
        } else {
            // The title is stored with the window, so a later change of title ends the guide.
            windowID = windows.back().id;
            title = windows.back().title;
            verified = false;
        }
    }

    const auto followed =
        std::find_if(windows.begin(), windows.end(),
                     [&](const PermissionSettingsWindow& window) { return window.id == *windowID; });
    if (followed == windows.end()) {
        return Dismiss{};
    }
    // A window picked without a title is judged when its title first appears: a page title
    // verifies it, another one ends the guide.
    if (!title && followed->title) {
        if (!expected.contains(*followed->title)) {
            return Dismiss{};
        }
        title = followed->title;
        verified = true;
    } else if (title && followed->title != title) {
        return Dismiss{};
    }

    if (!settingsFrontmost) {
        // A verified guide waits out any application in front; an unverified one waits only for
        // ours.
        return appFrontmost || verified ? Decision(Hide{}) : Decision(Dismiss{});
    }
    if (frontmostWindowID == followed->id) {
        return Show{*followed, verified};
    }
    return Hide{};
}

}  // namespace brimvale
