#include "core/cancellable_sleep.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/remote_microphone_wire.h"
#include "link/wire/tolm_error.h"
#include "media/controller_microphone.h"
#include "media/remote_microphone_client.h"
#include "media/remote_microphone_device.h"
#include "media/remote_microphone_host.h"
#include "media/system_audio_host.h"
#include "media/system_audio_player.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/computer_audio_source.h"
#include "platform/audio/microphone_capture.h"
#include "platform/audio/virtual_microphone.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/tls_psk_network.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The index of a sink by name, from `pactl list short sinks`.
QString sinkIndex(const QString& name) {
    for (const QString& line : run(QStringLiteral("pactl"), {"list", "short", "sinks"}).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1 && fields[1] == name) {
            return fields[0];
        }
    }
    return {};
}

// The capture's own output: its name starts with this and goes on with the process and capture.
QString captureSinkIndex() {
    for (const QString& line : run(QStringLiteral("pactl"), {"list", "short", "sinks"}).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1 && fields[1].startsWith(QStringLiteral("brimvale_computer_audio_"))) {
            return fields[0];
        }
    }
    return {};
}

// The sink each playing program is on, from `pactl list short sink-inputs`.
QStringList sinksOfPrograms() {
    QStringList sinks;
    for (const QString& line : run(QStringLiteral("pactl"), {"list", "short", "sink-inputs"}).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1) {
            sinks.append(fields[1]);
        }
    }
    return sinks;
}

// A tone long enough to outlast the test, played by paplay on the default output.
class Tone {
public:
    Tone() {
        const QString wav = folder_.filePath(QStringLiteral("tone.wav"));
        QProcess make;
        make.start(QStringLiteral("ffmpeg"),
                   {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=60", "-ar", "48000",
                    "-ac", "2", wav});
        make.waitForFinished(60000);
        player_.start(QStringLiteral("paplay"), {wav});
    }
    ~Tone() {
        player_.kill();
        player_.waitForFinished(10000);
    }

private:
    QTemporaryDir folder_;
    QProcess player_;
};

// Records a sink's monitor and says when it has heard more than silence.
class Listener {
public:
    explicit Listener(const QString& sink) : sink_(sink) { start(); }
    ~Listener() {
        parec_.kill();
        parec_.waitForFinished(10000);
    }
    bool hearsSound() {
        // parec gives up when the server is busy as it connects; a listener keeps listening.
        if (parec_.state() == QProcess::NotRunning) {
            start();
        }
        parec_.waitForReadyRead(100);
        const QByteArray bytes = parec_.readAllStandardOutput();
        const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
            if (std::abs(samples[i]) > 2000) {
                return true;
            }
        }
        return false;
    }

private:
    void start() {
        parec_.start(QStringLiteral("parec"),
                     {"-d", sink_ + ".monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=2"});
    }

    QString sink_;
    QProcess parec_;
};

// The latency a sink was set up with, from `pactl list sinks` ("configured N usec"), in ms.
int configuredLatencyMs(const QString& sinkName) {
    bool inSink = false;
    for (const QString& line : run(QStringLiteral("pactl"), {"list", "sinks"}).split('\n')) {
        const QString text = line.trimmed();
        if (text.startsWith(QStringLiteral("Name: "))) {
            inSink = text.mid(6) == sinkName;
        }
        const qsizetype at = text.indexOf(QStringLiteral("configured "));
        if (inSink && text.startsWith(QStringLiteral("Latency: ")) && at >= 0) {
            return text.mid(at + 11).section(' ', 0, 0).toInt() / 1000;
        }
    }
    return -1;
}

// Hands every captured chunk to the player, in packets of whole frames.
ComputerAudioSource::ChunkHandler into(SystemAudioPlayer& player) {
    return [&player](const QByteArray& chunk) {
        for (qsizetype at = 0; at < chunk.size(); at += 19200) {
            player.enqueue(chunk.mid(at, 19200));
        }
    };
}

TEST(ComputerAudio, WhatAProgramPlaysReachesThePlayerAndItsOutputComesBackAfterwards) {
    const QString speakers = sinkIndex(QStringLiteral("speakers"));
    ASSERT_FALSE(speakers.isEmpty()) << "the pulseaudio fixture makes the speakers output";
    Tone tone;
    ASSERT_TRUE(
        waitUntil([&] { return sinksOfPrograms() == QStringList{speakers}; }, std::chrono::seconds(30)));
    const QString headsetIndex = sinkIndex(QStringLiteral("headset"));
    SystemAudioPlayer player(pulsePlayback("headset"));
    std::vector<QString> errors;
    player.onError = [&errors](const QString& text) { errors.push_back(text); };
    Listener headset(QStringLiteral("headset"));
    {
        const auto capture = startComputerAudio(into(player));
        const QString ours = captureSinkIndex();
        ASSERT_FALSE(ours.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return sinksOfPrograms().contains(ours); }, std::chrono::seconds(30)));
        EXPECT_FALSE(sinksOfPrograms().contains(speakers)) << "the program is quiet locally";
        EXPECT_TRUE(waitUntil([&] { return headset.hearsSound(); }, std::chrono::seconds(30)))
            << "the tone reaches the player's output";
        // Frames come only as fast as they are played: an output told to render far ahead of
        // them underruns and rewinds all the time, and under load what it plays stays silent.
        const int latency = configuredLatencyMs(QStringLiteral("headset"));
        EXPECT_GT(latency, 0);
        EXPECT_LT(latency, 200) << "the player's output renders " << latency << " ms ahead";
    }
    // The tone is back on the speakers; the player's own stream stayed on the headset throughout.
    EXPECT_TRUE(waitUntil(
        [&] {
            return sinksOfPrograms() == QStringList{speakers, headsetIndex};
        },
        std::chrono::seconds(30)))
        << "local playback comes back: " << sinksOfPrograms().join(',').toStdString();
    EXPECT_TRUE(captureSinkIndex().isEmpty());
    player.stop();
    player.drain();
    EXPECT_TRUE(errors.empty());
}

TEST(ComputerAudio, AProgramThatStartsDuringCaptureIsTakenTooAndReturnedToTheDefault) {
    const QString speakers = sinkIndex(QStringLiteral("speakers"));
    std::mutex mutex;
    qsizetype heard = 0;
    {
        const auto capture = startComputerAudio([&](const QByteArray& chunk) {
            std::scoped_lock lock(mutex);
            heard += chunk.size();
        });
        const QString ours = captureSinkIndex();
        Tone tone;
        ASSERT_TRUE(
            waitUntil([&] { return sinksOfPrograms() == QStringList{ours}; }, std::chrono::seconds(30)));
        ASSERT_TRUE(waitUntil([&] {
            std::scoped_lock lock(mutex);
            return heard > 48000 * 4 / 10;
        }));
        std::scoped_lock lock(mutex);
        EXPECT_EQ(heard % 4, 0) << "whole frames";
    }
    EXPECT_TRUE(sinksOfPrograms().isEmpty() || sinksOfPrograms() == QStringList{speakers});
}

// A capture's output outlives a process that died while capturing (modules stay with the server):
// the next capture must not take it for its own.
TEST(ComputerAudio, AnOutputLeftByAProcessThatDiedTakesNothing) {
    // Named as a capture of this build or of an earlier one (which used one fixed name) would.
    QStringList leftOver;
    QStringList stale;
    for (const QString& name :
         {QStringLiteral("brimvale_computer_audio"), QStringLiteral("brimvale_computer_audio_1_1")}) {
        leftOver << run(QStringLiteral("pactl"), {"load-module", "module-null-sink", "sink_name=" + name})
                        .trimmed();
        stale << sinkIndex(name);
        ASSERT_FALSE(leftOver.last().isEmpty() || stale.last().isEmpty());
    }
    std::mutex mutex;
    qsizetype heard = 0;
    {
        const auto capture = startComputerAudio([&](const QByteArray& chunk) {
            std::scoped_lock lock(mutex);
            heard += chunk.size();
        });
        Tone tone;
        EXPECT_TRUE(waitUntil([&] {
            std::scoped_lock lock(mutex);
            return heard > 48000 * 4 / 10;
        })) << "the tone went to an output left behind";
        for (const QString& index : stale) {
            EXPECT_FALSE(sinksOfPrograms().contains(index));
        }
    }
    for (const QString& module : leftOver) {
        run(QStringLiteral("pactl"), {"unload-module", module});
    }
}

// The names of the capture outputs loaded now, in order.
QStringList captureSinkNames() {
    QStringList names;
    for (const QString& line : run(QStringLiteral("pactl"), {"list", "short", "sinks"}).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1 && fields[1].startsWith(QStringLiteral("brimvale_computer_audio"))) {
            names.append(fields[1]);
        }
    }
    names.sort();
    return names;
}

// A capture in a process of its own, once its output is made.
std::unique_ptr<testing::LineReadingProcess> startHolder() {
    auto holder = std::make_unique<testing::LineReadingProcess>(
        QStringLiteral(BRIMVALE_COMPUTER_AUDIO_HOLDER), QStringList{});
    EXPECT_FALSE(holder->waitForLine("CAPTURING").isEmpty()) << holder->output().constData();
    return holder;
}

// A host killed while capturing leaves its output loaded with the server (modules outlive their
// client). The next capture unloads it, and the fixed-name output of earlier builds, but leaves
// the output of a capture still running in another process.
TEST(ComputerAudio, OutputsOfKilledCapturesGoAtTheNextStartWhileARunningOnesStays) {
    const auto running = startHolder();
    const QStringList runningSinks = captureSinkNames();
    ASSERT_EQ(runningSinks.size(), 1) << runningSinks.join(' ').toStdString();
    {
        const auto killed = startHolder();
        killed->stop(SIGKILL);
    }
    const QString legacy =
        run(QStringLiteral("pactl"), {"load-module", "module-null-sink", "sink_name=brimvale_computer_audio"})
            .trimmed();
    ASSERT_FALSE(legacy.isEmpty());
    ASSERT_EQ(captureSinkNames().size(), 3)
        << "the killed capture's output was not left behind: " << captureSinkNames().join(' ').toStdString();
    {
        const auto capture = startComputerAudio([](const QByteArray&) {});
        const QStringList now = captureSinkNames();
        ASSERT_EQ(now.size(), 2) << now.join(' ').toStdString();
        EXPECT_TRUE(now.contains(runningSinks.front())) << "the running capture's output was unloaded";
        EXPECT_TRUE(
            now.filter(QStringLiteral("brimvale_computer_audio_%1_").arg(QCoreApplication::applicationPid()))
                .size() == 1)
            << now.join(' ').toStdString();
    }
    EXPECT_EQ(captureSinkNames(), runningSinks);
    running->process().closeWriteChannel();
    EXPECT_TRUE(running->finish());
    EXPECT_TRUE(captureSinkNames().isEmpty()) << captureSinkNames().join(' ').toStdString();
}

TEST(ComputerAudio, WithoutASoundServerTheStartFailsWithItsSentence) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/brimvale-native");
    try {
        startComputerAudio([](const QByteArray&) {});
        ADD_FAILURE() << "started without a server";
    } catch (const AudioError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Create computer audio channel failed (-1)."));
    }
    qputenv("PULSE_SERVER", qgetenv("BRIMVALE_PULSE_SERVER"));
}

QString defaultSource() {
    for (const QString& line : run(QStringLiteral("pactl"), {"info"}).split('\n')) {
        if (line.startsWith(QStringLiteral("Default Source: "))) {
            return line.mid(16).trimmed();
        }
    }
    return {};
}

// Whether blocks written to the host's input reach a program that records from it: a loud square
// wave, 100 ms a block, as the controller sends them, recorded by parecord from "brimvale_mic".
void expectTheVoiceIsRecorded(RemoteMicrophoneDevice& device, const QString& folder) {
    QProcess record;
    const QString wav = folder + QStringLiteral("/voice.wav");
    record.start(QStringLiteral("parecord"),
                 {"-d", "brimvale_mic", "--format=s16le", "--rate=48000", "--channels=1", wav});
    ASSERT_TRUE(waitUntil([&] { return device.isCapturing(); }, std::chrono::seconds(30)));
    QByteArray block(9600, '\0');
    for (int i = 0; i < 4800; ++i) {
        const std::int16_t sample = (i / 24) % 2 != 0 ? 12000 : -12000;
        block[2 * i] = static_cast<char>(sample & 0xff);
        block[2 * i + 1] = static_cast<char>((sample >> 8) & 0xff);
    }
    for (int i = 0; i < 6; ++i) {  // what the pipe holds at once
        ASSERT_NO_THROW(device.write(block));
    }
    device.write(QByteArray(9601, '\1'));  // not a block: ignored
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(wav).size() > 9600 * 4; }, std::chrono::seconds(30)));
    record.terminate();
    ASSERT_TRUE(record.waitForFinished(30000));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    const auto* samples = reinterpret_cast<const std::int16_t*>(recorded.constData() + 44);
    int loud = 0;
    for (qsizetype i = 0; i < (recorded.size() - 44) / 2; ++i) {
        loud += std::abs(samples[i]) > 10000 ? 1 : 0;
    }
    EXPECT_GT(loud, 4800 * 3) << "the voice reached the recording";
    QFile::remove(wav);
}

TEST(RemoteMicrophoneDevice, BlocksFromTheControllerAreRecordedAndThePreviousInputReturns) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    RemoteMicrophoneDevice device({&connectVirtualMicrophone, &defaults, [](std::chrono::milliseconds d) {
                                       return sleepFor(d, CancellationToken());
                                   }});
    run(QStringLiteral("pactl"), {"set-default-source", "microphone"});
    ASSERT_EQ(defaultSource(), QStringLiteral("microphone"));
    runSync(device.prepare());
    EXPECT_EQ(defaultSource(), QStringLiteral("brimvale_mic"));
    EXPECT_TRUE(device.isActive());
    EXPECT_EQ(defaults.stringValue(RemoteMicrophoneDevice::kPreviousInputKey), QStringLiteral("microphone"));
    EXPECT_FALSE(device.isCapturing());
    ASSERT_NO_FATAL_FAILURE(expectTheVoiceIsRecorded(device, folder.path()));

    device.release();
    EXPECT_EQ(defaultSource(), QStringLiteral("microphone"));
    EXPECT_FALSE(defaults.contains(RemoteMicrophoneDevice::kPreviousInputKey));
}

// The host's microphone inputs loaded now ("brimvale_mic" pipe sources): each module's index and
// the FIFO it reads.
std::vector<std::pair<QString, QString>> microphoneInputs() {
    std::vector<std::pair<QString, QString>> inputs;
    static const QRegularExpression fifo(QStringLiteral("file='?([^' ]+)"));
    for (const QString& line : run(QStringLiteral("pactl"), {"list", "short", "modules"}).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 2 && fields[1] == QLatin1String("module-pipe-source") &&
            fields[2].contains(QLatin1String("source_name=brimvale_mic"))) {
            inputs.emplace_back(fields[0], fifo.match(fields[2]).captured(1));
        }
    }
    return inputs;
}

// A host's microphone input in a process of its own, once it feeds the input.
std::unique_ptr<testing::LineReadingProcess> startMicrophoneHolder(const QString& settings) {
    auto holder = std::make_unique<testing::LineReadingProcess>(QStringLiteral(BRIMVALE_MICROPHONE_HOLDER),
                                                                QStringList{settings});
    EXPECT_FALSE(holder->waitForLine("FEEDING").isEmpty()) << holder->output().constData();
    return holder;
}

// With "microphone" the default input, a host's input held in a process of its own (noting the
// input it replaced in `settings`) until that process is killed with SIGKILL, as a host started
// again later finds it: the server has dropped the killed client.
void killAHostFeedingItsInput(const QString& settings) {
    run(QStringLiteral("pactl"), {"set-default-source", "microphone"});
    const auto killed = startMicrophoneHolder(settings);
    ASSERT_EQ(defaultSource(), QStringLiteral("brimvale_mic"));
    const QString pid = QString::number(killed->process().processId());
    killed->stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] {
        return !run(QStringLiteral("pactl"), {"list", "clients"})
                    .contains(QStringLiteral("application.process.id = \"%1\"").arg(pid));
    }));
}

// A host killed while the controller's voice fed its input leaves the input loaded (modules outlive
// their client), its FIFO's folder on disk, and the input as the default one. The next run's input
// replaces it: one input is loaded, the old folder is gone, the voice reaches a recording, and
// the end gives back the input the killed run had replaced when its settings survived, or leaves
// the server's own choice (never the dead input) when they did not.
TEST(RemoteMicrophoneDevice, TheInputOfAHostKilledWhileItFedItIsReplacedAtTheNextStart) {
    for (const bool settingsSurvived : {true, false}) {
        SCOPED_TRACE(settingsSurvived ? "the settings survived" : "the settings were lost");
        QTemporaryDir folder;
        const QString settings = folder.filePath(QStringLiteral("killed.ini"));
        ASSERT_NO_FATAL_FAILURE(killAHostFeedingItsInput(settings));
        const auto left = microphoneInputs();
        ASSERT_EQ(left.size(), 1u) << "the killed run's input was not left behind";
        const QString leftFolder = QFileInfo(left.front().second).absolutePath();
        ASSERT_TRUE(QFileInfo(leftFolder).isDir()) << leftFolder.toStdString();
        ASSERT_EQ(defaultSource(), QStringLiteral("brimvale_mic"));

        UserDefaults defaults(settingsSurvived ? settings : folder.filePath(QStringLiteral("new.ini")));
        RemoteMicrophoneDevice device({&connectVirtualMicrophone, &defaults, [](std::chrono::milliseconds d) {
                                           return sleepFor(d, CancellationToken());
                                       }});
        runSync(device.prepare());
        const auto now = microphoneInputs();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_NE(now.front().first, left.front().first) << "the dead input was taken for this run's";
        EXPECT_FALSE(QFileInfo::exists(leftFolder)) << "the killed run's folder stays";
        EXPECT_EQ(defaultSource(), QStringLiteral("brimvale_mic"));
        EXPECT_TRUE(device.isActive());
        ASSERT_NO_FATAL_FAILURE(expectTheVoiceIsRecorded(device, folder.path()));

        device.release();
        EXPECT_TRUE(microphoneInputs().empty());
        if (settingsSurvived) {
            EXPECT_EQ(defaultSource(), QStringLiteral("microphone"));
        } else {
            EXPECT_NE(defaultSource(), QStringLiteral("brimvale_mic"));
            EXPECT_FALSE(defaultSource().isEmpty());
        }
    }
}

// A host killed while the controller's voice fed its input, started again: before any session
// its start unloads the dead input and gives back the input it had replaced when the killed run's
// settings noted it, or leaves the server's own choice when they did not; an input the user chose
// since stays. A recording program then records from a live input, not from the dead one.
TEST(RemoteMicrophoneDevice, TheStartAfterAHostWasKilledGivesTheInputBack) {
    struct Case {
        const char* what;
        bool settingsSurvived;
        bool userChoseAnother;
    };
    for (const Case& c : {Case{"the settings survived", true, false}, Case{"the settings were lost", false, false},
                          Case{"the user chose an input since", true, true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString settings = folder.filePath(QStringLiteral("killed.ini"));
        ASSERT_NO_FATAL_FAILURE(killAHostFeedingItsInput(settings));
        const auto left = microphoneInputs();
        ASSERT_EQ(left.size(), 1u);
        const QString leftFolder = QFileInfo(left.front().second).absolutePath();
        if (c.userChoseAnother) {
            run(QStringLiteral("pactl"), {"set-default-source", "speakers.monitor"});
        }

        UserDefaults defaults(c.settingsSurvived ? settings : folder.filePath(QStringLiteral("new.ini")));
        RemoteMicrophoneDevice device({&connectVirtualMicrophone, &defaults, [](std::chrono::milliseconds d) {
                                           return sleepFor(d, CancellationToken());
                                       }});
        device.tidyAfterAnEarlierRun();
        EXPECT_TRUE(microphoneInputs().empty()) << "the killed run's input is still loaded";
        EXPECT_FALSE(QFileInfo::exists(leftFolder));
        EXPECT_FALSE(defaults.contains(RemoteMicrophoneDevice::kPreviousInputKey));
        if (c.userChoseAnother) {
            EXPECT_EQ(defaultSource(), QStringLiteral("speakers.monitor"));
        } else if (c.settingsSurvived) {
            EXPECT_EQ(defaultSource(), QStringLiteral("microphone"));
        } else {
            EXPECT_NE(defaultSource(), QStringLiteral("brimvale_mic"));
            EXPECT_FALSE(defaultSource().isEmpty());
        }
        // A recording from the default input gets sound (the null input's silence), as any
        // program recording on the host does.
        QProcess record;
        record.start(QStringLiteral("parec"), {"-d", "@DEFAULT_SOURCE@", "--format=s16le", "--rate=48000",
                                               "--channels=1"});
        QByteArray recorded;
        EXPECT_TRUE(waitUntil([&] {
            record.waitForReadyRead(20);
            recorded += record.readAllStandardOutput();
            return recorded.size() >= 9600;
        }));
        record.kill();
        record.waitForFinished(10'000);
    }
}

// Another host of ours that runs on the same sound server keeps its input: this one's start says
// so and changes nothing, and the other's voice still goes in.
TEST(RemoteMicrophoneDevice, ARunningHostsInputIsLeftToIt) {
    QTemporaryDir folder;
    run(QStringLiteral("pactl"), {"set-default-source", "microphone"});
    const auto running = startMicrophoneHolder(folder.filePath(QStringLiteral("running.ini")));
    const auto inputs = microphoneInputs();
    ASSERT_EQ(inputs.size(), 1u);

    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    RemoteMicrophoneDevice device({&connectVirtualMicrophone, &defaults, [](std::chrono::milliseconds d) {
                                       return sleepFor(d, CancellationToken());
                                   }});
    try {
        runSync(device.prepare());
        ADD_FAILURE() << "took the running host's input";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Another Brimvale on the controlled computer is using its remote "
                                 "microphone input. Quit it there, then restart control."));
    }
    EXPECT_EQ(microphoneInputs(), inputs);
    EXPECT_FALSE(defaults.contains(RemoteMicrophoneDevice::kPreviousInputKey));
    QTest::qWait(300);
    EXPECT_FALSE(running->saw("WRITE-FAILED")) << running->output().constData();

    running->process().closeWriteChannel();
    EXPECT_TRUE(running->finish());
    EXPECT_TRUE(microphoneInputs().empty());
    EXPECT_EQ(defaultSource(), QStringLiteral("microphone"));
}

TEST(RemoteMicrophoneDevice, AnInputTheUserChoseMeanwhileIsLeftAlone) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    RemoteMicrophoneDevice device({&connectVirtualMicrophone, &defaults, [](std::chrono::milliseconds d) {
                                       return sleepFor(d, CancellationToken());
                                   }});
    run(QStringLiteral("pactl"), {"set-default-source", "microphone"});
    runSync(device.prepare());
    run(QStringLiteral("pactl"), {"set-default-source", "headset.monitor"});
    EXPECT_FALSE(device.isActive());
    device.release();
    EXPECT_EQ(defaultSource(), QStringLiteral("headset.monitor"));
    run(QStringLiteral("pactl"), {"set-default-source", "microphone"});
}

TEST(RemoteMicrophoneDevice, WithoutASoundServerItSaysNoneAnswers) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    qputenv("PULSE_SERVER", "unix:/nonexistent/brimvale-native");
    RemoteMicrophoneDevice device({&connectVirtualMicrophone, &defaults, {}});
    EXPECT_FALSE(device.isInstalled());
    try {
        runSync(device.prepare());
        ADD_FAILURE() << "prepared without a server";
    } catch (const TolmError& error) {
        // Nothing can be installed on Linux for this: the sentence names the missing server.
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("No sound server answers on the controlled computer (PulseAudio or PipeWire)")))
            << error.message().toStdString();
    }
    qputenv("PULSE_SERVER", qgetenv("BRIMVALE_PULSE_SERVER"));
}

// The whole microphone path on one sound server: the controller's recorder takes a tone from the
// speakers' monitor, its client sends the blocks over a TLS side link to the host's audio
// listener, the host writes them into "brimvale_mic", and parecord hears them there. The host
// demands audio only while parecord records.
TEST(RemoteMicrophonePath, TheControllersVoiceIsRecordedFromTheHostsInputOnlyWhileSomeoneRecords) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    run(QStringLiteral("pactl"), {"set-default-source", "microphone"});
    Tone tone;

    TlsPskNetwork network;
    SystemAudioHost audio({0, QHostAddress::LocalHost, &network, HostClock::system()});
    RemoteMicrophoneHost host(std::make_unique<RemoteMicrophoneDevice>(RemoteMicrophoneDevice::Dependencies{
        &connectVirtualMicrophone, &defaults,
        [](std::chrono::milliseconds d) { return sleepFor(d, CancellationToken()); }}));
    audio.onOtherAttachment = [&](std::shared_ptr<TolmConnection> link, const TolmMessage& message) {
        host.attach(std::move(link), message.microphone->id, QStringLiteral("scope"));
        return true;
    };
    const quint16 port = runSync(audio.openSessionListener());
    host.prepareInput();
    ASSERT_TRUE(waitUntil([&] { return host.inputPrepared(); }, std::chrono::seconds(30)));
    EXPECT_EQ(defaultSource(), QStringLiteral("brimvale_mic"));

    auto recorder =
        std::make_shared<ControllerMicrophone>([] { return openMicrophoneCapture("speakers.monitor"); });
    {
        RemoteMicrophoneClient client(recorder);
        client.configure(audio.token(), [&] {
            return TolmConnection::make(network.connect(QStringLiteral("127.0.0.1"), port,
                                                        TolmConnection::makeParameters(audio.token())));
        });
        client.updateScope(std::nullopt, 1);
        ASSERT_TRUE(waitUntil([&] { return client.ready(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(client.recording()) << "nobody records on the host yet";

        QProcess record;
        const QString wav = folder.filePath(QStringLiteral("voice.wav"));
        record.start(QStringLiteral("parecord"),
                     {"-d", "brimvale_mic", "--format=s16le", "--rate=48000", "--channels=1", wav});
        ASSERT_TRUE(waitUntil([&] { return client.recording(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(recorder->isRecording());
        ASSERT_TRUE(waitUntil([&] { return QFileInfo(wav).size() > 48000; }, std::chrono::seconds(30)));
        record.terminate();
        ASSERT_TRUE(record.waitForFinished(30000));
        ASSERT_TRUE(waitUntil([&] { return !client.recording(); }, std::chrono::seconds(30)))
            << "the host's demand ends with the recording";

        QFile file(wav);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray recorded = file.readAll();
        const auto* samples = reinterpret_cast<const std::int16_t*>(recorded.constData() + 44);
        int loud = 0;
        for (qsizetype i = 0; i < (recorded.size() - 44) / 2; ++i) {
            loud += std::abs(samples[i]) > 2000 ? 1 : 0;
        }
        EXPECT_GT(loud, 2400) << "the tone reached the host's recording";
    }
    host.stopInput();
    EXPECT_EQ(defaultSource(), QStringLiteral("microphone")) << "the previous input returns";
    audio.stop(true);
    NetworkThread::instance().waitForPosted();
}

}  // namespace
}  // namespace brimvale
