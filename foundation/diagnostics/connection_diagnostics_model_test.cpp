/*
 * Drives the screen model of the connection diagnostics against a real recorder, so each test
 * checks what the user would see next to what the recorder holds. Time comes from a manual clock,
 * which lets the thirty-minute stop and the one-day expiry happen by advancing it instead of
 * waiting. Export runs in two steps: exportRecording() stops the recording and prepares a
 * document, then saveDocument() or cancelExport() answers the save panel. Deletion has the same
 * shape, with requestDelete() followed by confirmDelete() or cancelDelete(). Files go to temporary
 * folders that belong to the fixture.
 */
#include "foundation/diagnostics/connection_diagnostics_model.h"

#include "core/json.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "testing/support/temporary_home.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

// The tests compare these texts with message() word for word, so a change of wording in the model
// has to be repeated here.
const QString kNothingToExport =
    QStringLiteral("There is no recent recording to export. Start a new recording and try again.");
const QString kExportFailed =
    QStringLiteral("Could not export the recording. Please choose another location and try again.");
const QString kExported = QStringLiteral("Diagnostics exported. Share the files from both devices together.");

// A file that can't be opened reads as empty, so comparing the result with a non-empty export also
// fails when the file is missing.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ConnectionDiagnosticsModelTest : public ::testing::Test {
protected:
    QString exportPath(const char* name) const { return exports_.filePath(QString::fromLatin1(name)); }

    // Exports the recording to `path` as the save panel would.
    void exportTo(const QString& path) {
        // The order matters: saveDocument() writes only while an export is open. The ASSERT leaves
        // just this helper when it fails, and the calling test then goes on to its own checks.
        model_.exportRecording();
        ASSERT_TRUE(model_.exporting());
        model_.saveDocument(path);
    }

    // Members are built from top to bottom. The temporary home has to exist before
    // defaultFilePath() is asked for the recorder's path, and the clock, recorder and counter have
    // to exist before the model whose callback uses them.
    testing::TemporaryHome home_;
    QTemporaryDir exports_;
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    ConnectionDiagnostics diagnostics_{ConnectionDiagnostics::defaultFilePath(), clock_};
    int signalingReports_ = 0;
    // Stands in for the signaling side: it counts the request and records one event. A recording
    // started through the model therefore holds two events at once, "capture.started" and
    // "signaling.status".
    ConnectionDiagnosticsModel model_{diagnostics_, [this] {
                                          ++signalingReports_;
                                          diagnostics_.record(QStringLiteral("signaling.status"));
                                      }};
};

TEST_F(ConnectionDiagnosticsModelTest, ControlsFollowTheRecorder) {
    int changes = 0;
    QObject::connect(&model_, &ConnectionDiagnosticsModel::recorderChanged, [&] { ++changes; });
    EXPECT_FALSE(model_.isRecording());
    EXPECT_EQ(model_.startTitle(), QStringLiteral("Start recording"));
    EXPECT_FALSE(model_.canExport());
    EXPECT_FALSE(model_.canDelete());

    model_.start();
    EXPECT_TRUE(model_.isRecording());
    EXPECT_EQ(signalingReports_, 1);
    const auto& events = diagnostics_.recording()->events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, QStringLiteral("signaling.status")) << "the status comes after the start";

    // Events recorded elsewhere reach the screen.
    const int before = changes;
    diagnostics_.record(QStringLiteral("rtc.stats_snapshot"));
    EXPECT_GT(changes, before);
    EXPECT_EQ(model_.eventCount(), 3);

    model_.stop();
    EXPECT_FALSE(model_.isRecording());
    EXPECT_EQ(model_.startTitle(), QStringLiteral("Start new recording"));
    EXPECT_TRUE(model_.canExport());
    EXPECT_TRUE(model_.canDelete());
}

TEST_F(ConnectionDiagnosticsModelTest, TheAutomaticStopAndTheExpiryReachTheScreen) {
    model_.start();
    clock_->advance(1800);
    // 1800 seconds is the duration limit. The third event is the "capture.stopped" of the
    // automatic stop, after the start and the signaling status.
    EXPECT_FALSE(model_.isRecording());
    EXPECT_EQ(model_.eventCount(), 3);

    // Brings the total to exactly 86400 seconds since the start. The day counts from the start of
    // the recording, not from its stop, so nothing is left to export and the file name falls back
    // to its general form.
    clock_->advance(86400 - 1800);
    EXPECT_EQ(model_.eventCount(), 0);
    EXPECT_FALSE(model_.canExport());
    EXPECT_EQ(model_.proposedFileName(), QStringLiteral("Brimvale-connection-log"));
}

TEST_F(ConnectionDiagnosticsModelTest, ExportStopsTheRecordingAndSavesExactlyItsBytes) {
    model_.start();
    const QString id = diagnostics_.recording()->id;
    model_.exportRecording();

    EXPECT_FALSE(diagnostics_.isRecording());
    EXPECT_EQ(diagnostics_.recording()->events.back().name, QStringLiteral("capture.stopped"));
    EXPECT_TRUE(model_.exporting());
    EXPECT_EQ(model_.proposedFileName(), QStringLiteral("Brimvale-connection-") + id.left(8));
    // The prefix has 20 characters and the shortened id has 8.
    EXPECT_EQ(model_.proposedFileName().size(), 28);
    ASSERT_TRUE(model_.document());
    EXPECT_EQ(model_.document()->data, diagnostics_.exportData());
    EXPECT_TRUE(model_.message().isEmpty()) << "the message waits for the save panel";

    const QString path = exportPath("export.json");
    model_.saveDocument(path);
    EXPECT_FALSE(model_.exporting());
    EXPECT_EQ(model_.message(), kExported);
    EXPECT_EQ(contentOf(path), diagnostics_.exportData());
    EXPECT_EQ(json::parse(contentOf(path))["id"], id.toStdString());
}

TEST_F(ConnectionDiagnosticsModelTest, SaysWhenThereIsNothingRecentToExport) {
    model_.exportRecording();
    EXPECT_FALSE(model_.exporting());
    EXPECT_EQ(model_.message(), kNothingToExport);

    model_.start();
    // Moves only the wall clock, a full day past the start. The recording is then too old to
    // export although hardly any elapsed time has passed.
    clock_->setWallClock(clock_->now().addSecs(86400));
    model_.exportRecording();
    EXPECT_FALSE(model_.exporting());
    EXPECT_FALSE(diagnostics_.isRecording()) << "the stop comes first";
    EXPECT_EQ(model_.message(), kNothingToExport);
}

TEST_F(ConnectionDiagnosticsModelTest, AFailedSaveKeepsTheDocumentForAnotherTry) {
    model_.start();
    // The folder in this path does not exist, so opening the file for writing fails.
    exportTo(exportPath("missing-folder/export.json"));
    EXPECT_EQ(model_.message(), kExportFailed);
    EXPECT_FALSE(model_.exporting());
    ASSERT_TRUE(model_.document());

    // The recording was already stopped by the first attempt; exporting it again must still work
    // and open the panel anew.
    exportTo(exportPath("export.json"));
    EXPECT_EQ(model_.message(), kExported);
    EXPECT_EQ(contentOf(exportPath("export.json")), model_.document()->data);
}

TEST_F(ConnectionDiagnosticsModelTest, CancellingTheSavePanelChangesNoMessage) {
    model_.start();
    exportTo(exportPath("first.json"));
    // The message of the first export is still showing here, so a cancel that cleared or replaced
    // it would be noticed.
    model_.exportRecording();
    model_.cancelExport();
    EXPECT_FALSE(model_.exporting());
    EXPECT_EQ(model_.message(), kExported);
    EXPECT_FALSE(QFile::exists(exportPath("second.json")));

    // A late answer of a panel already dealt with writes nothing.
    model_.saveDocument(exportPath("late.json"));
    EXPECT_FALSE(QFile::exists(exportPath("late.json")));
}

TEST_F(ConnectionDiagnosticsModelTest, StartingClearsTheMessage) {
    model_.start();
    exportTo(exportPath("export.json"));
    ASSERT_EQ(model_.message(), kExported);
    // The export stopped the first recording, so this call opens a new one, and the old result no
    // longer describes it.
    model_.start();
    EXPECT_TRUE(model_.message().isEmpty());
}

TEST_F(ConnectionDiagnosticsModelTest, DeletingAsksFirstAndCancellingKeepsEverything) {
    model_.start();
    model_.stop();
    exportTo(exportPath("export.json"));
    // The id tells the same recording from a new one, so comparing it after the cancel shows that
    // nothing was replaced.
    const QString id = diagnostics_.recording()->id;

    model_.requestDelete();
    EXPECT_TRUE(model_.confirmClear());
    model_.cancelDelete();
    EXPECT_FALSE(model_.confirmClear());
    EXPECT_EQ(diagnostics_.recording()->id, id);
    EXPECT_EQ(model_.message(), kExported);

    model_.requestDelete();
    model_.confirmDelete();
    EXPECT_FALSE(model_.confirmClear());
    EXPECT_FALSE(diagnostics_.recording());
    EXPECT_TRUE(model_.message().isEmpty());
    EXPECT_EQ(model_.proposedFileName(), QStringLiteral("Brimvale-connection-log"));
    EXPECT_FALSE(model_.canDelete());

    // Without events there is nothing to delete, so nothing is asked.
    model_.requestDelete();
    EXPECT_FALSE(model_.confirmClear());
}

TEST_F(ConnectionDiagnosticsModelTest, DoneAsksToCloseAndLeavesTheRecordingRunning) {
    int dismissals = 0;
    QObject::connect(&model_, &ConnectionDiagnosticsModel::dismissRequested, [&] { ++dismissals; });
    model_.start();
    model_.done();
    EXPECT_EQ(dismissals, 1);
    // Closing the screen is only a request to its owner; the recorder lives on outside the model
    // and keeps collecting.
    EXPECT_TRUE(diagnostics_.isRecording());
}

}  // namespace
}  // namespace brimvale
