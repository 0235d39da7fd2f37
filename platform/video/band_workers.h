#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brimvale {

// Runs one job per band of a picture at once: the calling thread takes band 0, threads of its
// own the others, and run() returns when every band is done. For work a codec's own threads
// cannot take (the encoder's colour conversion runs beside x264, whose threads are its own).
class BandWorkers {
public:
    explicit BandWorkers(int bands);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int bands() const { return static_cast<int>(threads_.size()) + 1; }
    // `job` is called once with each band from 0 to bands() - 1, and must not throw. One caller
    // at a time.
    void run(const std::function<void(int band)>& job);

private:
    void work(int band);

    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable finished_;
    const std::function<void(int)>* job_ = nullptr;
    std::uint64_t round_ = 0;
    int running_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace brimvale
