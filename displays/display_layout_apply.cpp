/*
 * Moves the system from one mirror layout to another and waits until the change can be read back.
 * The base is first compared with the target's displays and with a fresh read, then the
 * differences go into a single transaction, and reads follow until the expected layout appears.
 * Failures leave as exceptions.
 */
#include "displays/display_layout_apply.h"

#include "platform/display/display_services.h"

#include <algorithm>
#include <thread>

namespace brimvale {

namespace {

constexpr int kVerifyReads = 10;
constexpr std::chrono::milliseconds kVerifyPause{100};

// Empty means that the display mirrors nothing, so starting, stopping and switching sources all
// compare as differences.
std::optional<std::uint32_t> sourceOf(const DisplayMirrorLayout& layout, std::uint32_t id) {
    const auto found = layout.sources.find(id);
    return found != layout.sources.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace

std::vector<std::uint32_t> changedDisplays(const DisplayMirrorLayout& target, const DisplayMirrorLayout& base) {
    std::vector<std::uint32_t> changed;
    for (const std::uint32_t id : target.online) {
        if (sourceOf(target, id) != sourceOf(base, id)) {
            changed.push_back(id);
        }
    }
    return changed;  // the set's order: ascending
}

void applyMirrorLayout(DisplayServices& services, const DisplayMirrorLayout& target, const DisplayMirrorLayout& base,
                       const DisplayExclusion& exclude, const DisplaySleep& sleep) {
    if (target.online != base.online) {
        throw DisplayConfigurationError::displaysChanged();
    }
    // Catches a change made since the base was read, before any configuration starts.
    if (readMirrorLayout(services, exclude) != base) {
        throw DisplayConfigurationError::displaysChanged();
    }
    const std::vector<std::uint32_t> changed = changedDisplays(target, base);
    if (changed.empty()) {
        return;
    }
    if (const int code = services.beginConfiguration()) {
        throw DisplayConfigurationError::displayServer(code);
    }
    // A failed step cancels the open transaction before throwing, so the steps queued before it
    // are not completed.
    const auto configure = [&](int code) {
        if (code != 0) {
            services.cancelConfiguration();
            throw DisplayConfigurationError::displayServer(code);
        }
    };
    // Changed displays that mirrored something are released before any is attached. Going from 3
    // mirroring 2 to 2 mirroring 3, display 3 is freed first, so 2 is not attached to a display
    // that still mirrors.
    for (const std::uint32_t id : changed) {
        if (base.sources.contains(id)) {
            configure(services.configureMirror(id, 0));
        }
    }
    // When the main display is to mirror another, that source takes the origin in its place.
    if (const auto mainSource = sourceOf(target, services.mainDisplay())) {
        configure(services.configureOrigin(*mainSource, 0, 0));
    }
    for (const std::uint32_t id : changed) {
        if (const auto source = sourceOf(target, id)) {
            configure(services.configureMirror(id, *source));
        }
    }
    if (const int code = services.completeConfiguration()) {
        throw DisplayConfigurationError::displayServer(code);
    }

    std::set<std::uint32_t> involved;
    for (const auto& [display, source] : target.sources) {
        involved.insert(display);
        involved.insert(source);
    }
    DisplayMirrorLayout expected{{}, target.sources};
    // An excluded display counts only while it takes part in mirroring. One that stops drops out
    // of later reads, so it must be missing here too.
    for (const std::uint32_t id : target.online) {
        if (belongsToLayout(id, involved, exclude)) {
            expected.online.insert(id);
        }
    }
    for (int read = 0; read <= kVerifyReads; ++read) {
        if (readMirrorLayout(services, exclude) == expected) {
            return;
        }
        // No pause follows the last read, so ten pauses separate eleven reads.
        if (read < kVerifyReads) {
            if (sleep) {
                sleep(kVerifyPause);
            } else {
                std::this_thread::sleep_for(kVerifyPause);
            }
        }
    }
    // The transaction is already complete here, and nothing is rolled back.
    throw DisplayConfigurationError::layoutMismatch();
}

}  // namespace brimvale
