/*
 * Builds a complete coordinator for a test, with plugins able to replace some of its parts. A test
 * signs in, starts an operation on the coordinator, answers the selection and then reads the
 * results from the history or from what the fakes noted. The fakes share display number 11, so
 * targets, screenshots and recordings agree. The coordinator gets plain pointers to its parts, so
 * the world keeps them alive and destroys the coordinator first.
 */
#pragma once

// The utilities coordinator over real stores, a real recording writer and export, a real
// selection controller answered by the test, and fakes for the panels, the desktop, the clipboard
// and the screen. Included by the coordinator's tests only.

#include "core/user_defaults.h"
#include "platform/capture/fake_screen_source.h"
#include "platform/hotkeys/fake_hot_key_registrar.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/power/login_session_source.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/hotkeys/utility_hot_keys.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/recording/recording_export.h"
#include "utilities/recording/recording_service.h"
#include "utilities/screenshot/screenshot_service.h"
#include "utilities/selection/capture_selection_controller.h"
#include "utilities/settings/utilities_settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <time.h>

#include <memory>

namespace brimvale::testing {

// Adds the two parts of the clock reading: 5 seconds and 250000000 nanoseconds give 5.25 seconds.
// The monotonic clock does not jump when the system time is set.
inline RecordingWriter::Time monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A screen stream that hands the writer one grey picture when it starts, as a still screen would.
class StillScreenStream : public RecordingStream {
public:
    StillScreenStream(std::shared_ptr<RecordingWriter> writer, QSize size)
        : writer_(std::move(writer)), size_(size) {}

    // Four bytes a pixel and no padding: a 640 by 480 picture has a stride of 2560 and 1228800
    // bytes. Every byte is 0x60, which makes the channels equal and so grey.
    QCoro::Task<> startCapture() override {
        VideoPicture picture;
        picture.size = size_;
        picture.stride = size_.width() * 4;
        picture.pixels = QByteArray(picture.stride * size_.height(), '\x60');
        const std::shared_ptr<RecordingWriter> writer = writer_;
        // The picture is appended on the writer's own queue. The copied shared pointer keeps the
        // writer alive for the call.
        writer->queue().sync([writer, picture] { writer->appendPicture(picture, monotonicNow()); });
        co_return;
    }
    QCoro::Task<> stopCapture() override { co_return; }
    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t>) override { co_return; }

private:
    std::shared_ptr<RecordingWriter> writer_;
    QSize size_;
};

class SilentStream : public RecordingStream {
public:
    QCoro::Task<> startCapture() override { co_return; }
    QCoro::Task<> stopCapture() override { co_return; }
    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t>) override { co_return; }
};

// Records what the flows ask of the panels.
class FakePanels : public UtilityPanelPresenter {
public:
    void showPreview(const UtilityCaptureItem& item, std::optional<std::uint32_t> displayID) override {
        previews.push_back({item, displayID});
    }
    // No time passes here: the seconds are noted and the cancel callback is kept, so a test calls
    // it itself to play the user's cancel.
    void showCountdown(int seconds, std::function<void()> cancel) override {
        countdowns.push_back(seconds);
        cancelCountdown = std::move(cancel);
    }
    void closeCountdown() override {}
    // Answers at once with `confirms`, and counts the question even when the answer is no.
    QCoro::Task<bool> confirmRecording(CaptureTarget) override {
        ++confirmations;
        co_return confirms;
    }
    void finishPreparation(bool) override {}
    void showRecordingControls(const CaptureTarget&) override { controlsShown = true; }
    void closeRecordingControls() override { controlsShown = false; }
    void openMediaWindow(const UtilityCaptureItem& item) override { opened.push_back(item); }
    void closeAll() override { ++closedAll; }

    std::vector<std::pair<UtilityCaptureItem, std::optional<std::uint32_t>>> previews;
    std::vector<int> countdowns;
    std::function<void()> cancelCountdown;
    std::vector<UtilityCaptureItem> opened;
    bool confirms = true;
    int confirmations = 0;
    bool controlsShown = false;
    int closedAll = 0;
};

// Notes what it is asked to do, and answers questions from fields that a test sets beforehand.
// Left alone, both choosers return nothing and the microphone question is answered with cancel.
class FakeDesktop : public UtilitiesDesktop {
public:
    void bringToFront() override { ++broughtToFront; }
    bool hideApplication() override {
        hidden = true;
        ++hides;
        return true;
    }
    bool applicationHidden() const override { return hidden; }
    void showApplication() override { hidden = false; }
    void reveal(const QString& path) override { revealed << path; }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, UtilityMediaKind) override {
        std::optional<QString> chosen = saveLocation;
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> chooseFolder(QString) override {
        std::optional<QString> chosen = folder;
        co_return chosen;
    }
    MicrophoneChoice askToContinueWithoutMicrophone() override {
        ++microphoneQuestions;
        return microphoneChoice;
    }
    void openSoundSettings() override { ++soundSettings; }
    void showError(const QString&, const QString& message) override { errors << message; }

    bool hidden = false;
    int hides = 0;
    int broughtToFront = 0;
    QStringList revealed;
    std::optional<QString> saveLocation;
    std::optional<QString> folder;
    MicrophoneChoice microphoneChoice = MicrophoneChoice::cancel;
    int microphoneQuestions = 0;
    int soundSettings = 0;
    QStringList errors;
};

// What a test plugs in instead of the world's fakes; each left empty keeps the fake.
struct CoordinatorPlugins {
    // The pointers are borrowed, so what they name must outlive the world.
    UtilityPanelPresenter* panels = nullptr;
    AnnotationEditorOpener* annotation = nullptr;
    UtilityHotKeys* hotKeys = nullptr;
    ScreenshotService* screenshot = nullptr;  // the display's own pixels instead of a flat fake
    // Has no fake behind it: left empty, it reaches the coordinator empty.
    std::function<QCoro::Task<>(QString folder)> changeStorageRoot;
};

struct CoordinatorWorld {
    // `platform`: the recording service's platform; none records still pictures into the real writer.
    explicit CoordinatorWorld(LoginSessionSource* loginSource = nullptr,
                              std::optional<RecordingService::Dependencies> platform = std::nullopt,
                              CoordinatorPlugins plugins = {}) {
        // Set before the coordinator is made. With no delay and no system audio, a recording
        // starts without a countdown or a sound server unless a test changes this later.
        settings.setStorageRoot(storageRoot());
        settings.setRecordingDelay(0);
        settings.setRecordingSystemAudio(false);

        RecordingService::Dependencies recording;
        recording.screenAccess = [] { return true; };
        // The lambda holds a pointer to the member, not its value, so a test can change
        // `microphoneAllowed` after construction and the next question sees it.
        bool* microphoneAllowed = &this->microphoneAllowed;
        recording.microphoneAccess = [microphoneAllowed] { return answer(*microphoneAllowed); };
        recording.content = [] { return displays(); };
        recording.makeWriter = [](RecordingWriter::Options options) {
            return RecordingWriter::create(std::move(options));
        };
        recording.makeScreenStream = [](const ScreenStreamSetup& setup,
                                        std::shared_ptr<RecordingWriter> writer) {
            return std::unique_ptr<RecordingStream>(
                std::make_unique<StillScreenStream>(std::move(writer), setup.outputSize));
        };
        recording.makeAudioStream = [](std::uint32_t, std::shared_ptr<RecordingWriter>) {
            return std::unique_ptr<RecordingStream>(std::make_unique<SilentStream>());
        };
        recording.exportMovie = [](QString raw, QString output) { return exportRecording(raw, output); };
        // A given platform replaces the whole set above, not single entries, so
        // `microphoneAllowed` then has no effect.
        recorder = std::make_unique<RecordingService>(platform ? std::move(*platform) : std::move(recording));

        CaptureSelectionController::Dependencies choosing;
        // One display of 640 by 480 with number 11 and no candidate windows. The number must match
        // the one in `area()` and in `displays()`.
        choosing.displays = [] {
            return std::vector<std::optional<SelectionDisplay>>{
                SelectionDisplay{nullptr, 11, QRect(0, 0, 640, 480), 1.0}};
        };
        choosing.windows = [] { return std::vector<WindowCandidate>{}; };
        choosing.registry = &captureWindows;
        selection = std::make_unique<CaptureSelectionController>(std::move(choosing));

        // The area sources return pictures as large as the area asked for. The source made from an
        // id gives 300 by 200, unlike the 640 by 480 display, so its pictures can be told apart by
        // size.
        screenshot = std::make_unique<ScreenshotService>(ScreenshotService::Dependencies{
            [] {
                return std::vector<Monitor>{
                    {11, QStringLiteral("Screen"), QRect(0, 0, 640, 480), true, false}};
            },
            [](const QRect& area, ScreenSourceOptions) {
                return std::make_unique<FakeScreenSource>(area.size(), 0x336699);
            },
            [](std::uint32_t, ScreenSourceOptions) {
                return std::make_unique<FakeScreenSource>(QSize(300, 200));
            },
            [](const QRect& area, std::function<bool(std::uint32_t)>, ScreenSourceOptions) {
                return std::make_unique<FakeScreenSource>(area.size(), 0x336699);
            }});

        UtilitiesCoordinator::Dependencies dependencies;
        dependencies.account = &account;
        dependencies.settings = &settings;
        dependencies.history = &history;
        dependencies.recorder = recorder.get();
        dependencies.selection = selection.get();
        dependencies.screenshot = plugins.screenshot != nullptr ? plugins.screenshot : screenshot.get();
        dependencies.pasteboard = &pasteboard;
        dependencies.panels = plugins.panels != nullptr ? plugins.panels : &panels;
        dependencies.annotation = plugins.annotation != nullptr ? plugins.annotation : &annotation;
        dependencies.changeStorageRoot = std::move(plugins.changeStorageRoot);
        dependencies.desktop = &desktop;
        dependencies.captureWindows = &captureWindows;
        dependencies.hotKeys = plugins.hotKeys != nullptr ? plugins.hotKeys : &hotKeys;
        dependencies.loginSession = loginSource != nullptr ? loginSource : &login;
        coordinator = std::make_unique<UtilitiesCoordinator>(std::move(dependencies));
    }

    ~CoordinatorWorld() {
        // Winds down in steps: cancels the current operation, finishes a recording that is still
        // active, waits until the coordinator is neither busy nor finishing, and only then
        // destroys it. Its coroutines could otherwise come back to a world that is going away.
        coordinator->cancelOperation();
        if (isActive(recorder->phase())) {
            bool done = false;
            launchFinish(done);
            waitUntil([&] { return done; }, std::chrono::seconds(30));
        }
        waitUntil([&] { return !coordinator->isBusy() && !coordinator->isFinishingRecording(); });
        coordinator.reset();
    }

    QString storageRoot() const { return folder.filePath(QStringLiteral("Captures")); }

    // Only the coordinator holds both the account and the history, so the wait ends once it has
    // passed the owner on. The result of the wait is dropped: a failure shows up in later checks.
    void signIn(const QString& owner = QStringLiteral("owner-1")) {
        account.setOwner(owner);
        waitUntil([&] { return history.ownerID() == owner; });
    }

    // Waits for the selection and answers it with `target`.
    bool answerSelection(const CaptureTarget& target) {
        // The selection may open some time after the request, so it is answered only once it asks.
        if (!waitUntil([&] { return selection->isAsking(); })) {
            return false;
        }
        selection->finish(target);
        return true;
    }

    static CaptureTarget area(QRectF rect = QRectF(10, 20, 120, 80)) {
        return {CaptureMode::area, 11, std::nullopt, rect, 1.0};
    }

    static QCoro::Task<bool> answer(bool value) { co_return value; }
    static QCoro::Task<RecordingContent> displays() {
        RecordingContent content;
        content.displays = {{11, QRectF(0, 0, 640, 480)}};
        co_return content;
    }
    void launchFinish(bool& done);

    // Members are destroyed in reverse order, so the order here matters: the folder comes before
    // the stores that keep files in it, the registry before the selection that points to it, and
    // the coordinator last.
    TemporaryHome home;
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Brimvale.conf"))};
    UtilitiesSettings settings{defaults, folder.path()};
    CaptureHistoryStore history{folder.filePath(QStringLiteral("Store"))};
    bool microphoneAllowed = true;
    std::unique_ptr<RecordingService> recorder;
    UtilityCaptureWindows captureWindows;
    std::unique_ptr<CaptureSelectionController> selection;
    std::unique_ptr<ScreenshotService> screenshot;
    FakePasteboard pasteboard;
    FakePanels panels;
    NullAnnotationEditorOpener annotation;
    FakeDesktop desktop;
    FakeHotKeyRegistrar registrar;
    UtilityHotKeys hotKeys{registrar};
    FakeLoginSessionSource login;
    FakeUtilitiesAccount account;
    std::unique_ptr<UtilitiesCoordinator> coordinator;
};

// Swallows any exception so that the flag is set on failure too. Without that, the waiting
// destructor would sit out its full 30 seconds.
inline QCoro::Task<> finishQuietly(RecordingService* recorder, bool* done) {
    try {
        co_await recorder->finish(true);
    } catch (...) {
    }
    *done = true;
}

inline void CoordinatorWorld::launchFinish(bool& done) {
    // The lambda captures nothing and takes the task as a parameter, which lives in the
    // coroutine's frame, so it remains after this call returns. QCoro starts the coroutine at once
    // and lets it run on when the returned task is dropped.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        co_await std::move(task);
    }(finishQuietly(recorder.get(), &done));
}

}  // namespace brimvale::testing
