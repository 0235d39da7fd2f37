#include "utilities/coordinator/utilities_coordinator.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/localization/localizer.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_languages.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_workspace_view.h"
#include "utilities/screenshot/screenshot_workspace_view.h"
#include "utilities/settings/shortcut_recorder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "core/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;
using testing::waitUntil;

// `message()` gives the text in the language shown, so comparing with these sentences needs
// English to be in use.
const QString kSignIn = QStringLiteral("Sign in to use utilities.");
const QString kUnavailable = QStringLiteral("File unavailable");

// GoogleTest builds a new fixture for each test, so each starts with its own world, signed out.
// The helpers return false on a timeout, and the test asserts on that.
class UtilitiesCoordinatorTest : public ::testing::Test {
protected:
    // True at once when nothing was started. It is a real wait after `takeScreenshot` because that
    // call sets the busy flag before it returns.
    bool idle() {
        return waitUntil([&] { return !world.coordinator->isBusy(); });
    }
    bool recordingRuns() {
        // Both halves are needed: the recorder can be recording while the preparation that started
        // it has not yet ended, and a finish tried then would meet a running operation.
        return waitUntil(
            [&] {
                return world.recorder->phase() == RecordingPhase::recording && !world.coordinator->isBusy();
            },
            std::chrono::seconds(20));
    }
    bool finished() {
        // The recorder going idle does not show that the movie has been filed; the finishing flag
        // covers that part. The long limit leaves time for a real movie to be written.
        return waitUntil(
            [&] {
                return !world.coordinator->isFinishingRecording() &&
                       world.recorder->phase() == RecordingPhase::idle;
            },
            std::chrono::seconds(30));
    }
    // A folder that was never made also gives an empty list, so tests that expect no file need not
    // create it.
    QStringList filesIn(const QString& subfolder) const {
        return QDir(QDir(world.storageRoot()).filePath(subfolder)).entryList(QDir::Files);
    }

    CoordinatorWorld world;
};

TEST_F(UtilitiesCoordinatorTest, AnAreaScreenshotIsFiledCopiedAsPngAndPreviewedOnItsDisplay) {
    world.signIn();
    // JPEG is chosen so that the file format and the pasteboard format differ; with PNG files the
    // pasteboard check would prove nothing about conversion.
    world.settings.setScreenshotFormat(UtilityImageFormat::jpeg);
    world.coordinator->takeScreenshot(CaptureMode::area, true);
    // Read without a wait: the flag is raised inside the call, which is what makes `idle()` below
    // wait for the whole capture.
    EXPECT_TRUE(world.coordinator->isBusy());
    EXPECT_TRUE(world.desktop.hidden) << "the page's request hides the application while capturing";
    ASSERT_TRUE(world.answerSelection(CoordinatorWorld::area()));
    ASSERT_TRUE(idle());

    const QStringList files = filesIn(QStringLiteral("Screenshot"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Screenshot_")) &&
                files[0].endsWith(QStringLiteral(".jpg")))
        << files[0].toStdString();
    ASSERT_EQ(world.history.items().size(), 1u);
    const UtilityCaptureItem& item = world.history.items().front();
    EXPECT_EQ(item.kind, UtilityMediaKind::screenshot);
    EXPECT_EQ(QSize(item.pixelWidth, item.pixelHeight), QSize(120, 80));
    const auto data = world.pasteboard.snapshotData();
    ASSERT_TRUE(data.count(QStringLiteral("image/png")));
    // The byte 0x89 followed by the letters PNG opens a PNG file, so this looks at the data itself
    // and not just its declared type.
    EXPECT_TRUE(data.at(QStringLiteral("image/png")).startsWith("\x89PNG")) << "a JPEG file still gives PNG";
    ASSERT_EQ(world.panels.previews.size(), 1u);
    // The second member of a preview entry is the display it was sent to, here display 11, where
    // the selected area lies.
    EXPECT_EQ(world.panels.previews[0].second, std::optional<std::uint32_t>(11));
    EXPECT_FALSE(world.desktop.hidden) << "shown again afterwards";
    EXPECT_FALSE(world.coordinator->message());
}

TEST_F(UtilitiesCoordinatorTest, ACancelledSelectionEndsWithoutAMessageAndShowsTheApplicationAgain) {
    world.signIn();
    world.coordinator->takeScreenshot(CaptureMode::display, true);
    // Cancelling before the question is on screen would test an earlier point of the operation, so
    // the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return world.selection->isAsking(); }));
    world.coordinator->cancelOperation();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(world.coordinator->message());
    // The application was hidden for the capture, so the cancelled path has to undo that too, not
    // only the successful one.
    EXPECT_FALSE(world.desktop.hidden);
    EXPECT_TRUE(world.history.items().empty());
}

TEST_F(UtilitiesCoordinatorTest, SigningOutDuringTheSelectionEndsItSilently) {
    world.signIn();
    world.coordinator->takeScreenshot(CaptureMode::area, false);
    ASSERT_TRUE(waitUntil([&] { return world.selection->isAsking(); }));
    // Dropping the owner emits the change signal. The coordinator queues its handler, which
    // cancels the operation, so the flag is still busy here and `idle()` has something to wait
    // for.
    world.account.setOwner(std::nullopt);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(world.selection->isAsking());
    EXPECT_FALSE(world.coordinator->message());
    EXPECT_TRUE(filesIn(QStringLiteral("Screenshot")).isEmpty());
}

TEST_F(UtilitiesCoordinatorTest, TheCountdownPanelsCancelEndsTheScreenshotWithoutAFile) {
    world.signIn();
    world.settings.setScreenshotDelay(3);
    world.coordinator->takeScreenshot(CaptureMode::area, false);
    ASSERT_TRUE(world.answerSelection(CoordinatorWorld::area()));
    // The value 3 stays for one second, which is the time the wait has to see it.
    ASSERT_TRUE(waitUntil([&] { return world.coordinator->countdown() == 3; }));
    // Exactly one entry shows that no number was displayed while the selection was still open, and
    // that the cancel below comes during the first second.
    EXPECT_EQ(world.panels.countdowns, std::vector<int>{3}) << "the selection comes before the countdown";
    // Calls the function the coordinator passed to `showCountdown`, so the test takes the same
    // path as a press on the panel's own button.
    world.panels.cancelCountdown();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(world.coordinator->countdown());
    EXPECT_FALSE(world.coordinator->message());
    EXPECT_TRUE(filesIn(QStringLiteral("Screenshot")).isEmpty());
}

TEST_F(UtilitiesCoordinatorTest, SignedOutTheActionsSayWhatIsMissing) {
    world.coordinator->takeScreenshot(CaptureMode::area, false);
    EXPECT_EQ(world.coordinator->message(), kSignIn);
    EXPECT_FALSE(world.coordinator->isBusy());
    // Checked before the other actions, because each refusal by `requireSignedInOwner` raises the
    // application again and would add to the count.
    EXPECT_EQ(world.desktop.broughtToFront, 1);

    UtilityCaptureItem item;
    // This file is never created, so the actions below have two things wrong: nobody is signed in
    // and the file is missing. Which sentence appears shows what each action reports.
    item.url = QUrl::fromLocalFile(world.folder.filePath(QStringLiteral("x.png")));
    world.coordinator->copyCapture(item);
    EXPECT_EQ(world.coordinator->message(), kUnavailable) << "the file's sentence replaces the sign-in one";
    EXPECT_FALSE(runSync(world.coordinator->moveCaptureToTrash(item)));
    // Moving to the trash reports the sign-in although the file is missing too, unlike copying.
    EXPECT_EQ(world.coordinator->message(), kSignIn);
    world.coordinator->startRecording(CaptureMode::display);
    EXPECT_FALSE(world.coordinator->isBusy());
}

TEST_F(UtilitiesCoordinatorTest, GlobalShortcutsAreLiveOnlyWhileSignedInAndNotBeingRecorded) {
    ASSERT_TRUE(waitUntil([&] { return world.history.ownerID() == std::nullopt; }));
    EXPECT_TRUE(world.registrar.registrations().empty());
    world.signIn();
    // `handleShortcutAction` knows five actions, but only those that have a key are registered.
    // The wait is needed because sign-in is handled in a queued call.
    ASSERT_TRUE(waitUntil([&] { return world.registrar.registrations().size() == 4; }))
        << "the four shortcuts with a key";
    // No wait follows this or the next emit: the coordinator handles the recorder field's signal
    // directly, so the registrations have changed when the emit returns. Signing out, at the end,
    // is queued and needs one.
    Q_EMIT ShortcutRecordingNotifier::instance().recordingChanged(true);
    EXPECT_TRUE(world.registrar.registrations().empty());
    Q_EMIT ShortcutRecordingNotifier::instance().recordingChanged(false);
    EXPECT_EQ(world.registrar.registrations().size(), 4u);
    world.account.setOwner(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return world.registrar.registrations().empty(); }));
}

TEST_F(UtilitiesCoordinatorTest, ARecordingIsFiledIntoTheStorageFolderAndItsWorkingFolderGoes) {
    world.signIn();
    world.coordinator->startRecording(CaptureMode::display);
    // The selected rectangle is 640 wide on display 11; the history entry's width and the
    // preview's display are checked against these numbers below.
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    EXPECT_TRUE(world.panels.controlsShown);
    // Made while the first recording runs. It must be turned away before any selection is shown,
    // or two captures would share one recorder.
    world.coordinator->startRecording(CaptureMode::area);
    EXPECT_FALSE(world.selection->isAsking()) << "a second recording cannot start";

    world.coordinator->finishRecording(false);
    // The flag rises before `finishRecording` returns, so `finished()` cannot succeed before the
    // finish has begun.
    EXPECT_TRUE(world.coordinator->isFinishingRecording());
    ASSERT_TRUE(finished());
    const QStringList files = filesIn(QStringLiteral("ScreenRecording"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Recording_")) &&
                files[0].endsWith(QStringLiteral(".mp4")));
    ASSERT_EQ(world.history.items().size(), 1u);
    EXPECT_EQ(world.history.items()[0].kind, UtilityMediaKind::recording);
    EXPECT_EQ(world.history.items()[0].pixelWidth, 640);
    EXPECT_TRUE(world.history.items()[0].duration.has_value());
    // The movie is first written to a folder of its own under Processing. An empty listing shows
    // that both the movie and that folder are gone.
    EXPECT_TRUE(QDir(world.history.root() + QStringLiteral("/Processing"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "the working folder goes once the movie is copied";
    ASSERT_EQ(world.panels.previews.size(), 1u);
    EXPECT_EQ(world.panels.previews[0].second, std::optional<std::uint32_t>(11));
    EXPECT_FALSE(world.panels.controlsShown);
}

TEST_F(UtilitiesCoordinatorTest, ScreenLockAndSleepEndTheRecordingKeepingIt) {
    // Both rounds share one world, so the second also shows that a recording can start again after
    // the system ended the first. The second `signIn` finds the account signed in already.
    for (const bool lock : {true, false}) {
        world.signIn();
        world.coordinator->startRecording(CaptureMode::display);
        ASSERT_TRUE(
            world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
        ASSERT_TRUE(recordingRuns());
        if (lock) {
            // Emitted on the session source, as the platform would, so the connection made in
            // `installObservers` is tested along with the handler.
            Q_EMIT world.login.screenLocked();
        } else {
            Q_EMIT world.login.willSleep();
        }
        ASSERT_TRUE(finished());
    }
    // Two files mean that both recordings were kept and that the second, made moments later, did
    // not replace the first.
    EXPECT_EQ(filesIn(QStringLiteral("ScreenRecording")).size(), 2);
    EXPECT_EQ(world.history.items().size(), 2u);
}

TEST_F(UtilitiesCoordinatorTest, DiscardingFilesNothing) {
    world.signIn();
    world.coordinator->startRecording(CaptureMode::display);
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    // `true` discards. The recorder still has to stop and the finishing flag still has to fall, so
    // the wait is the same as for a kept recording.
    world.coordinator->finishRecording(true);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(filesIn(QStringLiteral("ScreenRecording")).isEmpty());
    EXPECT_TRUE(world.history.items().empty());
    EXPECT_TRUE(world.panels.previews.empty());
}

TEST_F(UtilitiesCoordinatorTest, ADeniedMicrophoneAsksAndRecordsWithoutItWhenTheUserAgrees) {
    struct Case {
        UtilitiesDesktop::MicrophoneChoice choice;
        bool records;
        // A running total over all cases, not the count for one: 0 after the cancel, 1 after the
        // settings are opened, and still 1 after continuing without the microphone.
        int soundSettings;
    };
    // The case that records has to come last. Its recording is left running, and a further start
    // would be refused.
    const Case cases[] = {
        {UtilitiesDesktop::MicrophoneChoice::cancel, false, 0},
        {UtilitiesDesktop::MicrophoneChoice::openSettings, false, 1},
        {UtilitiesDesktop::MicrophoneChoice::continueWithout, true, 1},
    };
    world.signIn();
    world.settings.setRecordingMicrophone(true);
    // The setting asks for the microphone while access to it is denied; the two together bring up
    // the question.
    world.microphoneAllowed = false;
    for (const Case& c : cases) {
        world.desktop.microphoneChoice = c.choice;
        world.coordinator->startRecording(CaptureMode::display);
        ASSERT_TRUE(
            world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
        // Ends in both outcomes, since the preparation clears the busy flag whether it was
        // declined or led to a recording. The phase then tells which it was.
        ASSERT_TRUE(idle());
        EXPECT_EQ(world.recorder->phase() == RecordingPhase::recording, c.records);
        EXPECT_FALSE(world.coordinator->message()) << "declining ends the preparation without a message";
        EXPECT_EQ(world.desktop.soundSettings, c.soundSettings);
    }
    EXPECT_EQ(world.desktop.microphoneQuestions, 3);
    // Going on without the microphone applies to that one recording and must not change what the
    // user chose in the settings.
    EXPECT_TRUE(world.settings.recordingMicrophone()) << "the settings still ask for it";
    // Three starts were made and one folder is left: each declined start removes its own, and the
    // third still holds the movie being written.
    EXPECT_TRUE(QDir(world.history.root() + QStringLiteral("/Processing"))
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .size() == 1)
        << "the working folders of the declined starts are gone; the running one stays";
}

TEST_F(UtilitiesCoordinatorTest, AStorageFolderThatCannotBeWrittenKeepsTheRecordingInItsWorkingFolder) {
    world.signIn();
    // This must be the place where recordings are filed. If the storage layout changed, the movie
    // would be filed as usual and the test would stop at the missing message.
    const QString blocked = world.folder.filePath(QStringLiteral("Captures/ScreenRecording"));
    QDir().mkpath(QFileInfo(blocked).path());
    // Takes away a folder that may already be there, since a file cannot be created under the name
    // of an existing folder.
    QDir(blocked).removeRecursively();
    QFile file(blocked);  // a file where the folder should be
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    world.coordinator->startRecording(CaptureMode::display);
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    world.coordinator->finishRecording(false);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(world.coordinator->message());
    // Only the beginning is compared, because the reason for the failure follows it and depends on
    // the system.
    EXPECT_TRUE(world.coordinator->message()->startsWith(
        QStringLiteral("The recording is kept in recovery storage. Use Save As to choose another folder. ")))
        << world.coordinator->message()->toStdString();
    ASSERT_EQ(world.history.items().size(), 1u);
    const QString kept = world.history.items()[0].url.toLocalFile();
    // The history entry has to point at the movie where it now lies, inside the working folder.
    // The ordinary clean-up must therefore spare that folder, or the entry would lead nowhere.
    EXPECT_TRUE(kept.startsWith(world.history.root() + QStringLiteral("/Processing/"))) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(kept).isFile());
}

// A small saved screenshot of the given format in the storage folder, filed in the history.
UtilityCaptureItem savedCapture(CoordinatorWorld& world, UtilityMediaKind kind, const char* format) {
    // Call it after `signIn`, as the history belongs to an owner. The name depends only on the
    // format, so a second call with the same kind and format writes over the first file.
    const QString folder =
        QDir(world.storageRoot())
            .filePath(kind == UtilityMediaKind::screenshot ? QStringLiteral("Screenshot")
                                                           : QStringLiteral("ScreenRecording"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("capture.") + QString::fromUtf8(format));
    if (kind == UtilityMediaKind::screenshot) {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, format));
    } else {
        // Plain bytes are enough for actions that only look for a regular file; a test that
        // decodes the movie could not use this one.
        QFile movie(path);
        EXPECT_TRUE(movie.open(QIODevice::WriteOnly));
        movie.write("not really a movie");
    }
    // The size is passed as 16 by 8 for both kinds, and no duration is given even for a recording.
    return world.history.addCapture(kind, QUrl::fromLocalFile(path), 16, 8, std::nullopt);
}

TEST_F(UtilitiesCoordinatorTest, CopyingPutsPngForScreenshotsAndTheFileForRecordings) {
    world.signIn();
    // The source is a JPEG, so finding PNG data below means the picture was converted and not
    // handed over as it lies on disk.
    world.coordinator->copyCapture(savedCapture(world, UtilityMediaKind::screenshot, "jpg"));
    const auto data = world.pasteboard.snapshotData();
    ASSERT_TRUE(data.count(QStringLiteral("image/png")));
    QImage copied;
    // Naming the format makes the load fail for anything but PNG; the size then shows that the
    // whole picture came through.
    ASSERT_TRUE(copied.loadFromData(data.at(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(copied.size(), QSize(16, 8));

    const UtilityCaptureItem recording = savedCapture(world, UtilityMediaKind::recording, "mp4");
    world.coordinator->copyCapture(recording);
    EXPECT_EQ(world.pasteboard.readContent().files, QStringList{recording.url.toLocalFile()});
    // The file exists, yet annotating is refused, because a recording is not a picture. The
    // refusal uses the same sentence as a missing file.
    EXPECT_FALSE(world.coordinator->annotateCapture(recording));
    EXPECT_EQ(world.coordinator->message(), kUnavailable);
}

TEST_F(UtilitiesCoordinatorTest, SaveAsCopiesElsewhereButNeverOntoItself) {
    world.signIn();
    const UtilityCaptureItem item = savedCapture(world, UtilityMediaKind::screenshot, "png");
    const QString original = item.url.toLocalFile();
    // The original is read before any save, so the comparison at the end would notice damage done
    // by either of them.
    const QByteArray bytes = [&] {
        QFile file(original);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The first save points at the capture itself. Opening that target for writing before reading
    // the source would empty the only copy.
    world.desktop.saveLocation = original;
    world.coordinator->saveCaptureAs(item);
    const QString elsewhere = world.folder.filePath(QStringLiteral("elsewhere.png"));
    QFile existing(elsewhere);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Three bytes, a size the PNG cannot have, so the wait on the size below cannot be satisfied
    // by the old content.
    existing.write("old");
    existing.close();
    world.desktop.saveLocation = elsewhere;
    world.coordinator->saveCaptureAs(item);
    // The copying goes on after `saveCaptureAs` returns, so the test watches the size of the
    // target and not a return value.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(elsewhere).size() == bytes.size(); }))
        << "an existing file is replaced";
    QFile own(original);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), bytes);
    EXPECT_EQ(world.history.items().size(), 1u) << "the copy is not listed";
}

TEST_F(UtilitiesCoordinatorTest, AMissingRecordIsRemovedOnlyWhileItsFileIsGone) {
    world.signIn();
    const UtilityCaptureItem item = savedCapture(world, UtilityMediaKind::screenshot, "png");
    // Asks for the removal while the file is still there. The record has to stay, since dropping
    // it would hide a good capture from the user.
    world.coordinator->removeMissingRecord(item);
    EXPECT_EQ(world.history.items().size(), 1u) << "the file is there";
    ASSERT_TRUE(QFile::remove(item.url.toLocalFile()));
    // Opening reports the missing file but leaves the record in place; only the explicit removal
    // below takes it out.
    world.coordinator->openCapture(item);
    EXPECT_EQ(world.coordinator->message(), kUnavailable);
    EXPECT_TRUE(world.panels.opened.empty());
    world.coordinator->removeMissingRecord(item);
    EXPECT_TRUE(world.history.items().empty());
}

TEST_F(UtilitiesCoordinatorTest, QuittingDuringARecordingFilesItFirst) {
    world.signIn();
    world.coordinator->startRecording(CaptureMode::display);
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    // The preparation is over by now, so `finishPendingWork` goes straight to finishing the
    // recording and keeps it. `runSync` returns when that task has ended, so the checks below need
    // no wait.
    runSync(world.coordinator->finishPendingWork());
    EXPECT_EQ(world.recorder->phase(), RecordingPhase::idle);
    EXPECT_EQ(filesIn(QStringLiteral("ScreenRecording")).size(), 1);
}

// A damaged history index is set aside, and the coordinator's sentence names the copy the way
// every store's does, so the user can find it; the captures themselves are untouched.
TEST_F(UtilitiesCoordinatorTest, ADamagedHistoryIndexIsSetAsideAndTheSentenceNamesTheCopy) {
    world.signIn();
    const UtilityCaptureItem item = savedCapture(world, UtilityMediaKind::screenshot, "png");
    const QString index = world.history.historyPath(world.history.fileRoot());
    ASSERT_TRUE(QFileInfo::exists(index));
    // Signing out makes the store let go of its owner, so the next sign-in has to read the index
    // from disk again. Without it the damage written below would go unnoticed.
    world.account.setOwner(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !world.history.ownerID(); }));
    // Cut off inside a string, so neither the string, the object nor the array is closed and the
    // text cannot be parsed as JSON.
    const QByteArray damaged = R"([{"id":"5B1C","kind":"screensh)";
    {
        // The inner block closes the file before the sign-in, so that the store reads the damaged
        // bytes and not an empty file.
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    world.signIn();
    ASSERT_TRUE(world.history.recoveredHistoryPath().has_value());
    const QString copy = *world.history.recoveredHistoryPath();
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy has to hold the damaged bytes exactly, since it is all that remains of the old
    // index.
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(QFileInfo(copy).path(), QFileInfo(index).path()) << "the copy lies beside the index";
    // The English sentence is written out here and not taken from the tables, so a changed wording
    // or a lost file name shows up. Only the name appears, without its folder.
    EXPECT_EQ(
        world.coordinator->message(),
        QStringLiteral(
            "The capture history index was damaged; your saved files are unchanged. The damaged index was "
            "kept beside it as “%1”.")
            .arg(QFileInfo(copy).fileName()));
    EXPECT_TRUE(QFileInfo::exists(item.url.toLocalFile())) << "the capture itself stays";
    EXPECT_EQ(world.coordinator->messageCopy(), copy) << "the notice offers no way to the copy";

    // On both capture pages, in both languages, with "Show in Files" beside it as every damage
    // notice of the application has, which shows the copy; a later message names no file.
    testing::TestLanguages language;
    // Each round signs out, damages the index again and signs in, because the notice is produced
    // only when a load finds the damage. The pages are built afterwards and have to show a message
    // that was already set.
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.use(shown);
        world.account.setOwner(std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return !world.history.ownerID(); }));
        QFile again(index);
        ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
        again.write(damaged);
        again.close();
        world.signIn();
        ASSERT_TRUE(world.history.recoveredHistoryPath().has_value());
        const QString sentence = Localizer::tr(
            "The capture history index was damaged; your saved files are unchanged. The damaged index was "
            "kept beside it as “%@”.",
            QFileInfo(*world.history.recoveredHistoryPath()).fileName());
        EXPECT_EQ(world.coordinator->message(), sentence);
        const QString damagedCopy = *world.history.recoveredHistoryPath();
        ScreenshotWorkspaceView screenshots(*world.coordinator);
        RecordingWorkspaceView recordings(*world.coordinator);
        for (QWidget* page : {static_cast<QWidget*>(&screenshots), static_cast<QWidget*>(&recordings)}) {
            // Both widths matter, because the sentence wraps into a different number of lines at
            // each and the row has to grow to fit.
            for (const QSize size : {QSize(650, 563), QSize(794, 643)}) {
                const std::string where =
                    page->metaObject()->className() + std::string(" at ") + std::to_string(size.width());
                page->resize(size);
                page->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
                // Once the layouts have caught up with the row's height for its width.
                for (int pass = 0; pass < 3; ++pass) {
                    QApplication::processEvents();
                    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                }
                // Whole, the copy's name too, and no wider than the page.
                auto* shownSentence = page->findChild<WrappedSentence*>(QStringLiteral("messageText"));
                ASSERT_NE(shownSentence, nullptr);
                EXPECT_TRUE(shownSentence->isVisible()) << where;
                EXPECT_EQ(shownSentence->text(), sentence) << where;
                // `heightForWidth` is the height the wrapped text needs at its present width. If
                // the label is any lower than that, the last line is cut.
                EXPECT_LE(shownSentence->heightForWidth(shownSentence->width()), shownSentence->height())
                    << where << ": the sentence is cut";
                // A layout whose minimum width exceeds the size asked for would push the top-level
                // widget wider, so an unchanged width shows that the notice wraps.
                EXPECT_EQ(page->width(), size.width()) << where << ": the notice widened the page";
                auto* reveal = page->findChild<QPushButton*>(QStringLiteral("revealMessageFile"));
                ASSERT_NE(reveal, nullptr);
                ASSERT_TRUE(reveal->isVisible()) << where << ": no Show in Files beside the notice";
                // The text passed in is the key of the translation tables; the button has to show
                // whatever the current language gives for it.
                EXPECT_EQ(reveal->text(), Localizer::tr("Show in Finder"));
                EXPECT_GE(reveal->width(), reveal->sizeHint().width()) << where << ": its words are cut";
                // The visible region is clipped by the parent widgets, so it equals the whole
                // button only when nothing cuts it off.
                EXPECT_EQ(reveal->visibleRegion().boundingRect(), reveal->rect()) << where << ": it is cut";
                // The part after the last colon drops the namespace, giving for example
                // capture-history-damaged-ScreenshotWorkspaceView-en-650. Page, language and width
                // are all in the name so that no picture replaces another.
                testing::keepScreenshot(
                    page->grab().toImage(),
                    QStringLiteral("capture-history-damaged-%1-%2-%3")
                        .arg(QString::fromLatin1(page->metaObject()->className()).section(u':', -1))
                        .arg(shown == AppLanguage::english ? "en" : "zh")
                        .arg(size.width()));
                // Emptied first, so that the list below holds only what this one click revealed.
                world.desktop.revealed.clear();
                reveal->click();
                EXPECT_EQ(world.desktop.revealed, QStringList{damagedCopy}) << where;
                page->hide();
            }
        }
        // No copy is passed, and the empty default replaces the earlier path. The button has to go
        // with it, or it would show a file the new sentence does not mention.
        world.coordinator->setMessage(QStringLiteral("File unavailable"));
        EXPECT_FALSE(world.coordinator->messageCopy().has_value());
        screenshots.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screenshots));
        EXPECT_FALSE(screenshots.findChild<QPushButton*>(QStringLiteral("revealMessageFile"))->isVisible())
            << "Show in Files beside a message that names no file";
        screenshots.hide();
        // The recent strip's thumbnails load on their own: they end before the page goes.
        EXPECT_TRUE(finishLaunchedTasks(std::chrono::seconds(10)));
    }
}


// The application's own data folder, and any folder inside it, is refused as the default storage
// folder with a sentence that says why, and the storage folder stays; a folder that holds it is
// taken.
TEST_F(UtilitiesCoordinatorTest, TheAppsOwnDataFolderIsRefusedAsTheStorageFolder) {
    const QString before = world.settings.storageRoot();
    const QString own = dataFolder();
    // The inner folder is created so that the second case is an existing folder inside the data
    // folder, such as a file dialog could return.
    QDir().mkpath(own + QStringLiteral("/Tasks"));
    for (const QString& folder : {own, own + QStringLiteral("/Tasks")}) {
        SCOPED_TRACE(folder.toStdString());
        // Errors left from the folder before would satisfy the wait at once, so the list is
        // emptied for each round.
        world.desktop.errors.clear();
        world.desktop.folder = folder;
        world.coordinator->chooseStorageFolder();
        ASSERT_TRUE(waitUntil([&] { return !world.desktop.errors.isEmpty(); }));
        EXPECT_EQ(world.desktop.errors.first(),
                  QStringLiteral("This folder holds Brimvale's own data, which is kept apart from your files. "
                                 "Choose another folder."));
        // The refusal returns before `changeStorageRoot` is called, so once the error has been
        // shown nothing is left to run that could still move the folder.
        EXPECT_EQ(world.settings.storageRoot(), before);
    }
    // The parent contains the data folder but is not part of it, so this guards against a check
    // that refuses too much.
    const QString holder = QFileInfo(own).path();
    world.desktop.errors.clear();
    world.desktop.folder = holder;
    world.coordinator->chooseStorageFolder();
    // Success shows no dialog, so the changed setting is what the test waits for. Should it time
    // out, the errors collected on the desktop are printed to tell why.
    EXPECT_TRUE(waitUntil([&] { return world.settings.storageRoot() == holder; }))
        << world.desktop.errors.join(u'|').toStdString();
}

}  // namespace
}  // namespace brimvale
