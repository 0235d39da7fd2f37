/*
 * Runs one table of stored values through both port readers, giving each row a new defaults file
 * so that no value carries over to the next.
 */
#include "app/lifetime/remote_control_port.h"

#include "core/user_defaults.h"
#include "foundation/connections/saved_mac_endpoint.h"
#include "media/system_audio_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// What each stored value gives: the standard ports when absent or out of range; the audio port
// alone may be 0, which lets the system pick one.
TEST(RemoteControlPortTest, StoredValuesGiveThePortOrTheStandardOne) {
    struct Case {
        std::optional<std::int64_t> stored;
        std::uint16_t control;
        std::uint16_t audio;
    };
    const std::uint16_t standardControl = SavedMacEndpoint::kPort;
    const std::uint16_t standardAudio = SystemAudioHost::kListeningPort;
    // The rows sit on both sides of the limits: 65535 is kept and 65536 refused, -1 is refused by
    // both readers, and 0 is kept for audio only.
    const Case cases[] = {
        {std::nullopt, standardControl, standardAudio},
        {40123, 40123, 40123},
        {65535, 65535, 65535},
        {0, standardControl, 0},
        {-1, standardControl, standardAudio},
        {65536, standardControl, standardAudio},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
        // For the absent row neither key is written, so the default passed to integerValue() is
        // tested, not the range check.
        if (c.stored) {
            defaults.setInteger(kRemoteControlPortKey, *c.stored);
            defaults.setInteger(kRemoteAudioPortKey, *c.stored);
        }
        // Tells which row failed, since all rows share the same two expectations.
        const std::string label = c.stored ? std::to_string(*c.stored) : std::string("absent");
        EXPECT_EQ(remoteControlPort(defaults), c.control) << label;
        EXPECT_EQ(remoteAudioPort(defaults), c.audio) << label;
    }
}

}  // namespace
}  // namespace brimvale
