/*
 * Checks the reading and applying of display mirror layouts against a live X server, with xrandr
 * as the independent witness. One server serves the whole suite, and SetUp puts three outputs back
 * side by side before each test, so a test may leave outputs mirrored. What SetUp does not reset,
 * such as a RandR monitor a test defined, must be removed by that test. Tests change the layout
 * either through xrandr, then look at the snapshot, or through applyMirrorLayout, then look at
 * xrandr's query. The last test needs no server of its own.
 */
#include "displays/display_mirror_layout.h"

#include "displays/display_inventory.h"
#include "displays/display_layout_apply.h"

#include "platform/display/display_services.h"
#include "platform/display/monitor_list.h"
#include "platform/display/private_x_server.h"

#include <QSet>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// An X server of the test's own on the dummy video driver, whose sixteen RandR outputs stand for
// monitors (Xvfb has one output and cannot mirror). It picks a free display number itself.
class DummyXServer {
public:
    // A failed start is kept as text instead of thrown, because the object is made in
    // SetUpTestSuite. SetUp then fails on running() and prints that text through log().
    DummyXServer() {
        try {
            server_ = std::make_unique<PrivateXServer>(PrivateXServer::Kind::dummyXorg, QSize(1024, 768));
        } catch (const std::runtime_error& error) {
            failure_ = QString::fromStdString(error.what());
        }
    }

    bool running() const { return server_ != nullptr; }
    QByteArray display() const { return server_ ? server_->displayName() : QByteArray(); }
    QString log() const { return server_ ? server_->log() : failure_; }

    // Runs xrandr against this server; its standard output, or nothing when it failed.
    std::optional<QString> xrandr(const QStringList& arguments) const {
        QString output;
        QString error;
        // Without a server the call is skipped and `error` stays empty, but the failure is still
        // recorded. ADD_FAILURE does not end the test, so a caller that depends on the command
        // must check the optional itself. A command that succeeds without printing anything gives
        // an engaged optional with empty text, so test the optional and not its text.
        if (!server_ || !server_->xrandr(arguments, &output, &error)) {
            ADD_FAILURE() << error.toStdString();
            return std::nullopt;
        }
        return output;
    }

private:
    std::unique_ptr<PrivateXServer> server_;
    QString failure_;
};

class DisplaySnapshotXorgTest : public ::testing::Test {
protected:
    // The server lives from the first test of the suite to the last, so its state carries over
    // from one test to the next.
    static void SetUpTestSuite() { server_ = new DummyXServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use services_
        // without checking it.
        ASSERT_TRUE(server_->running()) << server_->log().toStdString();
        // Three monitors side by side, the middle one primary.
        for (const char* output : {"DUMMY1", "DUMMY2"}) {
            // RandR sets an output only to a mode on that output's own list, so the mode has to be
            // added before the next command asks for it. The result can be ignored here because
            // xrandr() records a failure itself.
            server_->xrandr({QStringLiteral("--addmode"), QString::fromLatin1(output), QStringLiteral("1024x768")});
        }
        // One command places all three outputs, which also pulls apart a mirror an earlier test
        // left. At 1024 pixels wide, the positions 0, 1024 and 2048 touch without overlapping.
        // `--primary` belongs to the output named before it, DUMMY1.
        ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--mode"),
                                     QStringLiteral("1024x768"), QStringLiteral("--pos"), QStringLiteral("0x0"),
                                     QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--mode"),
                                     QStringLiteral("1024x768"), QStringLiteral("--pos"), QStringLiteral("1024x0"),
                                     QStringLiteral("--primary"), QStringLiteral("--output"), QStringLiteral("DUMMY2"),
                                     QStringLiteral("--mode"), QStringLiteral("1024x768"), QStringLiteral("--pos"),
                                     QStringLiteral("2048x0")}));
        services_ = makeDisplayServices(server_->display());
    }

    // The display an output without a monitor name stands for: named by its kind.
    std::uint32_t idOf(const std::vector<DisplayInfo>& list, const QString& output) {
        const QString name = outputDisplayName(output);
        for (const DisplayInfo& display : list) {
            if (display.name == name) {
                return display.id;
            }
        }
        // The failure is not fatal: the caller goes on with id 0, so its later comparisons may
        // fail as well.
        ADD_FAILURE() << "no display " << name.toStdString();
        return 0;
    }

    static DummyXServer* server_;
    std::unique_ptr<DisplayServices> services_;
};

DummyXServer* DisplaySnapshotXorgTest::server_ = nullptr;

TEST_F(DisplaySnapshotXorgTest, ListsTheConnectedOutputsMainFirstUnderTheirMonitorIds) {
    const auto [list, layout] = readDisplaySnapshot(*services_);
    // Fatal, because the lines below index the list.
    ASSERT_EQ(list.size(), 3u);
    // The primary output comes first although it stands in the middle; the others follow as
    // DUMMY0, DUMMY2.
    EXPECT_EQ(list[0].name, QStringLiteral("Display (DUMMY1)"));
    EXPECT_TRUE(list[0].isMain);
    EXPECT_EQ(list[1].name, QStringLiteral("Display (DUMMY0)"));
    EXPECT_EQ(list[2].name, QStringLiteral("Display (DUMMY2)"));
    // `sources` maps the id of a mirroring display to the id of the display whose picture it
    // shows, so an empty map means that nothing is mirrored.
    EXPECT_TRUE(layout.sources.empty());
    EXPECT_EQ(layout.online.size(), 3u);
    // The ids are the atoms of the monitors RandR makes for the outputs.
    for (const Monitor& monitor : readMonitors(server_->display())) {
        EXPECT_EQ(idOf(list, monitor.name), monitor.id);
    }
}

TEST_F(DisplaySnapshotXorgTest, AMirrorSetByXrandrReadsBack) {
    // `--same-as` gives DUMMY2 the position of DUMMY0, 0x0, where both show the same 1024x768
    // pixels. Neither is primary, and DUMMY0 is expected to be the source.
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY2"), QStringLiteral("--same-as"),
                                 QStringLiteral("DUMMY0")}));
    const auto [list, layout] = readDisplaySnapshot(*services_);
    // A mirroring display stays in the list; only `sources` tells that it shares a picture.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(layout.sources, (std::map<std::uint32_t, std::uint32_t>{
                                  {idOf(list, QStringLiteral("DUMMY2")), idOf(list, QStringLiteral("DUMMY0"))}}));

    // The primary output is the source of the pictures it shares.
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--same-as"),
                                 QStringLiteral("DUMMY1")}));
    const auto [after, mirrored] = readDisplaySnapshot(*services_);
    // DUMMY0 was the source a moment ago and is now the target, since DUMMY1 is primary. at()
    // throws when the entry is missing, which gtest reports as a failure.
    EXPECT_EQ(mirrored.sources.at(idOf(after, QStringLiteral("DUMMY0"))), idOf(after, QStringLiteral("DUMMY1")));
    EXPECT_FALSE(mirrored.sources.contains(idOf(after, QStringLiteral("DUMMY1"))));
}

// The line of `xrandr --query` for an output: "DUMMY2 connected 1024x768+0+0 ...".
QString geometryOf(const QString& query, const QString& output) {
    for (const QString& line : query.split(u'\n')) {
        // The space after the name matters with sixteen outputs: "DUMMY1" alone would also match
        // the line of "DUMMY10".
        if (line.startsWith(output + u' ')) {
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            for (const QString& word : words) {
                // Asking for both characters steps over the words around the geometry, such as
                // "primary" or the lone "x" of "x axis". "DUMMY1 connected primary
                // 1024x768+1024+0" gives "1024x768+1024+0". An output without a geometry gives an
                // empty string.
                if (word.contains(u'x') && word.contains(u'+')) {
                    return word;
                }
            }
        }
    }
    return {};
}

TEST_F(DisplaySnapshotXorgTest, ACustomLayoutAppliesAndXrandrConfirmsIt) {
    const auto [list, base] = readDisplaySnapshot(*services_);
    ASSERT_EQ(list.size(), 3u);
    const std::uint32_t d0 = idOf(list, QStringLiteral("DUMMY0"));
    const std::uint32_t d1 = idOf(list, QStringLiteral("DUMMY1"));
    const DisplayExclusion own = [this](std::uint32_t id) { return isOwnVirtualDisplay(*services_, id); };

    // DUMMY0 shows the main display's picture, DUMMY2 keeps its own.
    DisplayMirrorLayout target = base;
    // The source comes before the target in the arguments: DUMMY0 (d0) is to show DUMMY1 (d1),
    // which reads back below as the entry {d0, d1}.
    setSource(target, d1, d0);
    applyMirrorLayout(*services_, target, base, own);
    const auto query = server_->xrandr({QStringLiteral("--query")});
    ASSERT_TRUE(query);
    EXPECT_EQ(geometryOf(*query, QStringLiteral("DUMMY0")), geometryOf(*query, QStringLiteral("DUMMY1")));
    EXPECT_NE(geometryOf(*query, QStringLiteral("DUMMY2")), geometryOf(*query, QStringLiteral("DUMMY1")));
    EXPECT_EQ(readMirrorLayout(*services_, own).sources, (std::map<std::uint32_t, std::uint32_t>{{d0, d1}}));

    // And back: every display its own desktop, side by side.
    const DisplayMirrorLayout mirrored = readMirrorLayout(*services_, own);
    // The same displays online with no sources at all means that each shows its own desktop.
    applyMirrorLayout(*services_, {mirrored.online, {}}, mirrored, own);
    const auto after = server_->xrandr({QStringLiteral("--query")});
    ASSERT_TRUE(after);
    // A set drops duplicates, so three entries mean that no two outputs share a geometry. The
    // order of the outputs is left open.
    const QSet<QString> geometries{geometryOf(*after, QStringLiteral("DUMMY0")), geometryOf(*after, QStringLiteral("DUMMY1")),
                                   geometryOf(*after, QStringLiteral("DUMMY2"))};
    EXPECT_EQ(geometries.size(), 3) << after->toStdString();
    EXPECT_TRUE(readMirrorLayout(*services_, own).sources.empty());
}

TEST_F(DisplaySnapshotXorgTest, ABaseChangedMeanwhileIsRefused) {
    const auto [list, base] = readDisplaySnapshot(*services_);
    // The change comes after `base` was read and goes past applyMirrorLayout, which is what makes
    // `base` stale.
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY2"), QStringLiteral("--same-as"),
                                 QStringLiteral("DUMMY0")}));
    DisplayMirrorLayout target = base;
    mirrorAll(target, idOf(list, QStringLiteral("DUMMY1")));
    try {
        // The exclusion names no display as the application's own, so the stale base is the one
        // thing to object to.
        applyMirrorLayout(*services_, target, base, [](std::uint32_t) { return false; });
        FAIL() << "a changed base must be refused";
    } catch (const DisplayConfigurationError& error) {
        EXPECT_EQ(error.kind(), DisplayConfigurationError::Kind::displaysChanged);
    }
    // A refusal must leave the server alone: DUMMY2 still shares the picture of DUMMY0 as xrandr
    // set it, and DUMMY1 was not drawn into the requested mirror.
    const auto query = server_->xrandr({QStringLiteral("--query")});
    ASSERT_TRUE(query);
    EXPECT_EQ(geometryOf(*query, QStringLiteral("DUMMY2")), geometryOf(*query, QStringLiteral("DUMMY0")));
    EXPECT_NE(geometryOf(*query, QStringLiteral("DUMMY1")), geometryOf(*query, QStringLiteral("DUMMY0")));
}

// The application's virtual display is an output of its own showing a monitor of the
// application's name: it is no display to mirror, though the output is lit and connected.
TEST_F(DisplaySnapshotXorgTest, AnOutputShowingAMonitorOfOursIsNoDisplayToMirror) {
    // The geometry is pixels/millimetres for width and height, then the position. 1024x768 at
    // +2048+0 is just the area DUMMY2 shows.
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--setmonitor"), QStringLiteral("Brimvale-42560001"),
                                 QStringLiteral("1024/271x768/203+2048+0"), QStringLiteral("DUMMY2")}));
    const auto [list, layout] = readDisplaySnapshot(*services_);
    // Deleted before the first assertion, because a fatal one would leave the test early and the
    // monitor would stay on the shared server for later tests. The snapshot is already taken, so
    // the checks do not need it.
    server_->xrandr({QStringLiteral("--delmonitor"), QStringLiteral("Brimvale-42560001")});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, QStringLiteral("Display (DUMMY1)"));
    EXPECT_EQ(list[1].name, QStringLiteral("Display (DUMMY0)"));
    EXPECT_EQ(layout.online.size(), 2u);
}

TEST(DisplayServicesTest, NoServerIsAClearError) {
    // Uses TEST and not the fixture, so the dummy server is not involved.
    EXPECT_THROW(makeDisplayServices(QByteArrayLiteral(":9999")), DisplayServicesError);
}

}  // namespace
}  // namespace brimvale
