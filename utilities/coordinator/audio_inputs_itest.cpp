// The recording page's inputs against the private PulseAudio daemon: its null input is listed,
// the monitors of its outputs are not, and an input loaded meanwhile appears at the next listing.
#include "platform/audio/audio_input_devices.h"

#include "testing/support/wait_until.h"

#include <QProcess>

#include <atomic>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Asks for a fresh listing at each call, and checks on the way that every input has a description
// to show.
QStringList inputNames() {
    QStringList names;
    for (const AudioInputDevice& device : listAudioInputs()) {
        EXPECT_FALSE(device.description.isEmpty()) << device.name.toStdString();
        names << device.name;
    }
    return names;
}

TEST(AudioInputsOnPulse, ListsInputsButNotTheMonitorsOfOutputsAndTellsWhenTheyChange) {
    // Atomic so that the watch may count from another thread, and declared before the watch so
    // that it is destroyed after it.
    std::atomic<int> changes{0};
    const std::unique_ptr<AudioInputWatch> watch = watchAudioInputs([&] { ++changes; });
    ASSERT_NE(watch, nullptr);
    const QStringList before = inputNames();
    EXPECT_TRUE(before.contains(QStringLiteral("microphone"))) << before.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : before) {
        EXPECT_FALSE(name.endsWith(QStringLiteral(".monitor"))) << name.toStdString();
    }
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                                          QStringLiteral("source_name=listed_tone")});
    ASSERT_TRUE(pactl.waitForFinished(20000));
    // On loading, pactl prints the number of the new module, which the unloading below needs.
    const QString module = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(inputNames().contains(QStringLiteral("listed_tone")));
    // The listing is checked at once, but the notice comes in its own time and has to be waited
    // for.
    EXPECT_TRUE(testing::waitUntil([&] { return changes.load() >= 1; })) << "no word of the new input";
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("unload-module"), module});
    ASSERT_TRUE(pactl.waitForFinished(20000));
    // Unloading the module takes its source away, so the name must be gone from a new listing.
    EXPECT_FALSE(inputNames().contains(QStringLiteral("listed_tone")));
    EXPECT_TRUE(testing::waitUntil([&] { return changes.load() >= 2; })) << "no word of the input going";
}

}  // namespace
}  // namespace brimvale
