#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Runs work that waits on the disk (a record saved and synced, a part file prepared) on the
// global thread pool and resumes the caller on its own thread when it is done, with the work's
// exception if it threw. The caller's thread (the queue's main thread) and the other downloads
// never wait on a sync meanwhile.
QCoro::Task<> runBlocking(std::function<void()> work);

}  // namespace brimvale
