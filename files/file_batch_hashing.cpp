/*
 * Hashes a list of files on up to four threads, the calling one included. The workers draw indexes
 * from one atomic counter, so each job belongs to a single worker and its digest needs no lock.
 */
#include "files/file_batch_session_parts.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace brimvale::batchwire {

void hashFiles(const BeneathRoot& root, std::vector<HashJob>& jobs) {
    constexpr unsigned kMaxThreads = 4;
    // hardware_concurrency may return 0, which the clamp raises to 1. Three jobs on eight cores
    // give three threads, two of them helpers.
    const std::size_t threads =
        std::min<std::size_t>(jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
    std::atomic<std::size_t> next = 0;
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        for (std::size_t at = next++; at < jobs.size(); at = next++) {
            try {
                jobs[at].digest = hashFile(root, jobs[at].relative);
            } catch (...) {
                std::scoped_lock lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                next = jobs.size();  // the others stop at their next file
                return;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < threads; ++i) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // Read without the lock because every helper has been joined by now.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace brimvale::batchwire
