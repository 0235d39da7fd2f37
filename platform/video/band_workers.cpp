/*
 * Keeps threads waiting between rounds. run() publishes a job under the mutex, wakes the workers,
 * does band 0 itself and waits until the last worker has counted itself out.
 */
#include "platform/video/band_workers.h"

#include <algorithm>

namespace brimvale {

BandWorkers::BandWorkers(int bands) {
    // Starts at 1 because band 0 belongs to the caller; a count below 1 is treated as 1.
    for (int band = 1; band < std::max(bands, 1); ++band) {
        threads_.emplace_back([this, band] { work(band); });
    }
}

BandWorkers::~BandWorkers() {
    {
        std::scoped_lock lock(mutex_);
        ending_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void BandWorkers::run(const std::function<void(int band)>& job) {
    {
        std::scoped_lock lock(mutex_);
        // A pointer is enough, since run() does not return before the workers are done with the
        // job.
        job_ = &job;
        running_ = static_cast<int>(threads_.size());
        ++round_;
    }
    started_.notify_all();
    job(0);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
    job_ = nullptr;
}

void BandWorkers::work(int band) {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing rounds ignores spurious wakeups and keeps a worker from taking the same
            // job twice.
            started_.wait(lock, [&] { return ending_ || round_ != seen; });
            if (ending_) {
                return;
            }
            seen = round_;
            job = job_;
        }
        (*job)(band);
        bool last = false;
        {
            std::scoped_lock lock(mutex_);
            last = --running_ == 0;
        }
        if (last) {
            finished_.notify_one();
        }
    }
}

}  // namespace brimvale
