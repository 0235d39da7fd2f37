/*
 * Matches the text a command wrote against known phrases and returns the sentence that tells the
 * user which setting to change, or nothing when no phrase fits. The checks run in a fixed order
 * and the first match wins, so one output yields at most one sentence. No state is kept between
 * calls.
 */
#include "containers/tool/container_runtime_refusal.h"

#include <QtGlobal>

#include <initializer_list>

namespace brimvale {

namespace {

// Stops at the first word found anywhere in the text, ignoring case, so "rlimit" also matches
// "RLIMIT_NOFILE" and "setrlimit".
bool mentions(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<const char*> containerRuntimeRefusal(const QString& output) {
    // Podman refuses every command, not only runs, while a storage.conf names a driver and no
    // folders (what this project's set-up script once wrote).
    if (mentions(output, {"runroot must be set", "graphroot must be set"})) {
        // The macro marks the literal for translation and yields it unchanged, so the returned
        // pointer stays valid for the whole run and still has to be looked up before it is shown.
        return QT_TRANSLATE_NOOP(
            "Localizable",
            "Podman's storage.conf names no folders for its containers. Add runroot and graphroot "
            "under [storage] in storage.conf (scripts/setup-containers writes both), or remove "
            "the file to use Podman's defaults.");
    }
    // Limits first: the runtime words their refusal as a permission error, which a control group
    // refusal can also be.
    if (mentions(output, {"rlimit", "ulimit"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "This system does not let the container runtime set the container's resource limits. "
                                 "Add default_ulimits = [] under [containers] in containers.conf.");
    }
    if (mentions(output, {"cgroup"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "The container runtime cannot use control groups on this system. Set "
                                 "cgroup_manager = \"cgroupfs\" under [engine] in containers.conf, and leave CPUs and "
                                 "memory empty.");
    }
    // "overlay" can be just part of a path or a driver's name, so a second phrase must occur with
    // it. "mounting overlay at ...: invalid argument" qualifies through both "mount" and "invalid
    // argument".
    const bool overlayRefused = mentions(output, {"overlay"}) &&
                                mentions(output, {"not supported", "mount", "invalid argument", "operation not permitted"});
    if (overlayRefused || mentions(output, {"graph driver", "storage driver", "driver not supported",
                                            "database configuration mismatch"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "Podman's storage does not work on this system. Set driver = \"vfs\" under [storage] "
                                 "in storage.conf, then run podman system reset, which removes images and containers.");
    }
    return std::nullopt;
}

}  // namespace brimvale
