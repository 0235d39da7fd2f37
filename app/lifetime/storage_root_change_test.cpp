/*
 * Runs a storage-folder change end to end, from a click in the settings view through the
 * coordinator to a fake canvas page, once with a page that agrees to leave and once with one that
 * refuses. The first run expects the settings and the page to hold the new folder, the second
 * expects both to keep the old one and an error to be reported.
 */
#include "app/lifetime/storage_root_change.h"

#include "canvas/canvas_tools.h"
#include "core/error.h"
#include "platform/audio/audio_input_list.h"
#include "platform/input/local_key_codes.h"
#include "utilities/coordinator/coordinator_panel_targets.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/panels/utilities_settings_view.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// A canvas page that keeps its documents under `root` and can refuse to leave it.
class FolderHost : public CanvasToolHost {
public:
    FolderHost(QString root, bool refuses, QObject* parent)
        : CanvasToolHost(parent), root_(std::move(root)), refuses_(refuses) {}

    bool loaded() const override { return true; }
    void addPendingExternalFile(const QUrl&) override {}
    void evaluateScript(const QString&) override {}
    QString root() const override { return root_; }
    void relocate(const QString& root) override { root_ = root; }
    // The co_return below makes this a coroutine, so the refusal is kept in the task and rethrown
    // where the task is awaited, not thrown out of the call itself.
    QCoro::Task<> prepareToLeave(std::optional<std::chrono::milliseconds>) override {
        if (refuses_) {
            throw Error(QStringLiteral("The whiteboard could not save."));
        }
        co_return;
    }

private:
    QString root_;
    bool refuses_;
};

// The settings window's folder chooser, through the coordinator, moves the canvas pages of the
// old folder; a page that cannot let go keeps everything where it was and says why.
TEST(StorageRootChange, TheSettingsPagesFolderChoiceMovesTheCanvasPagesWithTheStorageFolder) {
    struct Case {
        const char* name;
        bool pageRefuses;
    };
    for (const Case& c : {Case{"moves", false}, Case{"refused", true}}) {
        SCOPED_TRACE(c.name);
        // The world's settings come first, so the tools reach them through a pointer set below.
        UtilitiesSettings* settings = nullptr;
        // Declared before the world and so destroyed after it: the change handed to the
        // coordinator refers to this pointer.
        std::unique_ptr<CanvasTools> tools;
        testing::CoordinatorPlugins plugins;
        // Captures by reference because both pointers are still null here; they are dereferenced
        // only when a folder is chosen, after both are set. The function made by storageRootChange
        // is a temporary, gone once the task is returned.
        plugins.changeStorageRoot = [&](QString folder) {
            return storageRootChange(*tools, *settings)(std::move(folder));
        };
        testing::CoordinatorWorld world(nullptr, std::nullopt, std::move(plugins));
        settings = &world.settings;
        const QString oldRoot = world.settings.storageRoot();
        tools = std::make_unique<CanvasTools>([&](CanvasToolKind, QObject* parent) -> CanvasToolHost* {
            return new FolderHost(oldRoot, c.pageRefuses, parent);
        });
        // Taken before the click, so a page rooted in the old folder exists when the change
        // starts. The later checks read this same host, whose root changes only through
        // relocate().
        CanvasToolHost& whiteboard = tools->host(CanvasToolKind::whiteboard);
        world.signIn();

        CoordinatorSettingsTarget target(*world.coordinator);
        FakeAudioInputList inputs;
        FakeLocalKeyCodes keyCodes{{}};
        UtilitiesSettingsView view(world.settings, target, inputs, keyCodes);
        view.show();
        // Only a path: the test never creates this directory, which lets the refused case check
        // that the change did not either.
        const QString newRoot = world.folder.filePath(QStringLiteral("Elsewhere"));
        world.desktop.folder = newRoot;
        view.chooseButton()->click();

        if (c.pageRefuses) {
            // The change is asynchronous, so its outcome is waited for. ASSERT ends the test on a
            // timeout, before front() could be called on an empty list.
            ASSERT_TRUE(waitUntil([&] { return !world.desktop.errors.isEmpty(); }));
            EXPECT_TRUE(world.desktop.errors.front().contains(QStringLiteral("could not save")))
                << world.desktop.errors.front().toStdString();
            EXPECT_EQ(world.settings.storageRoot(), oldRoot);
            EXPECT_EQ(whiteboard.root(), oldRoot);
            EXPECT_FALSE(QDir(newRoot).exists()) << "a refused folder was made";
        } else {
            // The page is waited for because it moves after the settings have taken the folder, so
            // their root can be checked directly afterwards.
            ASSERT_TRUE(waitUntil([&] { return whiteboard.root() == newRoot; }))
                << whiteboard.root().toStdString();
            EXPECT_EQ(world.settings.storageRoot(), newRoot);
            EXPECT_TRUE(view.storagePath()->text().contains(QStringLiteral("Elsewhere")))
                << view.storagePath()->text().toStdString();
            EXPECT_TRUE(world.desktop.errors.isEmpty())
                << world.desktop.errors.join(QLatin1Char('\n')).toStdString();
            // An unset variable reads as empty, so ordinary runs write no picture.
            if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
                view.grab().save(QDir(QString::fromLocal8Bit(shot))
                                     .filePath(QStringLiteral("utilities-settings-page.png")));
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
