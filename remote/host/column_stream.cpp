/*
 * Works out a column's label and its share of the session's bit rate.
 */
#include "remote/host/column_stream.h"

#include <QStringList>

#include <algorithm>

namespace brimvale {

namespace {
constexpr double kLeastColumnRateMbps = 0.25;
}  // namespace

QString columnSourceName(int index) {
    static const QStringList names = {QStringLiteral("Left"), QStringLiteral("Conversation"),
                                      QStringLiteral("Right")};
    // An index out of range takes the nearest name: -1 gives Left, 5 gives Right.
    return QStringLiteral("ChatGPT · ") + names.value(std::clamp(index, 0, 2));
}

SessionConfiguration columnStreamConfiguration(SessionConfiguration configuration, double columnWidth) {
    configuration.videoScale = VideoScale::full;
    // A zero width would divide by zero below, so the rate then stays as requested.
    if (configuration.quality == VideoQuality::custom && configuration.size.width > 0) {
        const double share = columnWidth / static_cast<double>(configuration.size.width);
        // 800 of 2,400 at 6 Mbit/s gives 2; 100 of 2,400 at 0.5 gives about 0.02, raised to 0.25.
        configuration.customBitRateMbps = std::max(configuration.customBitRateMbps * share, kLeastColumnRateMbps);
    }
    return configuration;
}

}  // namespace brimvale
