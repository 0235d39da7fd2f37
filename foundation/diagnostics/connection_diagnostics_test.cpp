/*
 * Tests the recorder of connection events from the start of a recording to its expiry, including
 * what it leaves on disk and what a later run makes of that file. A shared manual clock drives the
 * delayed save, the automatic stop and the one-day expiry, so tests can step to the instant just
 * before a limit and then onto it. File work is queued, so a test has to call settle() before it
 * looks at the disk or at reported errors. A second recorder on the same path plays the next run
 * of the application. Stored recordings are also built by hand, to reach ages, sizes and damage
 * that a live recorder would not produce.
 */
#include "foundation/diagnostics/connection_diagnostics.h"
#include "testing/support/wait_until.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/dates.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/text_measures.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "testing/support/temporary_home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace brimvale {
namespace {

using Fields = ConnectionDiagnostics::Fields;

// In seconds, the unit of the clock's advance(). It is a double because ages and steps may be
// fractions of a second.
constexpr double kDay = 86400;

// Returns 0 when the path can't be examined, which matches none of the expected modes. The mask
// removes the file type and keeps the permission bits, so a regular file with mode 0100600 gives
// 0600.
mode_t modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return 0;
    }
    return status.st_mode & 07777;
}

// Runs the main event loop until `done` holds, for at most five seconds.
using brimvale::testing::waitUntil;

class ConnectionDiagnosticsTest : public ::testing::Test {
protected:
    // Each call builds a new recorder on the same path and clock. Whatever an earlier one wrote is
    // what the new one finds when it loads.
    std::unique_ptr<ConnectionDiagnostics> makeRecorder() {
        return std::make_unique<ConnectionDiagnostics>(path_, clock_);
    }

    // The recorder's queued writes and removals, and what they report back, have all happened.
    static void settle(ConnectionDiagnostics& diagnostics) {
        // The wait has to come first: once the file work is finished, its reports are in the event
        // queue, and processEvents() delivers them. The other way round, a report could arrive
        // after the test had looked.
        diagnostics.waitForFileOperations();
        QCoreApplication::processEvents();
    }

    bool fileExists() const { return QFileInfo::exists(path_); }

    // Uses ADD_FAILURE because the fatal assertions of the test library can't be used in a
    // function that returns a value. The test is marked as failed and goes on with a null JSON
    // value.
    nlohmann::json storedJson() const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file at " << path_.toStdString();
            return {};
        }
        return json::parse(file.readAll());
    }

    // Needs a recording to be present, since the optional is dereferenced without a check.
    static std::vector<QString> eventNames(const ConnectionDiagnostics& diagnostics) {
        std::vector<QString> names;
        for (const auto& event : diagnostics.recording()->events) {
            names.push_back(event.name);
        }
        return names;
    }

    // A stored recording as an earlier run of the application would have left it.
    void store(const nlohmann::json& recording) {
        // The folder is made first because these recordings are stored before a recorder has had a
        // reason to create it.
        ensureFolder(QFileInfo(path_).path());
        AtomicFile::write(path_, json::dumpPretty(recording), AtomicFile::kOwnerOnly);
    }

    // Builds a valid recording that started `ageSeconds` ago by the wall clock. A negative age
    // puts the start in the future: -86400 gives a start one day ahead. Tests then damage or
    // extend the result to reach a single case.
    nlohmann::json storedRecording(double ageSeconds, bool stopped, int events = 2) const {
        const QDateTime started = clock_->now().addMSecs(static_cast<qint64>(-ageSeconds * 1000));
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < events; ++i) {
            list.push_back({{"time", dates::toIso8601(started)},
                            {"unixMilliseconds", started.toMSecsSinceEpoch()},
                            {"elapsedMilliseconds", i},
                            {"name", "signaling.received"},
                            {"fields", {{"state", "open"}}}});
        }
        nlohmann::json recording{{"schemaVersion", 1},
                                 {"id", "0A1B2C3D-0000-4000-8000-000000000000"},
                                 {"startedAt", dates::toIso8601(started)},
                                 {"appVersion", "1.2"},
                                 {"build", "7"},
                                 {"operatingSystem", "Linux"},
                                 {"droppedEvents", 0},
                                 {"interrupted", false},
                                 {"events", list}};
        // The stop date is the only difference between a finished recording and one cut off by the
        // end of its run. Leaving the key out is what makes the loader report an interruption.
        if (stopped) {
            recording["stoppedAt"] = dates::toIso8601(started.addSecs(60));
        }
        return recording;
    }

    // Has to stay above path_, whose default value lies inside this temporary home.
    testing::TemporaryHome home_;
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    QString path_ = *ConnectionDiagnostics::defaultFilePath();
};

TEST_F(ConnectionDiagnosticsTest, KeepsItsFileInTheDiagnosticsFolderOfTheDataFolder) {
    EXPECT_EQ(path_, home_.path() + QStringLiteral("/data/Brimvale/Diagnostics/connection.json"));
}

TEST_F(ConnectionDiagnosticsTest, RecordsNothingOutsideARecording) {
    auto diagnostics = makeRecorder();
    diagnostics->record(QStringLiteral("signaling.received"));
    EXPECT_FALSE(diagnostics->recording());
    EXPECT_EQ(diagnostics->eventCount(), 0);
    // No timers means that neither a save nor a stop or expiry was scheduled by the ignored event.
    EXPECT_EQ(clock_->pendingTimers(), 0);

    diagnostics->start();
    diagnostics->stop();
    settle(*diagnostics);
    // Taken after the stop as the state to compare with. One timer can still be pending at this
    // point, the one for the expiry, so the number is remembered instead of expected to be zero.
    const QByteArray written = diagnostics->exportData();
    const int timers = clock_->pendingTimers();

    diagnostics->record(QStringLiteral("signaling.received"));
    clock_->advance(10);
    settle(*diagnostics);
    EXPECT_EQ(diagnostics->eventCount(), 2);
    EXPECT_EQ(clock_->pendingTimers(), timers);
    EXPECT_EQ(diagnostics->exportData(), written);
}

TEST_F(ConnectionDiagnosticsTest, ARecordingOpensWithItsLimits) {
    auto diagnostics = makeRecorder();
    int recordingSignals = 0;
    // Counts only changes to true, so exactly one is expected from a start.
    QObject::connect(diagnostics.get(), &ConnectionDiagnostics::isRecordingChanged,
                     [&](bool recording) { recordingSignals += recording ? 1 : 0; });
    diagnostics->start();

    ASSERT_TRUE(diagnostics->recording());
    const auto& recording = *diagnostics->recording();
    EXPECT_TRUE(diagnostics->isRecording());
    EXPECT_EQ(recordingSignals, 1);
    EXPECT_EQ(recording.schemaVersion, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(recording.id)
                    .hasMatch())
        << recording.id.toStdString();
    EXPECT_EQ(recording.startedAt, clock_->now());
    EXPECT_FALSE(recording.stoppedAt);
    EXPECT_EQ(recording.appVersion, QStringLiteral("unknown"));
    EXPECT_FALSE(recording.operatingSystem.isEmpty());
    EXPECT_EQ(recording.droppedEvents, 0);
    EXPECT_FALSE(recording.interrupted);
    ASSERT_EQ(recording.events.size(), 1u);
    EXPECT_EQ(recording.events[0].name, QStringLiteral("capture.started"));
    // The limits travel as text, like every field value. 1800 seconds are the thirty minutes after
    // which a recording stops by itself.
    EXPECT_EQ(recording.events[0].fields,
              (Fields{{QStringLiteral("durationLimitSeconds"), QStringLiteral("1800")},
                      {QStringLiteral("eventLimit"), QStringLiteral("6000")}}));
    EXPECT_FALSE(recording.events[0].session);
    EXPECT_EQ(diagnostics->eventCount(), 1);
}

TEST_F(ConnectionDiagnosticsTest, StampsEventsWithWallTimeAndContinuousElapsedTime) {
    auto diagnostics = makeRecorder();
    const QDateTime started = clock_->now();
    diagnostics->start();
    // 1.0007 seconds are 1000.7 milliseconds. The elapsed time is cut to 1000, while the manual
    // clock's wall time comes out at 1001, which is why the two expectations below differ by one.
    clock_->advance(1.0007);
    // The user sets the wall clock back an hour: elapsed time goes on regardless.
    clock_->setWallClock(clock_->now().addSecs(-3600));
    diagnostics->record(QStringLiteral("rtc.stats_snapshot"));

    const auto& event = diagnostics->recording()->events.back();
    EXPECT_EQ(event.elapsedMilliseconds, 1000) << "truncated, not rounded";
    EXPECT_EQ(event.time, started.addMSecs(1001 - 3'600'000));
    EXPECT_EQ(event.unixMilliseconds, event.time.toMSecsSinceEpoch());
}

TEST_F(ConnectionDiagnosticsTest, KeepsTheFortyFieldsWithTheSmallestKeysByCodePoint) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    Fields fields;
    // The keys a00 to a38 take 39 of the 40 places, so the two keys added below compete for the
    // last one.
    for (int i = 0; i < 39; ++i) {
        fields[QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))] = QStringLiteral("v");
    }
    // In UTF-16 the emoji (a surrogate pair from 0xD83D) sorts before U+FF01; by code point it
    // comes after and is the one left out.
    fields[QStringLiteral("\uFF01")] = QStringLiteral("kept");
    fields[QStringLiteral("\U0001F600")] = QStringLiteral("dropped");
    diagnostics->record(QStringLiteral("many.fields"), std::nullopt, fields);

    const Fields& kept = diagnostics->recording()->events.back().fields;
    EXPECT_EQ(kept.size(), 40u);
    EXPECT_TRUE(kept.contains(QStringLiteral("a00")));
    EXPECT_TRUE(kept.contains(QStringLiteral("a38")));
    EXPECT_TRUE(kept.contains(QStringLiteral("\uFF01")));
    EXPECT_FALSE(kept.contains(QStringLiteral("\U0001F600")));
}

TEST_F(ConnectionDiagnosticsTest, KeysThatCoincideOnceCutKeepTheValueOfTheLaterKey) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    // The stem is exactly as long as a key may be, so both long keys are cut to the same text.
    // "-first" sorts before "-second", so the value "2" of the later key is the one that stays.
    const QString stem(64, QLatin1Char('k'));
    diagnostics->record(QStringLiteral("long.keys"), std::nullopt,
                        {{stem + QStringLiteral("-first"), QStringLiteral("1")},
                         {stem + QStringLiteral("-second"), QStringLiteral("2")},
                         {QStringLiteral("short"), QStringLiteral("3")}});

    EXPECT_EQ(diagnostics->recording()->events.back().fields,
              (Fields{{stem, QStringLiteral("2")}, {QStringLiteral("short"), QStringLiteral("3")}}));
}

TEST_F(ConnectionDiagnosticsTest, CutsTextsByTheCharactersAUserSees) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");  // one character, four UTF-16 units
    const QString accented = QStringLiteral("e\u0301");           // one character, two units
    // Each text is longer than its limit: 100 characters for a name cut to 80, 70 for a key cut to
    // 64 and 200 for a value cut to 160. Counting UTF-16 units would keep far less, as 80 flags
    // alone are 320 units.
    diagnostics->record(flag.repeated(100), std::nullopt, {{accented.repeated(70), flag.repeated(200)}});

    const auto& event = diagnostics->recording()->events.back();
    EXPECT_EQ(event.name, flag.repeated(80));
    ASSERT_EQ(event.fields.size(), 1u);
    EXPECT_EQ(event.fields.begin()->first, accented.repeated(64));
    EXPECT_EQ(event.fields.begin()->second, flag.repeated(160));
}

TEST_F(ConnectionDiagnosticsTest, KeepsASessionOnlyAsALowerCaseUuid) {
    // `stored` is empty where the given text must be dropped. The event itself is still recorded,
    // only without a session.
    struct Case {
        std::optional<QString> given;
        std::optional<QString> stored;
    };
    const QString lower = QStringLiteral("5f0c7d2e-8b1a-4c3d-9e8f-0a1b2c3d4e5f");
    // Letter case is evened out, but the form is strict: braces, missing hyphens or the
    // non-hexadecimal "g" at the end lose the session. Free text such as a mail address must not
    // get into the file this way.
    const Case cases[] = {
        {lower.toUpper(), lower},
        {lower, lower},
        {QStringLiteral("5F0c7D2e-8b1A-4C3d-9E8f-0a1B2c3D4e5F"), lower},
        {QStringLiteral("{") + lower + QStringLiteral("}"), std::nullopt},
        {QStringLiteral("5f0c7d2e8b1a4c3d9e8f0a1b2c3d4e5f"), std::nullopt},
        {QStringLiteral("5f0c7d2e-8b1a-4c3d-9e8f-0a1b2c3d4e5g"), std::nullopt},
        {QStringLiteral("user@example.com"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    auto diagnostics = makeRecorder();
    diagnostics->start();
    for (const auto& c : cases) {
        diagnostics->record(QStringLiteral("session.test"), c.given);
        EXPECT_EQ(diagnostics->recording()->events.back().session, c.stored)
            << c.given.value_or("(none)").toStdString();
    }
}

TEST_F(ConnectionDiagnosticsTest, TheEventAfterTheLimitPushesOutTheOldest) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    // Counts from 1 because "capture.started" already holds the first place: 1 + 5999 events fill
    // the recording to 6000 without dropping one.
    for (int i = 1; i < ConnectionDiagnostics::kEventLimit; ++i) {
        diagnostics->record(QStringLiteral("e%1").arg(i));
    }
    EXPECT_EQ(diagnostics->eventCount(), 6000);
    EXPECT_EQ(diagnostics->recording()->droppedEvents, 0);

    diagnostics->record(QStringLiteral("e6000"));
    const auto& recording = *diagnostics->recording();
    EXPECT_EQ(diagnostics->eventCount(), 6000);
    EXPECT_EQ(recording.events.size(), 6000u);
    EXPECT_EQ(recording.droppedEvents, 1);
    // The event pushed out is "capture.started", the oldest. The start event has no special
    // protection, so a full recording may no longer show its limits.
    EXPECT_EQ(recording.events.front().name, QStringLiteral("e1"));
    EXPECT_EQ(recording.events.back().name, QStringLiteral("e6000"));
}

TEST_F(ConnectionDiagnosticsTest, SavesTwoSecondsAfterTheFirstEventOfABurst) {
    auto diagnostics = makeRecorder();
    diagnostics->start();  // "capture.started" opens the burst
    clock_->advance(1);
    diagnostics->record(QStringLiteral("signaling.received"));
    // Makes 1.999 seconds since the start but only 0.999 since the second event. A save that was
    // put off by each event would pass the check here and fail the one a millisecond later.
    clock_->advance(0.999);
    settle(*diagnostics);
    EXPECT_FALSE(fileExists()) << "the second event must not move the save";

    clock_->advance(0.001);
    settle(*diagnostics);
    ASSERT_TRUE(fileExists());
    EXPECT_EQ(storedJson()["events"].size(), 2u);

    // The first save is done, so this event opens a new burst. It comes 2.5 seconds after the
    // start and its save is due at 4.5, not at a multiple of two seconds.
    clock_->advance(0.5);
    diagnostics->record(QStringLiteral("signaling.sent"));
    clock_->advance(1.999);
    settle(*diagnostics);
    EXPECT_EQ(storedJson()["events"].size(), 2u);
    clock_->advance(0.001);
    settle(*diagnostics);
    EXPECT_EQ(storedJson()["events"].size(), 3u);
}

TEST_F(ConnectionDiagnosticsTest, StopWritesAtOnceAndDropsThePendingSave) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    clock_->advance(0.5);
    diagnostics->record(QStringLiteral("signaling.received"));
    diagnostics->stop();
    settle(*diagnostics);

    ASSERT_TRUE(fileExists());
    const nlohmann::json stored = storedJson();
    EXPECT_EQ(stored["events"].back()["name"], "capture.stopped");
    // No time passes between the stop and this check, so the clock still shows the moment of the
    // stop.
    EXPECT_EQ(stored["stoppedAt"], dates::toIso8601(clock_->now()).toStdString());
    EXPECT_FALSE(diagnostics->isRecording());
    EXPECT_EQ(diagnostics->recording()->stoppedAt, clock_->now());

    // With the file gone, a leftover save would show itself by creating it again. It was due two
    // seconds after the start, well inside the five seconds that follow.
    QFile::remove(path_);
    clock_->advance(5);
    settle(*diagnostics);
    EXPECT_FALSE(fileExists()) << "the save pending before the stop ran after all";
}

TEST_F(ConnectionDiagnosticsTest, StopWithoutARecordingWritesAndRecordsNothing) {
    auto diagnostics = makeRecorder();
    diagnostics->stop();
    settle(*diagnostics);
    EXPECT_FALSE(fileExists());
    EXPECT_FALSE(diagnostics->recording());

    diagnostics->start();
    diagnostics->stop();
    // The second stop finds nothing running and must not add another "capture.stopped".
    diagnostics->stop();
    EXPECT_EQ(eventNames(*diagnostics),
              (std::vector<QString>{QStringLiteral("capture.started"), QStringLiteral("capture.stopped")}));
}

TEST_F(ConnectionDiagnosticsTest, StartingAgainReplacesTheRecordingWithoutAStopEvent) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    // Records 6001 fillers on top of the start event, two more than fit, so the first recording
    // ends with dropped events. The zero expected later then proves that the count was reset.
    for (int i = 0; i <= ConnectionDiagnostics::kEventLimit; ++i) {
        diagnostics->record(QStringLiteral("filler"));
    }
    const QString firstId = diagnostics->recording()->id;
    clock_->advance(30);
    diagnostics->start();

    EXPECT_NE(diagnostics->recording()->id, firstId);
    EXPECT_EQ(eventNames(*diagnostics), std::vector<QString>{QStringLiteral("capture.started")});
    EXPECT_EQ(diagnostics->recording()->droppedEvents, 0);
    // Elapsed time counts from the new start, not from the first one 30 seconds earlier.
    EXPECT_EQ(diagnostics->recording()->events.front().elapsedMilliseconds, 0);
    EXPECT_EQ(diagnostics->eventCount(), 1);
}

TEST_F(ConnectionDiagnosticsTest, StopsByItselfThirtyMinutesAfterTheStart) {
    auto diagnostics = makeRecorder();
    const QDateTime started = clock_->now();
    diagnostics->start();
    // A tenth of a second short of the 1800-second limit, to show that the stop does not come
    // early.
    clock_->advance(1799.9);
    EXPECT_TRUE(diagnostics->isRecording());

    clock_->advance(0.1);
    settle(*diagnostics);
    EXPECT_FALSE(diagnostics->isRecording());
    EXPECT_EQ(diagnostics->recording()->stoppedAt, started.addSecs(1800));
    EXPECT_EQ(storedJson()["events"].back()["name"], "capture.stopped");
    EXPECT_EQ(storedJson()["events"].back()["elapsedMilliseconds"], 1'800'000);
}

TEST_F(ConnectionDiagnosticsTest, WritesAnOwnerOnlyFileInAnOwnerOnlyFolder) {
    // With no mask, the system takes no permission bits away, so the modes checked below can only
    // come from the recorder's own request. The mask belongs to the whole process and has to be
    // put back.
    const mode_t previous = ::umask(0);
    auto diagnostics = makeRecorder();
    diagnostics->start();
    diagnostics->stop();
    // The writes are queued, so they have to finish while the mask is still zero.
    settle(*diagnostics);
    ::umask(previous);

    EXPECT_EQ(modeOf(path_), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(path_).path()), 0700u);
}

TEST_F(ConnectionDiagnosticsTest, TheFileIsTheExportAsSortedIndentedJson) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    // The fields are listed with "zeta" first and the session in upper case, so the checks below
    // can see that keys are sorted and the session is turned to lower case.
    diagnostics->record(
        QStringLiteral("signaling.received"), QStringLiteral("5F0C7D2E-8B1A-4C3D-9E8F-0A1B2C3D4E5F"),
        {{QStringLiteral("zeta"), QStringLiteral("1")}, {QStringLiteral("alpha"), QStringLiteral("2")}});
    clock_->advance(2);
    settle(*diagnostics);

    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file and the export have to agree byte for byte. No event or stop comes between the save
    // and this call that could make them differ.
    EXPECT_EQ(bytes, diagnostics->exportData());
    EXPECT_TRUE(bytes.contains("\n  \"appVersion\": \"unknown\""));
    EXPECT_TRUE(bytes.contains("\"startedAt\": \"2026-01-02T03:04:05Z\""));
    // A recording still running has no stop date, and the key is left out instead of being written
    // as null.
    EXPECT_FALSE(bytes.contains("stoppedAt"));

    // The usual JSON type sorts its keys while parsing and would hide a wrong order in the file.
    // The ordered type keeps them as they were written.
    const nlohmann::ordered_json ordered = json::parseOrdered(bytes);
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"appVersion", "build", "droppedEvents", "events", "id", "interrupted",
                                        "operatingSystem", "schemaVersion", "startedAt"}));
    const auto& started = ordered["events"][0];
    EXPECT_FALSE(started.contains("session"));
    const auto& event = ordered["events"][1];
    std::vector<std::string> eventKeys;
    for (const auto& [key, value] : event.items()) {
        eventKeys.push_back(key);
    }
    EXPECT_EQ(eventKeys, (std::vector<std::string>{"elapsedMilliseconds", "fields", "name", "session", "time",
                                                   "unixMilliseconds"}));
    EXPECT_EQ(event["session"], "5f0c7d2e-8b1a-4c3d-9e8f-0a1b2c3d4e5f");
    EXPECT_EQ(event["fields"].begin().key(), "alpha");
    EXPECT_EQ(event["time"], "2026-01-02T03:04:05Z");
    // The clock has moved two seconds since the event was recorded, so they are taken off again.
    EXPECT_EQ(event["unixMilliseconds"], clock_->now().addSecs(-2).toMSecsSinceEpoch());
}

TEST_F(ConnectionDiagnosticsTest, LoadsAStoppedRecordingAsItWasAndNeverResumesIt) {
    auto first = makeRecorder();
    first->start();
    first->record(QStringLiteral("signaling.received"),
                  QStringLiteral("5f0c7d2e-8b1a-4c3d-9e8f-0a1b2c3d4e5f"),
                  {{QStringLiteral("state"), QStringLiteral("open")}});
    clock_->advance(3);
    first->stop();
    settle(*first);
    const QByteArray exported = first->exportData();
    // The first recorder is gone before the second one is made, as between two runs of the
    // application.
    first.reset();

    auto second = makeRecorder();
    ASSERT_TRUE(second->recording());
    EXPECT_FALSE(second->isRecording());
    EXPECT_FALSE(second->recording()->interrupted);
    EXPECT_EQ(second->eventCount(), 3);
    EXPECT_EQ(second->exportData(), exported);
    // A loaded recording is only there to be shown and exported. Even a complete one with room
    // left takes no further events.
    second->record(QStringLiteral("late.event"));
    EXPECT_EQ(second->eventCount(), 3);
}

TEST_F(ConnectionDiagnosticsTest, DeletesAStoredFileItCannotTrustAndStartsEmpty) {
    struct Case {
        const char* why;
        // Receives a valid recording as its own copy and returns the bytes to store, so one case
        // can't affect the next.
        std::function<QByteArray(nlohmann::json)> content;
    };
    const auto dump = [](const nlohmann::json& value) { return json::dumpPretty(value); };
    const Case cases[] = {
        {"another schema version",
         [&](nlohmann::json r) {
             r["schemaVersion"] = 2;
             return dump(r);
         }},
        {"a required key missing",
         [&](nlohmann::json r) {
             r.erase("build");
             return dump(r);
         }},
        {"a field value that is no string",
         [&](nlohmann::json r) {
             r["events"][0]["fields"]["state"] = 1;
             return dump(r);
         }},
        {"a date with no ISO 8601 form",
         [&](nlohmann::json r) {
             r["startedAt"] = "yesterday";
             return dump(r);
         }},
        {"text that is no JSON", [](const nlohmann::json&) { return QByteArray("{\"schemaVersion\": 1,"); }},
        {"an empty file", [](const nlohmann::json&) { return QByteArray(); }},
    };
    for (const auto& c : cases) {
        ensureFolder(QFileInfo(path_).path());
        // The recording is a minute old and stopped, so age and interruption play no part. Apart
        // from the damage of its case it would be loaded.
        AtomicFile::write(path_, c.content(storedRecording(60, true)), AtomicFile::kOwnerOnly);
        auto diagnostics = makeRecorder();
        settle(*diagnostics);
        // One damaged part discards the whole recording; there is no partial load. The file has to
        // go too, or each later start would meet it again.
        EXPECT_FALSE(diagnostics->recording()) << c.why;
        EXPECT_EQ(diagnostics->eventCount(), 0) << c.why;
        EXPECT_FALSE(fileExists()) << c.why;
    }
}

TEST_F(ConnectionDiagnosticsTest, LoadingKeepsRecordingsYoungerThanADayWithinTheEventLimit) {
    struct Case {
        const char* why;
        double age;
        int events;
        bool kept;
    };
    // The two limits treat their boundary differently: an age of exactly one day is already too
    // old, while exactly 6000 events still fit. Each limit is tested on both sides.
    const Case cases[] = {
        {"a day old", kDay, 2, false},
        {"older than a day", kDay + 3600, 2, false},
        {"just under a day old", kDay - 1, 2, true},
        {"one event over the limit", 60, 6001, false},
        {"exactly at the limit", 60, 6000, true},
    };
    for (const auto& c : cases) {
        store(storedRecording(c.age, true, c.events));
        auto diagnostics = makeRecorder();
        settle(*diagnostics);
        EXPECT_EQ(diagnostics->recording().has_value(), c.kept) << c.why;
        EXPECT_EQ(fileExists(), c.kept) << c.why;
        EXPECT_EQ(diagnostics->eventCount(), c.kept ? c.events : 0) << c.why;
    }
}

TEST_F(ConnectionDiagnosticsTest, IgnoresKeysItDoesNotKnowAndANullStopDate) {
    // Has no stop date yet. The null set below has to count as a missing date, which is why the
    // recording is expected to load as interrupted.
    nlohmann::json recording = storedRecording(60, false);
    recording["futureKey"] = {{"nested", true}};
    recording["events"][0]["extra"] = "x";
    recording["stoppedAt"] = nullptr;
    store(recording);

    auto diagnostics = makeRecorder();
    ASSERT_TRUE(diagnostics->recording());
    EXPECT_TRUE(diagnostics->recording()->interrupted);
    EXPECT_EQ(diagnostics->recording()->id, QStringLiteral("0A1B2C3D-0000-4000-8000-000000000000"));
    EXPECT_EQ(diagnostics->recording()->events[0].fields.at(QStringLiteral("state")), QStringLiteral("open"));
}

TEST_F(ConnectionDiagnosticsTest, AnInterruptedRecordingIsClearedADayAfterItsStart) {
    // At 23 hours old the recording has 3600 seconds left, which the two steps of 3599 and 1
    // second use up exactly.
    store(storedRecording(23 * 3600, false));
    // Reads the bytes before a recorder exists, inside a lambda so that the file is closed again
    // by the time loading starts.
    const QByteArray before = [&] {
        QFile file(path_);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    auto diagnostics = makeRecorder();
    ASSERT_TRUE(diagnostics->recording());
    EXPECT_TRUE(diagnostics->recording()->interrupted);
    EXPECT_FALSE(diagnostics->isRecording());
    EXPECT_EQ(diagnostics->eventCount(), 2);
    settle(*diagnostics);
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "loading must not rewrite the file";

    clock_->advance(3599);
    settle(*diagnostics);
    EXPECT_TRUE(diagnostics->recording());
    clock_->advance(1);
    settle(*diagnostics);
    // The expiry also applies to a recording this run did not make: loading schedules it for the
    // rest of the day counted from the stored start.
    EXPECT_FALSE(diagnostics->recording());
    EXPECT_EQ(diagnostics->eventCount(), 0);
    EXPECT_FALSE(fileExists());
}

TEST_F(ConnectionDiagnosticsTest, ARecordingDatedInTheFutureStillGoesWithinADay) {
    // Started "tomorrow" by a wall clock that was later set back.
    store(storedRecording(-kDay, true));
    auto diagnostics = makeRecorder();
    ASSERT_TRUE(diagnostics->recording());

    // By the wall clock the recording only starts at this moment, so its age alone would keep it
    // another day. The wait is therefore capped at one day from loading.
    clock_->advance(kDay);
    settle(*diagnostics);
    EXPECT_FALSE(diagnostics->recording());
    EXPECT_FALSE(fileExists());
}

TEST_F(ConnectionDiagnosticsTest, AStoredFileOfEightMebibytesIsDeletedUnread) {
    const QByteArray content = json::dumpPretty(storedRecording(60, true));
    // Eight mebibytes are 8 × 1024 × 1024 = 8388608 bytes. That size is already too large, and one
    // byte less is still read.
    for (const qint64 size : {qint64{8'388'607}, qint64{8'388'608}}) {
        // Trailing white space keeps the JSON valid, so only the size decides.
        store(storedRecording(60, true));
        AtomicFile::write(path_, content + QByteArray(size - content.size(), ' '), AtomicFile::kOwnerOnly);
        ASSERT_EQ(QFileInfo(path_).size(), size);

        auto diagnostics = makeRecorder();
        settle(*diagnostics);
        const bool kept = size < 8'388'608;
        EXPECT_EQ(diagnostics->recording().has_value(), kept) << size;
        EXPECT_EQ(fileExists(), kept) << size;
    }
}

TEST_F(ConnectionDiagnosticsTest, AStoppedRecordingGoesADayAfterItsStart) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    clock_->advance(600);
    diagnostics->stop();
    // 600 seconds were spent recording, so this step reaches 86399 seconds after the start.
    // Counting the day from the stop would keep the recording ten minutes longer.
    clock_->advance(kDay - 600 - 1);
    settle(*diagnostics);
    EXPECT_TRUE(fileExists());
    EXPECT_NO_THROW(diagnostics->exportData());

    clock_->advance(1);
    settle(*diagnostics);
    EXPECT_FALSE(diagnostics->recording());
    EXPECT_FALSE(fileExists());
    // Nothing may be left scheduled once the recording is gone.
    EXPECT_EQ(clock_->pendingTimers(), 0);
}

TEST_F(ConnectionDiagnosticsTest, ExportFailsWithNoSuchFileWithoutARecentRecording) {
    auto diagnostics = makeRecorder();
    // Catches the error by hand because its code matters as well as its type: callers can tell a
    // missing recording by ENOENT.
    try {
        diagnostics->exportData();
        FAIL() << "exported without a recording";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }

    diagnostics->start();
    // One millisecond short of a day the export still works, and at the full day it throws. Only
    // the wall clock is set, so the age check of the export itself is what refuses here. The
    // recording is still running, which does not prevent an export.
    clock_->setWallClock(clock_->now().addMSecs(static_cast<qint64>(kDay * 1000) - 1));
    EXPECT_NO_THROW(diagnostics->exportData());
    clock_->setWallClock(clock_->now().addMSecs(1));
    EXPECT_THROW(diagnostics->exportData(), FileError);
}

TEST_F(ConnectionDiagnosticsTest, AFailedWriteIsReportedUntilTheNextStartOrClear) {
    // A file where the Diagnostics folder should be makes every write fail.
    const QString folder = QFileInfo(path_).path();
    // Only the parent is created, so that the name of the folder itself is free for the file that
    // blocks it.
    ensureFolder(QFileInfo(folder).path());
    AtomicFile::write(folder, "in the way");

    auto diagnostics = makeRecorder();
    diagnostics->start();
    clock_->advance(2);
    // The write fails away from the caller and its report comes back through the event loop, so
    // the test keeps that loop running until the error shows.
    EXPECT_TRUE(waitUntil([&] { return diagnostics->storageError(); }));
    diagnostics->record(QStringLiteral("still.recording"));
    EXPECT_EQ(diagnostics->eventCount(), 2) << "the recording goes on in memory";

    // A later successful write leaves the report in place.
    QFile::remove(folder);
    // "still.recording" opened a new burst, and its save now finds the way free. The folder is
    // gone as well, so the file can only exist if the write created the folder again.
    clock_->advance(2);
    settle(*diagnostics);
    EXPECT_TRUE(fileExists());
    EXPECT_TRUE(diagnostics->storageError());

    diagnostics->start();
    EXPECT_FALSE(diagnostics->storageError());

    // The successful write left a real folder here, which has to be removed before a file can take
    // its name.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    AtomicFile::write(folder, "in the way");
    diagnostics->stop();
    EXPECT_TRUE(waitUntil([&] { return diagnostics->storageError(); }));
    // Clearing has to drop the report along with the recording, as a start does.
    diagnostics->clear();
    EXPECT_FALSE(diagnostics->storageError());
}

TEST_F(ConnectionDiagnosticsTest, ClearDiscardsTheRecordingAndItsFileAndRecordsNothing) {
    auto diagnostics = makeRecorder();
    diagnostics->start();
    diagnostics->record(QStringLiteral("signaling.received"));
    // Lets the delayed save happen, so that there is a file for clear() to remove.
    clock_->advance(2);
    settle(*diagnostics);
    ASSERT_TRUE(fileExists());

    diagnostics->clear();
    settle(*diagnostics);
    EXPECT_FALSE(diagnostics->isRecording());
    EXPECT_FALSE(diagnostics->recording());
    EXPECT_EQ(diagnostics->eventCount(), 0);
    EXPECT_FALSE(fileExists());
    // The timers for the automatic stop and the expiry have to go with the recording, or they
    // would later act on one that no longer exists.
    EXPECT_EQ(clock_->pendingTimers(), 0);
    diagnostics->record(QStringLiteral("after.clear"));
    EXPECT_FALSE(diagnostics->recording());
}

TEST_F(ConnectionDiagnosticsTest, WithoutAFileRecordsAndExportsInMemory) {
    // Without a path the recorder keeps to memory. Time passes the two-second save and a stop
    // follows, the two occasions on which a file would otherwise be written.
    ConnectionDiagnostics diagnostics(std::nullopt, clock_);
    diagnostics.start();
    diagnostics.record(QStringLiteral("signaling.received"));
    clock_->advance(2);
    diagnostics.stop();
    diagnostics.waitForFileOperations();

    const nlohmann::json exported = json::parse(diagnostics.exportData());
    EXPECT_EQ(exported["events"].size(), 3u);
    // Not even the folder may appear, and the lack of a file does not count as a storage error.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path_).path()));
    EXPECT_FALSE(diagnostics.storageError());
}

TEST_F(ConnectionDiagnosticsTest, EachRecordingHasAKeyOfItsOwn) {
    int made = 0;
    // Makes keys that can be told apart: every byte of a key is its running number. The recorder
    // has used number 1 before the first start, so the two starts are expected to bring 2 and 3.
    ConnectionDiagnostics diagnostics(path_, clock_, [&made] {
        ++made;
        return RedactionKey(QByteArray(RedactionKey::kSize, static_cast<char>(made)));
    });
    // The tag is computed from the same texts before and after the starts, so only the key can
    // change it. Tags from different recordings therefore can't be matched with each other.
    const QString before = ConnectionDiagnostics::redactionTag(
        QStringLiteral("10.0.0.1"), QStringLiteral("s"), diagnostics.redactionKey());
    diagnostics.start();
    EXPECT_EQ(diagnostics.redactionKey().bytes(), QByteArray(RedactionKey::kSize, 2));
    diagnostics.start();
    EXPECT_EQ(diagnostics.redactionKey().bytes(), QByteArray(RedactionKey::kSize, 3));
    EXPECT_NE(ConnectionDiagnostics::redactionTag(QStringLiteral("10.0.0.1"), QStringLiteral("s"),
                                                  diagnostics.redactionKey()),
              before);

    // The default keys come from the secure random source: no two starts share one.
    auto random = makeRecorder();
    random->start();
    // Copies the bytes out, because the next start replaces the key they belong to.
    const QByteArray first = random->redactionKey().bytes().toByteArray();
    random->start();
    EXPECT_NE(random->redactionKey().bytes().toByteArray(), first);
    EXPECT_FALSE(json::dump(json::parse(random->exportData())).contains(first.toHex()));
}

}  // namespace
}  // namespace brimvale
