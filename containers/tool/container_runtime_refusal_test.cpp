/*
 * Feeds sample error outputs to containerRuntimeRefusal and checks which kind of advice comes
 * back. The sentence is first reduced to a Refusal by the setting it names, so the table can state
 * a kind for each output, and the wording around that setting can change without breaking the
 * test.
 */
#include "containers/tool/container_runtime_refusal.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

enum class Refusal { none, limits, controlGroups, storage, storageFolders };

// Recognises a sentence by the configuration words in it. A missing sentence gives none, and so
// does one that holds none of these words.
Refusal kindOf(const std::optional<const char*>& sentence) {
    if (!sentence) {
        return Refusal::none;
    }
    const QString text = QString::fromUtf8(*sentence);
    if (text.contains(QStringLiteral("default_ulimits"))) {
        return Refusal::limits;
    }
    if (text.contains(QStringLiteral("cgroup_manager"))) {
        return Refusal::controlGroups;
    }
    // Must come before the last check: the advice about folders also mentions storage.conf and
    // would otherwise be counted as storage.
    if (text.contains(QStringLiteral("runroot and graphroot"))) {
        return Refusal::storageFolders;
    }
    return text.contains(QStringLiteral("storage.conf")) ? Refusal::storage : Refusal::none;
}

// What podman 4.3 and runc print on machines set up unlike the one it expects, and failures of
// the container itself, which keep podman's own words.
TEST(ContainerRuntimeRefusal, NamesWhatToChangeForTheMachinesRefusalsOnly) {
    // The sample with the database mismatch names overlay but has none of the phrases that must
    // accompany it, so it is recognised by "graph driver" instead. The last four samples expect
    // none, including the empty output, in which no phrase can occur.
    const struct {
        const char* output;
        Refusal expected;
    } cases[] = {
        {"Error: runc: runc create failed: unable to start container process: error during container init: error "
         "setting rlimits for ready process: error setting rlimit type 7: operation not permitted: OCI permission "
         "denied",
         Refusal::limits},
        {"Error: crun: setrlimit `RLIMIT_NOFILE`: Operation not permitted: OCI permission denied", Refusal::limits},
        {"Error: runc: runc create failed: unable to start container process: unable to apply cgroup configuration: "
         "mkdir /sys/fs/cgroup/cpuset/libpod_parent: read-only file system: OCI runtime error",
         Refusal::controlGroups},
        {"Error: OCI runtime error: runc: cgroups: cgroup mountpoint does not exist", Refusal::controlGroups},
        {"Error: kernel does not support overlay fs: 'overlay' is not supported over xfs at "
         "\"/var/lib/containers/storage/overlay\": backing file system is unsupported for this graph driver",
         Refusal::storage},
        {"Error: database storage graph driver \"overlay\" does not match our storage graph driver \"vfs\": database "
         "configuration mismatch",
         Refusal::storage},
        {"Error: mounting overlay at /var/lib/containers/storage/overlay/l: invalid argument",
         Refusal::storage},
        {"Failed to obtain podman configuration: runroot must be set", Refusal::storageFolders},
        {"Error: localhost/not-there:1: image not known", Refusal::none},
        {"Error: the container name \"bv-web\" is already in use by 52815b905d66. You have to remove that container "
         "to be able to reuse that name: that name is already in use",
         Refusal::none},
        {"Error: runc: runc create failed: unable to start container process: exec: \"nosuch\": executable file not "
         "found in $PATH: OCI runtime attempted to invoke a command that was not found",
         Refusal::none},
        {"", Refusal::none},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the remaining cases run after a mismatch, and the printed output shows
        // which sample failed.
        EXPECT_EQ(kindOf(containerRuntimeRefusal(QString::fromUtf8(c.output))), c.expected) << c.output;
    }
}

}  // namespace
}  // namespace brimvale
