#include "displays/display_mirror_layout.h"

#include "displays/display_inventory.h"
#include "displays/display_layout_apply.h"

#include "platform/display/display_services.h"
#include "platform/display/monitor_list.h"
#include "testing/support/test_files.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// An X server of the test's own on the dummy video driver, whose sixteen RandR outputs stand for
// monitors (Xvfb has one output and cannot mirror). It picks a free display number itself.
class DummyXServer {
public:
    DummyXServer() {
        const QString config = dir_.filePath(QStringLiteral("xorg.conf"));
        testing::writeFile(config, QByteArrayLiteral(R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 8192 4096
    EndSubSection
EndSection
)"));
        server_.setProgram(QStringLiteral("Xorg"));
        // The display number comes on standard output once the server takes connections.
        server_.setArguments({QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-config"), config, QStringLiteral("-logfile"),
                              dir_.filePath(QStringLiteral("xorg.log")), QStringLiteral("-displayfd"),
                              QStringLiteral("1")});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start();
        QByteArray out;
        while (!out.contains('\n') && server_.waitForReadyRead(60000)) {
            out += server_.readAllStandardOutput();
        }
        display_ = QByteArray(":") + out.trimmed();
    }
    ~DummyXServer() {
        server_.terminate();
        server_.waitForFinished(30000);
    }
    DummyXServer(const DummyXServer&) = delete;
    DummyXServer& operator=(const DummyXServer&) = delete;

    bool running() const { return server_.state() == QProcess::Running && display_.size() > 1; }
    const QByteArray& display() const { return display_; }
    QString log() const {
        QFile file(dir_.filePath(QStringLiteral("xorg.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs xrandr against this server; its standard output, or nothing when it failed.
    std::optional<QString> xrandr(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xrandr"), arguments);
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            ADD_FAILURE() << "xrandr " << arguments.join(u' ').toStdString() << ": "
                          << tool.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QByteArray display_;
};

class DisplaySnapshotXorgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new DummyXServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(server_->running()) << server_->log().toStdString();
        // Three monitors side by side, the middle one primary.
        for (const char* output : {"DUMMY1", "DUMMY2"}) {
            server_->xrandr({QStringLiteral("--addmode"), QString::fromLatin1(output), QStringLiteral("1024x768")});
        }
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
        ADD_FAILURE() << "no display " << name.toStdString();
        return 0;
    }

    static DummyXServer* server_;
    std::unique_ptr<DisplayServices> services_;
};

DummyXServer* DisplaySnapshotXorgTest::server_ = nullptr;

TEST_F(DisplaySnapshotXorgTest, ListsTheConnectedOutputsMainFirstUnderTheirMonitorIds) {
    const auto [list, layout] = readDisplaySnapshot(*services_);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, QStringLiteral("Display (DUMMY1)"));
    EXPECT_TRUE(list[0].isMain);
    EXPECT_EQ(list[1].name, QStringLiteral("Display (DUMMY0)"));
    EXPECT_EQ(list[2].name, QStringLiteral("Display (DUMMY2)"));
    EXPECT_TRUE(layout.sources.empty());
    EXPECT_EQ(layout.online.size(), 3u);
    // The ids are the atoms of the monitors RandR makes for the outputs.
    for (const Monitor& monitor : readMonitors(server_->display())) {
        EXPECT_EQ(idOf(list, monitor.name), monitor.id);
    }
}

TEST_F(DisplaySnapshotXorgTest, AMirrorSetByXrandrReadsBack) {
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY2"), QStringLiteral("--same-as"),
                                 QStringLiteral("DUMMY0")}));
    const auto [list, layout] = readDisplaySnapshot(*services_);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(layout.sources, (std::map<std::uint32_t, std::uint32_t>{
                                  {idOf(list, QStringLiteral("DUMMY2")), idOf(list, QStringLiteral("DUMMY0"))}}));

    // The primary output is the source of the pictures it shares.
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--same-as"),
                                 QStringLiteral("DUMMY1")}));
    const auto [after, mirrored] = readDisplaySnapshot(*services_);
    EXPECT_EQ(mirrored.sources.at(idOf(after, QStringLiteral("DUMMY0"))), idOf(after, QStringLiteral("DUMMY1")));
    EXPECT_FALSE(mirrored.sources.contains(idOf(after, QStringLiteral("DUMMY1"))));
}

// The line of `xrandr --query` for an output: "DUMMY2 connected 1024x768+0+0 ...".
QString geometryOf(const QString& query, const QString& output) {
    for (const QString& line : query.split(u'\n')) {
        if (line.startsWith(output + u' ')) {
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            for (const QString& word : words) {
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
    setSource(target, d1, d0);
    applyMirrorLayout(*services_, target, base, own);
    const auto query = server_->xrandr({QStringLiteral("--query")});
    ASSERT_TRUE(query);
    EXPECT_EQ(geometryOf(*query, QStringLiteral("DUMMY0")), geometryOf(*query, QStringLiteral("DUMMY1")));
    EXPECT_NE(geometryOf(*query, QStringLiteral("DUMMY2")), geometryOf(*query, QStringLiteral("DUMMY1")));
    EXPECT_EQ(readMirrorLayout(*services_, own).sources, (std::map<std::uint32_t, std::uint32_t>{{d0, d1}}));

    // And back: every display its own desktop, side by side.
    const DisplayMirrorLayout mirrored = readMirrorLayout(*services_, own);
    applyMirrorLayout(*services_, {mirrored.online, {}}, mirrored, own);
    const auto after = server_->xrandr({QStringLiteral("--query")});
    ASSERT_TRUE(after);
    const QSet<QString> geometries{geometryOf(*after, QStringLiteral("DUMMY0")), geometryOf(*after, QStringLiteral("DUMMY1")),
                                   geometryOf(*after, QStringLiteral("DUMMY2"))};
    EXPECT_EQ(geometries.size(), 3) << after->toStdString();
    EXPECT_TRUE(readMirrorLayout(*services_, own).sources.empty());
}

TEST_F(DisplaySnapshotXorgTest, ABaseChangedMeanwhileIsRefused) {
    const auto [list, base] = readDisplaySnapshot(*services_);
    ASSERT_TRUE(server_->xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY2"), QStringLiteral("--same-as"),
                                 QStringLiteral("DUMMY0")}));
    DisplayMirrorLayout target = base;
    mirrorAll(target, idOf(list, QStringLiteral("DUMMY1")));
    try {
        applyMirrorLayout(*services_, target, base, [](std::uint32_t) { return false; });
        FAIL() << "a changed base must be refused";
    } catch (const DisplayConfigurationError& error) {
        EXPECT_EQ(error.kind(), DisplayConfigurationError::Kind::displaysChanged);
    }
    const auto query = server_->xrandr({QStringLiteral("--query")});
    ASSERT_TRUE(query);
    EXPECT_EQ(geometryOf(*query, QStringLiteral("DUMMY2")), geometryOf(*query, QStringLiteral("DUMMY0")));
    EXPECT_NE(geometryOf(*query, QStringLiteral("DUMMY1")), geometryOf(*query, QStringLiteral("DUMMY0")));
}

TEST(DisplayServicesTest, NoServerIsAClearError) {
    EXPECT_THROW(makeDisplayServices(QByteArrayLiteral(":9999")), DisplayServicesError);
}

}  // namespace
}  // namespace brimvale
