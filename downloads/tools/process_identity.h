#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

namespace brimvale {

// "<pid> <start seconds since 1970> <microseconds>" of a live process, from field 22 of
// /proc/<pid>/stat and the boot time in /proc/stat; nullopt for no such process, a pid below 1,
// or one that has exited and waits to be reaped. A later process given the same pid has another
// start time, so the text tells the two apart.
std::optional<QString> processIdentity(pid_t pid);

// Whether two identities name one process. The kernel derives the boot time from the wall clock,
// so while the clock is being slewed it can read one second apart between two reads: the start
// seconds may differ by one, the pid and the microseconds must not.
bool sameProcessIdentity(const QString& a, const QString& b);

// Whether `pid` is alive with `identity`.
bool hasProcessIdentity(pid_t pid, const QString& identity);

// Sends `signal` to the process group whose id is `pid`, and to `pid` alone when that fails,
// but only while `pid` still has `identity`: a pid handed to another process is never signalled.
// Returns whether a signal went out.
bool signalIfSame(pid_t pid, const QString& identity, int signal);

}  // namespace brimvale
