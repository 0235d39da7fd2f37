// App Split against a scripted host of each kind: three apps opened one after another, then the
// tabs switched, each showing its own picture (ffmpeg-made clips of three sizes).
#include "remote/client/remote_client.h"

#include "remote/client/scripted_host_fixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brimvale::client_test {
namespace {

struct TabsApp {
    std::uint32_t window;
    const char* name;
    const char* id;
    QSize picture;
};

const TabsApp kTabsApps[] = {
    {11, "Editor", "A0000000-0000-0000-0000-00000000000A", QSize(160, 120)},
    {12, "Browser", "B0000000-0000-0000-0000-00000000000B", QSize(192, 144)},
    {13, "Mail", "C0000000-0000-0000-0000-00000000000C", QSize(224, 168)},
};

// The parameter: the host streams every workspace at once (true) or one at a time (false).
class RemoteClientTabsTest : public ScriptedHostFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The `skip`-th workspace request of `op` the controller sent, waiting for it.
    std::optional<WorkspaceWire> nextRequest(const QString& op, std::size_t skip) {
        std::optional<WorkspaceWire> found;
        waitUntil([&] {
            std::size_t seen = 0;
            for (const TolmMessage& message : host_->receivedOf(QString(tolm_types::kWorkspace))) {
                if (message.workspace && message.workspace->op == op && seen++ == skip) {
                    found = message.workspace;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The host's answer to `request`: the open workspaces with `active` in front. A host that
    // streams every workspace gives each its own generation for good; the other starts a new
    // stream, with a new generation, at every switch.
    std::uint32_t answer(const WorkspaceWire& request, std::size_t open, std::size_t active) {
        if (!GetParam()) {
            ++switches_;
        }
        WorkspaceWire state;
        state.requestID = request.requestID;
        state.workspaces = std::vector<RemoteWorkspace>();
        for (std::size_t i = 0; i < open; ++i) {
            const TabsApp& app = kTabsApps[i];
            state.workspaces->push_back(appWorkspace(QString::fromLatin1(app.id), QString::fromLatin1(app.name),
                                                     app.window,
                                                     GetParam() ? std::optional<std::uint32_t>(generationOf(i))
                                                                : std::nullopt));
        }
        state.activeID = QString::fromLatin1(kTabsApps[active].id);
        state.generation = GetParam() ? generationOf(active) : 100 + switches_;
        sendState(state);
        return *state.generation;
    }

    static std::uint32_t generationOf(std::size_t index) { return 7 + static_cast<std::uint32_t>(index) * 2; }

    // The app's clip, as the host would send it on the stream of `generation`.
    void stream(std::size_t index, std::uint32_t generation) {
        for (const QByteArray& frame : clips_[index]) {
            host_->sendVideo(withGeneration(generation, frame));
        }
    }

    // The tab of `index` is in front and shows its own picture.
    bool shows(std::size_t index) {
        const QString id = QString::fromLatin1(kTabsApps[index].id);
        return client_->activeWorkspaceID() == id && !client_->starting() && client_->streaming() &&
               client_->currentDecoder().latestImage().size() == kTabsApps[index].picture &&
               (!GetParam() || client_->displayedWorkspaceID() == id);
    }

    std::vector<std::vector<QByteArray>> clips_;
    std::uint32_t switches_ = 0;
};

TEST_P(RemoteClientTabsTest, ThreeAppsOpenOneAfterAnotherAndEachTabShowsItsOwnPicture) {
    for (const TabsApp& app : kTabsApps) {
        clips_.push_back(ffmpegClip(app.picture, 3));
        ASSERT_EQ(clips_.back().size(), 3u);
    }
    connectWith(GetParam() ? QStringList{"multiAppV1", "multiAppStreamingV1", "multiAppFourV1"}
                           : QStringList{"multiAppV1"});
    ASSERT_EQ(client_->supportsSimultaneousWorkspaces(), GetParam());
    TolmMessage catalog{QString(tolm_types::kCatalog)};
    catalog.windows = std::vector<RemoteWindow>();
    for (const TabsApp& app : kTabsApps) {
        RemoteWindow window;
        window.id = app.window;
        window.processID = static_cast<std::int32_t>(app.window);
        window.appName = QString::fromLatin1(app.name);
        window.title = QString::fromLatin1(app.name);
        window.bundleID = QString::fromLatin1(app.name);
        window.width = 800;
        window.height = 640;
        catalog.windows->push_back(window);
    }
    host_->send(catalog);
    settle();
    ASSERT_EQ(client_->windows().size(), 3u);

    for (std::size_t i = 0; i < 3; ++i) {
        client_->openApps({appConfiguration(kTabsApps[i].window)});
        const std::optional<WorkspaceWire> create = nextRequest(QStringLiteral("create"), i);
        ASSERT_TRUE(create.has_value()) << kTabsApps[i].name;
        ASSERT_TRUE(create->configuration.has_value());
        EXPECT_EQ(create->configuration->windowID, kTabsApps[i].window);
        stream(i, answer(*create, i + 1, i));
        ASSERT_TRUE(waitUntil([&] { return shows(i); })) << kTabsApps[i].name << " never showed";
        ASSERT_EQ(client_->workspaces().size(), i + 1);
        EXPECT_EQ(client_->tabTitle(client_->workspaces().back()), QString::fromLatin1(kTabsApps[i].name));
        EXPECT_EQ(client_->availableAppSlots(), client_->workspaceLimit() - static_cast<int>(i + 1));
        EXPECT_FALSE(client_->error().has_value()) << client_->error()->toStdString();
    }

    // Back to the first tab, over to the last, then the middle one.
    std::size_t activations = 0;
    for (const std::size_t index : {std::size_t{0}, std::size_t{2}, std::size_t{1}}) {
        client_->activateWorkspace(QString::fromLatin1(kTabsApps[index].id));
        const std::optional<WorkspaceWire> activate = nextRequest(QStringLiteral("activate"), activations++);
        ASSERT_TRUE(activate.has_value()) << kTabsApps[index].name;
        EXPECT_EQ(activate->id, QString::fromLatin1(kTabsApps[index].id));
        stream(index, answer(*activate, 3, index));
        ASSERT_TRUE(waitUntil([&] { return shows(index); })) << kTabsApps[index].name << " never came back";
        EXPECT_EQ(client_->workspaces().size(), 3u) << "switching keeps every tab";
        EXPECT_FALSE(client_->error().has_value()) << client_->error()->toStdString();
    }
    EXPECT_TRUE(client_->connected());
}

INSTANTIATE_TEST_SUITE_P(HostKinds, RemoteClientTabsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "EveryWorkspaceStreaming" : "OneStreamAtATime");
                         });

}  // namespace
}  // namespace brimvale::client_test
