/*
 * Checks the tray menu against test doubles: which entries each state gives, what a click does,
 * when a change is announced and whether titles are translated. The fixture's flags feed the
 * model's callbacks, and the actions append to one shared log, so calls and their order can be
 * compared. Tests set state, ask for entries() anew and find entries by key, as titles depend on
 * the language.
 */
#include "app/application/tray_menu_model.h"

#include "app/application/scene_windows.h"
#include "app/application/shell_test_doubles.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class TrayMenuTest : public ::testing::Test {
public:
    // The lambdas capture `this` and read the flags at each call, so a test can change a flag
    // after the model exists. utilitiesEntries is left empty, which the model has to accept.
    TrayMenuTest()
        : model(world.host, world.client, *world.utilities,
                TrayMenuModel::Sources{
                    .permissionGuidePresented = [this] { return guidePresented; },
                    .focusPermissionGuide = [this] { world.log << QStringLiteral("guide.focus"); },
                    .closePermissionGuide = [this] { world.log << QStringLiteral("guide.close"); },
                    .keepAwakeEnabled = [this] { return keepAwake; },
                    .keepAwakeFailed = [this] { return keepAwakeFailed; },
                    .setKeepAwakeEnabled =
                        [this](bool on) { world.log << QStringLiteral("keepAwake.set:%1").arg(on); },
                    .retryKeepAwake = [this] { world.log << QStringLiteral("keepAwake.apply"); },
                    .openWindow = [this](const QString& id) { world.log << QStringLiteral("open:") + id; },
                    .quit = [this] { world.log << QStringLiteral("quit"); },
                    .utilitiesEntries = {},
                }) {}

    // The menu as keys, with "-" for separators and "(off)" after disabled entries.
    QStringList shape() const {
        QStringList keys;
        for (const auto& entry : model.entries()) {
            if (entry.kind == MenuEntry::Kind::separator) {
                keys << QStringLiteral("-");
            } else {
                keys << entry.key + (entry.enabled ? QString() : QStringLiteral("(off)"));
            }
        }
        return keys;
    }

    // Builds the menu anew and runs the action of the entry with this key. A missing key fails the
    // test but ends only this method, so the caller goes on with its next step. The list stays in
    // a local because findEntry returns a pointer into it.
    void trigger(const QString& key) {
        const auto items = model.entries();
        const MenuEntry* entry = findEntry(items, key);
        ASSERT_NE(entry, nullptr) << key.toStdString();
        entry->trigger();
    }

    // Order matters: the home stands before the world is made, and the model comes last because
    // its constructor takes references into the world. Destruction runs the other way, so the
    // model goes before what it refers to.
    testing::TemporaryHome home;
    shell_test::ShellWorld world;
    bool guidePresented = false;
    bool keepAwake = false;
    bool keepAwakeFailed = false;
    TrayMenuModel model;
};

TEST_F(TrayMenuTest, EntriesFollowTheStateOfTheLifetimeObjects) {
    struct Case {
        std::function<void(TrayMenuTest&)> set;
        QStringList shape;
        const char* why;
    };
    // The part most cases begin with. Two separators stand together because utilitiesEntries is
    // empty. The guide case uses head.mid(1) to fit its two entries between "Open Brimvale" and
    // the first separator.
    const QStringList head = {"Open Brimvale", "-", "-", "Keep awake", "-", "Display Mirroring(off)",
                              "Monitor Inputs(off)"};
    const Case cases[] = {
        {[](TrayMenuTest&) {}, head + QStringList{"-", "Quit Brimvale"}, "nothing connected, signed out"},
        {[](TrayMenuTest& t) { t.guidePresented = true; },
         QStringList{"Open Brimvale", "Permission guide", "Close permission guide"} + head.mid(1) +
             QStringList{"-", "Quit Brimvale"},
         "an open permission guide"},
        {[](TrayMenuTest& t) { t.keepAwakeFailed = true; },
         QStringList{"Open Brimvale", "-", "-", "Keep awake", "Retry Keep awake", "-",
                     "Display Mirroring(off)", "Monitor Inputs(off)", "-", "Quit Brimvale"},
         "keep-awake failed"},
        {[](TrayMenuTest& t) { t.world.client.isConnected = true; },
         head +
             QStringList{"-", "Open connected computer", "Disconnect remote computer", "-", "Quit Brimvale"},
         "controlling a computer without a visible session"},
        {[](TrayMenuTest& t) {
             t.world.client.isConnected = true;
             t.world.client.sessionVisible = true;
         },
         head + QStringList{"-", "Open remote window", "Disconnect remote computer", "-", "Quit Brimvale"},
         "controlling a computer with its picture on screen"},
        {[](TrayMenuTest& t) {
             t.world.host.peer = true;
             t.world.host.name = QStringLiteral("Laptop");
         },
         head + QStringList{"-", "Disconnect", "-", "Quit Brimvale"},
         "hosting only: a separator, then Disconnect"},
        {[](TrayMenuTest& t) {
             t.world.host.peer = true;
             t.world.host.name = QStringLiteral("Laptop");
             t.world.client.isConnected = true;
         },
         head + QStringList{"-", "Open connected computer", "Disconnect remote computer", "Disconnect", "-",
                            "Quit Brimvale"},
         "both directions: no separator between the two disconnects"},
        {[](TrayMenuTest& t) { t.world.host.peer = true; }, head + QStringList{"-", "Quit Brimvale"},
         "a peer whose name is not known yet is not offered"},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so what an earlier case set is cleared first. Otherwise the
        // name "Laptop" would carry over and the last case, a peer without a name, would show
        // "Disconnect".
        world.client.isConnected = world.client.sessionVisible = world.host.peer = false;
        world.host.name.reset();
        guidePresented = keepAwakeFailed = false;
        c.set(*this);
        EXPECT_EQ(shape(), c.shape) << c.why;
    }
}

// Nine clicks give ten log lines, as "Disconnect" cancels the peer and then resets the session.
// "Keep awake" is on here, so its click has to ask for the opposite, logged as 0. The guide and
// retry callbacks only log, so their entries are still there when their turn comes.
TEST_F(TrayMenuTest, ActionsReachTheirObjects) {
    world.client.isConnected = true;
    world.client.sessionVisible = true;
    world.host.peer = true;
    world.host.name = QStringLiteral("Laptop");
    guidePresented = true;
    keepAwake = true;
    keepAwakeFailed = true;

    for (const char* key :
         {"Open Brimvale", "Permission guide", "Close permission guide", "Keep awake", "Retry Keep awake",
          "Open remote window", "Disconnect remote computer", "Disconnect", "Quit Brimvale"}) {
        trigger(QString::fromUtf8(key));
    }
    EXPECT_EQ(world.log, (QStringList{"open:main", "guide.focus", "guide.close", "keepAwake.set:0",
                                      "keepAwake.apply", "open:remote-desktop", "client.disconnect",
                                      "host.cancelPeer", "host.resetSession:none", "quit"}));

    world.client.sessionVisible = false;
    world.log.clear();
    trigger(QStringLiteral("Open connected computer"));
    EXPECT_EQ(world.log, QStringList{"open:main"});
}

// The submenu is disabled while signed out, yet its children are present and can be triggered. The
// action has two effects to check: the tool requested from the utilities and the window opened.
TEST_F(TrayMenuTest, TheDisplaySettingsEntryAsksTheMainWindowForItsTool) {
    const auto items = model.entries();
    const MenuEntry* mirroring = findEntry(items, QStringLiteral("Display Mirroring"));
    ASSERT_NE(mirroring, nullptr);
    EXPECT_FALSE(mirroring->enabled) << "signed out";
    const MenuEntry* entry = findEntry(mirroring->children, QStringLiteral("Display Settings…"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(world.utilities->navigationRequest(), UtilityTool(UtilityTool::displayRelay));
    EXPECT_EQ(world.log, QStringList{"open:main"});
}

TEST_F(TrayMenuTest, TheDisplayMenusFollowTheRelayModel) {
    auto& relay = world.utilities->relay;
    world.utilities->displays->displays = {{1, QStringLiteral("DP-1"), {}, 0, true},
                                           {2, QStringLiteral("HDMI-1"), {}, 0, false}};
    // The model follows the relay from the first entries() call on, so the discarded call has to
    // come before refreshDisplays(); otherwise no change would be counted.
    int changes = 0;
    (void)model.entries();
    QObject::connect(&model, &TrayMenuModel::changed, [&] { ++changes; });
    relay.refreshDisplays();
    ASSERT_TRUE(testing::waitUntil([&] { return !relay.displayBusy() && !relay.inputBusy(); }));
    EXPECT_GT(changes, 0);

    // The earlier list was a snapshot, so the refreshed displays need a new one. `mirroring` and
    // `monitors` point into `items`, which must therefore stay unchanged until the last trigger.
    auto items = model.entries();
    const MenuEntry* mirroring = findEntry(items, QStringLiteral("Display Mirroring"));
    ASSERT_NE(mirroring, nullptr);
    QStringList keys;
    for (const MenuEntry& entry : mirroring->children) {
        keys << (entry.kind == MenuEntry::Kind::separator ? QStringLiteral("-")
                                                           : entry.key + (entry.checked ? QStringLiteral("(ticked)") : QString()));
    }
    // Two displays: no per-display submenu; nothing mirrors, so separate desktops are ticked.
    EXPECT_EQ(keys, (QStringList{"Use separate desktops(ticked)", "Mirror from", "DisplayPort Display (DP-1)",
                                 "HDMI Display (HDMI-1)", "-", "Refresh", "Display Settings…"}));
    const MenuEntry* monitors = findEntry(items, QStringLiteral("Monitor Inputs"));
    ASSERT_NE(monitors, nullptr);
    EXPECT_EQ(monitors->children.front().key, QStringLiteral("No reachable external monitors."));

    // Choosing display 2 as the source makes the other display, 1, mirror it, hence the expected
    // map from 1 to 2.
    findEntry(mirroring->children, QStringLiteral("HDMI Display (HDMI-1)"))->trigger();
    ASSERT_TRUE(testing::waitUntil([&] { return !relay.displayBusy() && !relay.inputBusy(); }));
    EXPECT_EQ(relay.current().sources, (std::map<std::uint32_t, std::uint32_t>{{1, 2}}));
}

// Connected, visible and device name give one announcement each, so 3 in all. The exact count
// would also expose a signal connected twice.
TEST_F(TrayMenuTest, ChangesOfTheClientAndHostAreAnnounced) {
    int changes = 0;
    QObject::connect(&model, &TrayMenuModel::changed, [&] { ++changes; });
    world.client.setConnected(true);
    world.client.setSessionVisible(true);
    Q_EMIT world.host.deviceNameChanged();
    EXPECT_EQ(changes, 3);
}

// Every entry the tray can show reads in the chosen language, not only those whose keys happened
// to be in the tables already.
TEST_F(TrayMenuTest, EveryEntryReadsInChinese) {
    AppLanguageModel language;
    guidePresented = keepAwakeFailed = true;
    world.client.isConnected = true;
    world.host.peer = true;
    world.host.name = QStringLiteral("Laptop");
    // One Han character is enough to pass, so a title may still contain a Latin name such as
    // Brimvale.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const auto chosen : {AppLanguage::simplifiedChinese, AppLanguage::traditionalChinese}) {
        language.setLanguage(chosen);
        for (const bool visible : {false, true}) {
            world.client.sessionVisible = visible;
            for (const auto& entry : model.entries()) {
                if (entry.kind != MenuEntry::Kind::separator && !entry.key.isEmpty()) {
                    EXPECT_TRUE(han.match(entry.title).hasMatch())
                        << entry.key.toStdString() << " -> " << entry.title.toStdString();
                }
            }
        }
    }
    // Localizer::tr takes no language, so the choice is held outside this fixture; English is put
    // back for tests that follow in the same process.
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
