#include "foundation/diagnostics/connection_diagnostics_view.h"
#include "testing/support/wait_until.h"

#include "core/data_folder.h"
#include "core/json.h"
#include "foundation/diagnostics/file_dialog_save_panel.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "foundation/diagnostics/message_box_confirmation_prompt.h"
#include "foundation/diagnostics/scripted_confirmation_prompt.h"
#include "foundation/diagnostics/scripted_save_panel.h"
#include "testing/support/temporary_home.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brimvale {
namespace {

using brimvale::testing::waitUntil;

// Waits until the native window is exposed, not merely until show() returns. The handle is checked
// for null first because a widget has none before its native window exists.
bool shown(QWidget& widget) {
    widget.show();
    return waitUntil([&] { return widget.windowHandle() != nullptr && widget.windowHandle()->isExposed(); });
}

// Member order matters. The temporary home is set up before the recorder asks for its default file
// path, and the view is declared last, so it is destroyed first, while the recorder it refers to
// still exists.
class ConnectionDiagnosticsViewTest : public ::testing::Test {
protected:
    template <typename T>
    T* find(const char* name) {
        auto* widget = view_.findChild<T*>(QString::fromLatin1(name));
        // Reports a missing widget under the name that was looked up, which points straight at a
        // renamed identifier.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QString text(const char* name) { return find<QLabel>(name)->text(); }
    // Shown to the user: visible within the open dialog.
    bool visible(const char* name) { return find<QWidget>(name)->isVisibleTo(&view_); }

    testing::TemporaryHome home_;
    QTemporaryDir exports_;
    // Shared with the recorder, so advancing it in a test moves the recorder's time without real
    // waiting.
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    ConnectionDiagnostics diagnostics_{ConnectionDiagnostics::defaultFilePath(), clock_};
    // The test and the view hold the same panel object: the view opens it, and the test reads the
    // requests and plays the user's answer.
    std::shared_ptr<ScriptedSavePanel> savePanel_ = std::make_shared<ScriptedSavePanel>();
    std::shared_ptr<ScriptedConfirmationPrompt> confirmation_ =
        std::make_shared<ScriptedConfirmationPrompt>();
    // The empty third service means that no callback runs after a start.
    ConnectionDiagnosticsView view_{diagnostics_, {savePanel_, confirmation_, {}}};
};

// Follows one recording through its whole life: start, two reported events, export, a cancelled
// deletion and a confirmed one. Each stage relies on the state left by the one before, so steps
// cannot be reordered.
TEST_F(ConnectionDiagnosticsViewTest, RecordsExportsAndDeletesARecording) {
    ASSERT_TRUE(shown(view_));
    EXPECT_EQ(view_.width(), 540);
    EXPECT_EQ(text("connection-diagnostics-status"), QStringLiteral("Recording is off"));
    EXPECT_EQ(text("connection-diagnostics-count"), QStringLiteral("0 events saved"));
    EXPECT_EQ(button("connection-diagnostics-start")->text(), QStringLiteral("Start recording"));
    EXPECT_FALSE(visible("connection-diagnostics-stop"));
    EXPECT_FALSE(button("connection-diagnostics-export")->isEnabled());
    EXPECT_FALSE(button("connection-diagnostics-delete")->isEnabled());
    EXPECT_FALSE(visible("connection-diagnostics-message"));
    EXPECT_FALSE(visible("connection-diagnostics-storage-error"));

    button("connection-diagnostics-start")->click();
    EXPECT_EQ(text("connection-diagnostics-status"), QStringLiteral("Recording connection events"));
    EXPECT_TRUE(visible("connection-diagnostics-stop"));
    EXPECT_FALSE(visible("connection-diagnostics-start"));

    // Connection code elsewhere reports while the sheet is open.
    const QString session = QStringLiteral("5F0C7D2E-8B1A-4C3D-9E8F-0A1B2C3D4E5F");
    const RedactionKey key = diagnostics_.redactionKey();
    auto fields = ConnectionDiagnostics::addressFields(QStringLiteral("192.168.1.20"), session, key);
    fields[QStringLiteral("state")] = QStringLiteral("open");
    diagnostics_.record(QStringLiteral("signaling.received"), session, fields);
    // One unit here is one second: the event recorded next is expected at 1000 elapsed
    // milliseconds in the export.
    clock_->advance(1);
    diagnostics_.record(
        QStringLiteral("rtc.stats_snapshot"), session,
        *ConnectionDiagnostics::statisticsFields(QStringLiteral("CP1"), QStringLiteral("candidate-pair"),
                                                 {{QStringLiteral("bytesSent"), 1200}}, session, key));
    // Starting writes an event of its own, so the two reported above make three.
    EXPECT_EQ(text("connection-diagnostics-count"), QStringLiteral("3 events saved"));
    EXPECT_TRUE(button("connection-diagnostics-export")->isEnabled());

    // Exporting ends the running recording first, which is why the status is off while the panel
    // is still open and why a stop event follows in the file.
    button("connection-diagnostics-export")->click();
    EXPECT_EQ(text("connection-diagnostics-status"), QStringLiteral("Recording is off"));
    EXPECT_EQ(button("connection-diagnostics-start")->text(), QStringLiteral("Start new recording"));
    ASSERT_TRUE(savePanel_->isOpen());
    // The proposed name ends in the first eight characters of this id and carries no extension;
    // the test adds that itself when it builds the path.
    const QString id = diagnostics_.recording()->id;
    EXPECT_EQ(savePanel_->requests().back().proposedName,
              QStringLiteral("Brimvale-connection-") + id.left(8));
    EXPECT_EQ(savePanel_->requests().back().extension, QStringLiteral("json"));

    const QString path =
        exports_.filePath(savePanel_->requests().back().proposedName + QStringLiteral(".json"));
    savePanel_->answer(path);
    EXPECT_TRUE(visible("connection-diagnostics-message"));
    EXPECT_EQ(text("connection-diagnostics-message"),
              QStringLiteral("Diagnostics exported. Share the files from both devices together."));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const nlohmann::json exported = json::parse(file.readAll());
    EXPECT_EQ(exported["id"], id.toStdString());
    EXPECT_TRUE(exported.contains("stoppedAt"));
    const auto& events = exported["events"];
    // The three events counted before the export plus the stop event that the export caused.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["name"], "capture.started");
    EXPECT_EQ(events[1]["name"], "signaling.received");
    // The session was reported in upper case and is expected in lower case in the file.
    EXPECT_EQ(events[1]["session"], session.toLower().toStdString());
    EXPECT_EQ(events[1]["fields"]["addressClass"], "private-ipv4");
    EXPECT_EQ(events[1]["fields"]["state"], "open");
    // The statistic went in as the number 1200 and comes out as a string, so the comparison is
    // with text.
    EXPECT_EQ(events[2]["fields"]["bytesSent"], "1200");
    EXPECT_EQ(events[2]["elapsedMilliseconds"], 1000);
    EXPECT_EQ(events[3]["name"], "capture.stopped");
    // The parse above has read the file to its end. Without rewinding, the second read would be
    // empty and the search for the address would find nothing whatever the file held.
    file.seek(0);
    EXPECT_EQ(file.readAll().indexOf("192.168.1.20"), -1) << "an address in clear reached the export";

    // Deleting asks first; cancelling keeps everything.
    button("connection-diagnostics-delete")->click();
    ASSERT_TRUE(confirmation_->isOpen());
    EXPECT_EQ(confirmation_->prompts().back().title, QStringLiteral("Delete this recording?"));
    EXPECT_EQ(confirmation_->prompts().back().destructiveAction, QStringLiteral("Delete recording"));
    // Refusing must leave both the four events and the earlier export message in place.
    confirmation_->answer(false);
    EXPECT_EQ(text("connection-diagnostics-count"), QStringLiteral("4 events saved"));
    EXPECT_TRUE(visible("connection-diagnostics-message"));

    button("connection-diagnostics-delete")->click();
    confirmation_->answer(true);
    // File work can still be pending after the answer, so the test waits for it before checking
    // that the recording's file has gone.
    diagnostics_.waitForFileOperations();
    EXPECT_EQ(text("connection-diagnostics-count"), QStringLiteral("0 events saved"));
    EXPECT_EQ(button("connection-diagnostics-start")->text(), QStringLiteral("Start recording"));
    EXPECT_FALSE(button("connection-diagnostics-export")->isEnabled());
    EXPECT_FALSE(button("connection-diagnostics-delete")->isEnabled());
    EXPECT_FALSE(visible("connection-diagnostics-message"));
    EXPECT_FALSE(QFileInfo::exists(*diagnostics_.file()));
    EXPECT_TRUE(QFileInfo::exists(path)) << "the exported copy is the user's";
}

TEST_F(ConnectionDiagnosticsViewTest, DoneClosesTheSheetAndTheRecordingRunsOn) {
    ASSERT_TRUE(shown(view_));
    button("connection-diagnostics-start")->click();
    button("connection-diagnostics-done")->click();
    EXPECT_TRUE(waitUntil([&] { return !view_.isVisible(); }));
    EXPECT_EQ(view_.result(), QDialog::Accepted);
    EXPECT_TRUE(diagnostics_.isRecording());

    // At one second per unit this is 30 minutes, after which the recorder has stopped by itself
    // although the dialog is closed.
    clock_->advance(1800);
    EXPECT_FALSE(diagnostics_.isRecording());
}

TEST_F(ConnectionDiagnosticsViewTest, ShowsTheLocalSaveFailureUntilANewStart) {
    const QString folder = QFileInfo(*diagnostics_.file()).path();
    ensureFolder(QFileInfo(folder).path());
    // Puts an ordinary file where the recording's folder belongs. Its parent is created first so
    // that this file can be opened, and the recorder then cannot write below that path.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(shown(view_));
    button("connection-diagnostics-start")->click();
    button("connection-diagnostics-stop")->click();
    // The failure may be reported some time after the click, so the label is polled and not
    // checked at once.
    EXPECT_TRUE(waitUntil([&] { return visible("connection-diagnostics-storage-error"); }));
    EXPECT_EQ(text("connection-diagnostics-storage-error"),
              QStringLiteral("The recording could not be saved locally. Export it before quitting the app."));

    button("connection-diagnostics-start")->click();
    EXPECT_FALSE(visible("connection-diagnostics-storage-error"));
}

TEST_F(ConnectionDiagnosticsViewTest, SaysSoWhenTheRecordingIsTooOldToExport) {
    ASSERT_TRUE(shown(view_));
    button("connection-diagnostics-start")->click();
    // Moves the wall clock 86400 seconds, one day, past the start. The export is then refused with
    // a message and the panel stays closed.
    clock_->setWallClock(clock_->now().addSecs(86400));
    button("connection-diagnostics-export")->click();
    EXPECT_FALSE(savePanel_->isOpen());
    EXPECT_EQ(text("connection-diagnostics-message"),
              QStringLiteral("There is no recent recording to export. Start a new recording and try again."));
}

TEST(FileDialogSavePanel, ProposesTheNameAndReportsTheChosenPath) {
    QTemporaryDir folder;
    QWidget parent;
    ASSERT_TRUE(shown(parent));
    // Two layers tell three cases apart: the outer one is empty until the callback runs, and the
    // inner one is empty when the user cancelled. Otherwise it holds the chosen path.
    std::optional<std::optional<QString>> answer;
    FileDialogSavePanel panel;
    panel.chooseLocation(&parent,
                         {QStringLiteral("Brimvale-connection-0A1B2C3D"), QStringLiteral("json"),
                          QStringLiteral("JSON (*.json)")},
                         [&](std::optional<QString> path) { answer = std::move(path); });

    auto* dialog = parent.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("json"));
    EXPECT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    dialog->setDirectory(folder.path());
    dialog->selectFile(folder.filePath(QStringLiteral("Brimvale-connection-0A1B2C3D.json")));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog narrows accept() to protected
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, folder.filePath(QStringLiteral("Brimvale-connection-0A1B2C3D.json")));

    // Back to the state of no answer yet, so that the wait at the end cannot be satisfied by the
    // first dialog's result.
    answer.reset();
    panel.chooseLocation(&parent,
                         {QStringLiteral("x"), QStringLiteral("json"), QStringLiteral("JSON (*.json)")},
                         [&](std::optional<QString> path) { answer = std::move(path); });
    QFileDialog* second = nullptr;
    // The first dialog may still be a child of the parent, hidden, so taking any child could pick
    // the wrong one. Only a visible dialog counts as the second.
    ASSERT_TRUE(waitUntil([&] {
        for (auto* candidate : parent.findChildren<QFileDialog*>()) {
            if (candidate->isVisible()) {
                second = candidate;
            }
        }
        return second != nullptr;
    }));
    second->reject();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST(MessageBoxConfirmationPrompt, AnswersYesOnlyForTheDestructiveAction) {
    QWidget parent;
    ASSERT_TRUE(shown(parent));
    MessageBoxConfirmationPrompt prompt;
    // Runs both outcomes through the same steps, with the button clicked as the only difference,
    // so the expected answer is simply the loop value.
    for (const bool destroy : {true, false}) {
        std::optional<bool> answer;
        prompt.confirm(&parent, QStringLiteral("Delete this recording?"), QStringLiteral("Delete recording"),
                       QStringLiteral("Cancel"), [&](bool confirmed) { answer = confirmed; });
        QMessageBox* box = nullptr;
        // Filters by visibility because a box from the previous round may still hang under the
        // same parent.
        ASSERT_TRUE(waitUntil([&] {
            for (auto* candidate : parent.findChildren<QMessageBox*>()) {
                if (candidate->isVisible()) {
                    box = candidate;
                }
            }
            return box != nullptr;
        }));
        EXPECT_EQ(box->text(), QStringLiteral("Delete this recording?"));
        QPushButton* target = nullptr;
        for (auto* candidate : box->findChildren<QPushButton*>()) {
            if (candidate->text() ==
                (destroy ? QStringLiteral("Delete recording") : QStringLiteral("Cancel"))) {
                target = candidate;
            }
        }
        ASSERT_NE(target, nullptr);
        // Cancel has to be the default button, so pressing Return by reflex does not delete the
        // recording. This is checked in both rounds.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel"));
        target->click();
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, destroy);
    }
}

}  // namespace
}  // namespace brimvale
