#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace brimvale {

// What the controller shows of a running stream, once a second.
struct StreamStatistics {
    double videoMbps = 0;
    double receivedFPS = 0;
    std::optional<double> roundTripMilliseconds;  // none without a sample in the last 6 seconds
    bool sustainedHighLatency = false;            // above 300 ms for 10 seconds without a break

    friend bool operator==(const StreamStatistics&, const StreamStatistics&) = default;
};

// Received video bytes and packets over one measuring window. Times are seconds of uptime.
struct VideoTrafficMeter {
    std::optional<double> beganAt;
    std::int64_t bytes = 0;
    std::int64_t frames = 0;

    void begin(double now);
    void count(std::int64_t payloadBytes);
    // (megabits per second, frames per second) since the window began, which then restarts at
    // now; (0, 0) and no change before a stream or when no time has passed.
    std::pair<double, double> sample(double now);
};

// Round trips of the session's pings.
struct LatencyProbe {
    std::int64_t sequence = 0;
    std::map<std::int64_t, double> pending;  // ping number to its send time
    std::optional<std::pair<double, double>> lastSample;  // (time, milliseconds)
    std::optional<double> highLatencySince;

    static bool isRecent(double sendTime, double now) { return now - sendTime < 10; }
    // Drops pings too old to answer, and returns the number of the next ping, sent at now.
    std::int64_t nextPing(double now);
    void receive(std::int64_t ping, double now);
    // The statistics' round trip and sustained flag at now.
    std::pair<std::optional<double>, bool> roundTrip(double now) const;
};

// 0 for no value, 1 below 100 ms, 2 below 200 ms, 3 up to 300 ms, 4 above.
int latencyBand(std::optional<double> milliseconds);
// The round trip in whole milliseconds, with "<" or ">" when rounding crossed a band's edge.
std::optional<QString> roundTripText(std::optional<double> milliseconds);

}  // namespace brimvale
