/*
 * Drives the display card's widgets as a user would and checks what they show and which changes
 * they ask for. The first tests hand each widget a made-up state and callbacks that record what
 * they receive, so no model is involved. The later ones put the page or its inputs card over a
 * real model, whose displays, I2C buses and delays are replaced by fakes. There the order matters:
 * replies are queued before the action that reads them, the model is waited on until idle, and
 * only then are widgets looked up. Screenshots also supply the pixels for the contrast checks.
 */
#include "displays/display_relay_model.h"
#include "displays/relay_monitor_replies_for_tests.h"
#include "displays/views/display_mode_controls.h"
#include "displays/views/display_relay_workspace.h"
#include "displays/views/dual_display_choices.h"
#include "displays/views/monitor_input_code_sheet.h"
#include "displays/views/monitor_input_pads.h"
#include "displays/views/monitor_inputs_card.h"

#include "core/user_defaults.h"
#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Mode = DisplayMirrorEditor::Mode;
using Kind = MonitorInputReading::Kind;

// The widget as it shows, kept under BRIMVALE_SCREENSHOT_DIR when that is set.
QImage screenshot(QWidget& widget, const char* name) {
    // Layouts that changed with the last model update settle first.
    QTest::qWait(50);
    // The image keeps the widget's device pixel ratio, which `areaOf` needs to find a part again
    // on a scaled screen.
    const QImage image = widget.grab().toImage();
    // The folder must already exist, since saving an image does not create it. Unset or empty, the
    // variable only skips the saving; the image is returned either way, so the pixel checks don't
    // depend on it.
    if (const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
    return image;
}

// Where `part` shows in a screenshot of `root`, in the image's pixels, less `inset` on each side.
QRect areaOf(const QImage& image, QWidget& root, const QWidget& part, int inset = 0) {
    // Still in logical pixels. `mapTo` requires `root` to be an ancestor of `part`.
    const QRect inRoot(part.mapTo(&root, QPoint()), part.size());
    const qreal ratio = image.devicePixelRatio();
    // The inset comes off after scaling, so it counts image pixels, not logical ones. At ratio 2
    // with inset 4, a part at (10, 20) sized 100 × 30 becomes (20, 40) sized 200 × 60, then (24,
    // 44) sized 192 × 52.
    return QRect(inRoot.topLeft() * ratio, inRoot.size() * ratio).adjusted(inset, inset, -inset, -inset);
}

// Ids start at 1 because 0 stands for "its own desktop" when content is chosen.
const std::vector<DisplayInfo> kTwo{{1, QStringLiteral("Studio"), true}, {2, QStringLiteral("Dell"), false}};
// Two displays share a name on purpose: their labels then need the id, as in "Dell (2)", while
// "Studio" stays bare.
const std::vector<DisplayInfo> kThree{{1, QStringLiteral("Studio"), true},
                                      {2, QStringLiteral("Dell"), false},
                                      {3, QStringLiteral("Dell"), false}};

// The arguments of one apply call: the layout asked for, and the layout that was in force when it
// was asked.
struct Applied {
    DisplayMirrorLayout wanted;
    DisplayMirrorLayout base;
};

// Row 0 gives each display its own desktop, row 1 has display 2 show display 1, and row 2 is the
// reverse.
TEST(DualDisplayChoicesView, TheRowInForceIsCheckedOnTheBandAndOnlyAChangeIsApplied) {
    std::vector<Applied> applied;
    DualDisplayChoices choices([&](const DisplayMirrorLayout& w, const DisplayMirrorLayout& b) {
        applied.push_back({w, b});
    });
    // `sources` maps a target to the display it shows, so {2, 1} reads "display 2 shows display
    // 1". A display without an entry has its own desktop.
    const DisplayMirrorLayout twoMirrorsOne{{1, 2}, {{2, 1}}};
    choices.setState(kTwo, twoMirrorsOne);
    choices.resize(480, 220);
    choices.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&choices));
    ASSERT_NE(choices.row(1), nullptr);
    EXPECT_TRUE(choices.row(1)->isChecked());
    EXPECT_EQ(choices.row(2)->text(), QStringLiteral("Both show the desktop from Dell"));
    // The band is compared directly with the row's geometry, so both have to be in the same
    // coordinates.
    const QRect band = choices.bandRect();
    EXPECT_EQ(band.top(), choices.row(1)->geometry().top());
    EXPECT_EQ(band.height(), choices.row(1)->height());
    screenshot(choices, "display-dual-choices.png");

    // A click on the row already in force must not reach the apply callback; otherwise the
    // displays would be set up again for nothing.
    QTest::mouseClick(choices.row(1), Qt::LeftButton);
    EXPECT_TRUE(applied.empty());
    QTest::mouseClick(choices.row(0), Qt::LeftButton);
    ASSERT_EQ(applied.size(), 1U);
    // An empty source map is the request for separate desktops; the ids stay listed.
    EXPECT_EQ(applied[0].wanted, (DisplayMirrorLayout{{1, 2}, {}}));
    EXPECT_EQ(applied[0].base, twoMirrorsOne);
    // Until the model applies it, the rows show the layout in force.
    EXPECT_TRUE(choices.row(1)->isChecked());
}

// Plays the owner of the controls: it accepts each edit and hands the new state back. The controls
// are never shown here, so the tests look at children and their properties rather than at a
// window.
class ModeControlsTest : public ::testing::Test {
protected:
    // The editor starts from the layout in force, so there is nothing to apply at first, and its
    // mode follows from that layout: {3, 1} alone among three displays makes it custom.
    DisplayModeControls::State state(std::vector<DisplayInfo> displays, DisplayMirrorLayout current, bool loading = false) {
        DisplayModeControls::State s;
        s.displays = std::move(displays);
        s.current = current;
        s.editor = DisplayMirrorEditor{current};
        s.loading = loading;
        return s;
    }

    // Takes every write, as the model does while it is idle and the displays agree.
    DisplayModeControls controls{[this](const DisplayMirrorEditor& editor) {
                                     // `written` is declared after `controls` and so is built
                                     // later; this callback may only run once the fixture is
                                     // complete. Handing the state back is what makes an accepted
                                     // edit visible, as the controls don't show it on their own.
                                     written.push_back(editor);
                                     // A copy, so that the state being replaced isn't edited
                                     // through the reference `state()` returns.
                                     DisplayModeControls::State next = controls.state();
                                     next.editor = editor;
                                     controls.setState(next);
                                 },
                                 [](const DisplayMirrorLayout&, const DisplayMirrorLayout&) {}};
    std::vector<DisplayMirrorEditor> written;

    // Lets replaced parts of the controls go.
    static void settle() {
        // `processEvents` alone does not carry out deferred deletions requested outside an event
        // loop, so they are sent explicitly. Without that, a lookup by object name could still
        // find a replaced part next to its successor.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Texts of labels only; what buttons say is not included.
    QStringList texts() const {
        QStringList found;
        for (const QLabel* label : controls.findChildren<QLabel*>()) {
            // `isVisibleTo` asks whether the label would show if the controls did, so this works
            // without opening a window and still skips hidden labels.
            if (label->isVisibleTo(&controls) && !label->text().isEmpty()) {
                found << label->text();
            }
        }
        return found;
    }
};

TEST_F(ModeControlsTest, WhatShowsFollowsTheNumberOfDisplays) {
    // The same empty list is given twice, loading and then not: progress shows in the first case,
    // and only the second may claim that no displays were found.
    controls.setState(state({}, {}, true));
    QApplication::processEvents();
    EXPECT_NE(controls.findChild<QProgressBar*>("displayRelayLoading"), nullptr);

    controls.setState(state({}, {}));
    QApplication::processEvents();
    EXPECT_TRUE(texts().contains(QStringLiteral("No online displays found.")));

    // One display keeps the card's title and name but gets no picker, since there is nothing to
    // mirror with.
    controls.setState(state({kTwo[0]}, {{1}, {}}));
    QApplication::processEvents();
    EXPECT_EQ(controls.modePicker(), nullptr);
    EXPECT_TRUE(texts().contains(QStringLiteral("Display Mode")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Studio")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Connect a second display to set up mirroring.")));
    EXPECT_TRUE(
        texts().contains(QStringLiteral("Mirroring copies one display output to another. Displays that share "
                                        "one output, as the capture tools may list them, cannot mirror each "
                                        "other.")));

    // From one display to two, the title has to go along with the old content; the two-display
    // choices take its place.
    controls.setState(state(kTwo, {{1, 2}, {}}));
    QApplication::processEvents();
    EXPECT_NE(controls.dualChoices(), nullptr);
    EXPECT_FALSE(texts().contains(QStringLiteral("Display Mode")));
    EXPECT_EQ(controls.modePicker(), nullptr);

    // The picker appears from three displays on. The sentence also covers the labels: only the two
    // that share a name carry their id.
    controls.setState(state(kThree, {{1, 2, 3}, {}}));
    QApplication::processEvents();
    EXPECT_NE(controls.modePicker(), nullptr);
    EXPECT_TRUE(texts().contains(QStringLiteral("Studio, Dell (2), and Dell (3) each show a separate desktop.")));
}

TEST_F(ModeControlsTest, MirrorMakesTheFirstDisplayTheSourceAndTheMenuMovesIt) {
    controls.setState(state(kThree, {{1, 2, 3}, {}}));
    // Starts from separate desktops, so no source is known yet and the first display in the list,
    // id 1, becomes it. The other two are then the targets.
    controls.chooseMode(Mode::mirrored);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().mirrorSource, 1U);
    QApplication::processEvents();
    auto* targets = controls.findChild<QLabel*>("displayRelayMirrorTargets");
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->text(), QStringLiteral("Dell (2) and Dell (3)"));

    auto* source = controls.findChild<QAbstractButton*>("displayRelayMirrorSource");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text(), QStringLiteral("Studio"));
    auto* menu = source->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    // The menu lists every display, including the present source, in list order; index 2 is
    // therefore display 3.
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions()[2]->trigger();
    // The rebuilt controls have a new target label under the same object name, so the old one must
    // be gone before the lookup below.
    settle();
    EXPECT_EQ(written.back().mirrorSource, 3U);
    EXPECT_EQ(controls.findChild<QLabel*>("displayRelayMirrorTargets")->text(), QStringLiteral("Studio and Dell (2)"));
}

TEST_F(ModeControlsTest, CustomRowsEachCarryTheirDisplayAndOfferOnlyOwnDesktops) {
    // Display 3 shows display 1 while display 2 keeps its own desktop. That is neither all
    // separate nor all mirrored, so the editor opens in custom mode.
    controls.setState(state(kThree, {{1, 2, 3}, {{3, 1}}}));
    ASSERT_EQ(controls.state().editor.mode, Mode::custom);
    QApplication::processEvents();
    for (const std::uint32_t id : {1U, 2U, 3U}) {
        EXPECT_NE(controls.findChild<QAbstractButton*>(QStringLiteral("displayRelayContent-%1").arg(id)), nullptr) << id;
    }
    auto* row2 = controls.findChild<QAbstractButton*>("displayRelayContent-2");
    QStringList offered;
    for (const QAction* action : row2->findChild<QMenu*>()->actions()) {
        offered << action->text();
    }
    // Dell (3) mirrors Studio: not a source; Dell (2) never offers itself.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Own desktop"), QStringLiteral("Picture from Studio")}));
    EXPECT_EQ(controls.findChild<QAbstractButton*>("displayRelayContent-3")->text(),
              QStringLiteral("Picture from Studio"));

    // Choosing a source for Studio, which Dell (3) mirrors, takes Dell (3) along.
    controls.chooseContent(1, 2);
    // A source must have its own desktop. Once display 1 shows 2, it can no longer feed display 3,
    // so {3, 1} turns into {3, 2} beside the new {1, 2}, and no chain 3 → 1 → 2 arises.
    EXPECT_EQ(written.back().layout.sources, (std::map<std::uint32_t, std::uint32_t>{{1, 2}, {3, 2}}));
}

TEST(MonitorInputPadsView, OutlinesAreCutAsTheirConnectors) {
    const QRectF frame(0, 0, 38, 23);
    const QPainterPath hdmi = portOutline(MonitorInput::Connector::hdmi, frame);
    // I is 35 × 12 at (1.5, 5.5); c = 4.8.
    EXPECT_EQ(hdmi.boundingRect(), QRectF(1.5, 5.5, 35, 12));
    // The shape spans x 1.5 to 36.5 and y 5.5 to 17.5, so this point lies 0.3 inside both edges of
    // its corner. Only a cut corner leaves it out; the bounding box alone would contain it.
    EXPECT_FALSE(hdmi.contains(QPointF(1.8, 17.2)));   // lower left cut
    EXPECT_FALSE(hdmi.contains(QPointF(36.2, 17.2)));  // lower right cut
    const QPainterPath dp = portOutline(MonitorInput::Connector::displayPort, frame);
    // The same two points tell DisplayPort from HDMI: here the left corner is whole and only the
    // right one is cut.
    EXPECT_TRUE(dp.contains(QPointF(1.8, 17.2)));
    EXPECT_FALSE(dp.contains(QPointF(36.2, 17.2)));
    const QPainterPath usbC = portOutline(MonitorInput::Connector::usbC, frame);
    EXPECT_FALSE(usbC.contains(QPointF(1.8, 5.8)));
    EXPECT_TRUE(usbC.contains(QPointF(19, 11.5)));
}

TEST(MonitorInputPadsView, ColumnsFollowTheWidthOffered) {
    // Width alone doesn't add columns: a single pad stays in one column however wide the card is.
    EXPECT_EQ(MonitorInputPads::columnsFor(2000, 1), 1);
    // Pins the exact step: 744 is enough for two pads side by side, and one pixel less puts even
    // three pads in a single column.
    EXPECT_EQ(MonitorInputPads::columnsFor(744, 2), 2);
    EXPECT_EQ(MonitorInputPads::columnsFor(743, 3), 1);
    // Each pair straddles a step, 213/214 and 325/326, so an off-by-one in the width sum shows up
    // here. The steps are 112 apart.
    EXPECT_EQ(MonitorInputPad::keyColumnsFor(213), 1);
    EXPECT_EQ(MonitorInputPad::keyColumnsFor(214), 2);
    EXPECT_EQ(MonitorInputPad::keyColumnsFor(325), 2);
    EXPECT_EQ(MonitorInputPad::keyColumnsFor(326), 3);
}

TEST(MonitorInputPadsView, StatusLineKeysAndPresses) {
    const std::vector<MonitorInput> inputs = inputOptions({});
    struct Case {
        MonitorInputReading reading;
        QString status;
    };
    // 0x1B is among the offered inputs and is shown by name; 0x2A is not, so its code is shown
    // instead. The other readings carry no code.
    const Case cases[] = {
        {MonitorInputReading::value(0x1B), QStringLiteral("Current input: USB-C")},
        {MonitorInputReading::value(0x2A), QStringLiteral("Current input: 0x2A")},
        {MonitorInputReading::checking(), QStringLiteral("Checking current input…")},
        {MonitorInputReading::unavailable(), QStringLiteral("Current input unavailable")},
        {MonitorInputReading::unsupported(),
         QStringLiteral("This monitor reports that input switching is unsupported.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitorInputStatus(c.reading, inputs), c.status);
    }

    // Both are captured by reference and so are declared before the pad that calls back into them.
    std::vector<std::uint16_t> selected;
    int customs = 0;
    MonitorInputPad pad(QStringLiteral("Dell"), MonitorInputReading::value(0x1B), inputs,
                        [&](std::uint16_t code) { selected.push_back(code); }, [&] { ++customs; });
    pad.resize(420, 400);
    pad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    // One key per input plus a last one without an input, which opens the way to a code of the
    // user's own. Code that reads `input()` has to allow for that key.
    ASSERT_EQ(pad.keys().size(), inputs.size() + 1);
    EXPECT_FALSE(pad.keys().back()->input().has_value());
    int current = 0;
    for (MonitorInputKey* key : pad.keys()) {
        if (key->isCurrent()) {
            ++current;
            EXPECT_EQ(key->input()->name, QStringLiteral("USB-C"));
            EXPECT_TRUE(key->isChecked());
            EXPECT_EQ(key->accessibleName(), QStringLiteral("Switch Dell to USB-C"));
            // Pressing the current key asks again and keeps it selected.
            QTest::mouseClick(key, Qt::LeftButton);
            EXPECT_TRUE(key->isChecked());
        }
    }
    // Exactly one key may match the reading. Since only that key was pressed in the loop,
    // `selected` holds a single 0x1B.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(selected, std::vector<std::uint16_t>{0x1B});
    QTest::mouseClick(pad.keys().back(), Qt::LeftButton);
    EXPECT_EQ(customs, 1);
    EXPECT_EQ(pad.keyColumns(), 3);
    screenshot(pad, "display-input-pad.png");

    // With switching unsupported the whole key area is disabled, the custom key included, so no
    // request can start from this pad.
    MonitorInputPad unsupported(QStringLiteral("Dell"), MonitorInputReading::unsupported(), inputs,
                                [&](std::uint16_t code) { selected.push_back(code); }, [&] { ++customs; });
    EXPECT_FALSE(unsupported.keyArea()->isEnabled());
    for (MonitorInputKey* key : unsupported.keys()) {
        EXPECT_FALSE(key->isEnabled());
    }
    EXPECT_DOUBLE_EQ(MonitorInputKey::opacity(false), 0.55);
}

TEST(MonitorInputCodeSheetView, SwitchInputOnlyForACodeWhileAvailable) {
    std::vector<std::uint16_t> applied;
    MonitorInputCodeSheet sheet(QStringLiteral("Dell"), QStringLiteral("0x1B"),
                                [&](std::uint16_t code) { applied.push_back(code); });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_TRUE(sheet.switchButton()->isEnabled());
    // Availability overrides a valid code. Return is tried as well as the button because the
    // keyboard is a second way to submit.
    sheet.setAvailable(false);
    EXPECT_FALSE(sheet.switchButton()->isEnabled());
    QTest::keyClick(sheet.field(), Qt::Key_Return);
    EXPECT_TRUE(applied.empty());
    sheet.setAvailable(true);
    // In turn: zero, a prefix without digits, hex digits without the prefix, one more than 16 bits
    // hold, and a negative number.
    for (const char* bad : {"0", "0x", "1b", "65536", "-1"}) {
        sheet.field()->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(sheet.switchButton()->isEnabled()) << bad;
    }
    // Space around the code and a capital X are accepted. 0x1B is 1 × 16 + 11 = 27, the value
    // expected below, and submitting it closes the sheet.
    sheet.field()->setText(QStringLiteral(" 0X1b\n"));
    EXPECT_TRUE(sheet.switchButton()->isEnabled());
    screenshot(sheet, "display-code-sheet.png");
    QTest::keyClick(sheet.field(), Qt::Key_Return);
    EXPECT_EQ(applied, std::vector<std::uint16_t>{27});
    EXPECT_FALSE(sheet.isVisible());
}

// The page over a real model with two or three fake displays and monitors on fake I2C buses.
class DisplayRelayPageTest : public ::testing::Test {
protected:
    DisplayRelayPageTest() {
        // Displays 1 and 2 carry the same EDID bytes as buses 4 and 5. Display 3 has an empty EDID
        // and no bus, so the tests expect three displays but only two monitors.
        services->displays = {{1, QStringLiteral("DP-1"), dell, 0, true},
                              {2, QStringLiteral("HDMI-1"), lg, 0, false},
                              {3, QStringLiteral("DP-2"), QByteArray(), 0, false}};
        busDell->edid = dell;
        busLg->edid = lg;
        buses->buses = {{4, busDell}, {5, busLg}};
    }

    void idle() {
        // Waits for both kinds of work, then lets the widgets catch up. A timeout leaves only this
        // helper, not the calling test, which goes on with its own checks.
        ASSERT_TRUE(testing::waitUntil([&] { return !model.displayBusy() && !model.inputBusy(); }));
        QApplication::processEvents();
    }

    // Member order matters from here on: the fakes, the folder and the defaults are built before
    // the model that uses them, and destroyed after it.
    const QByteArray dell = relayEdid("Dell U2720Q", "S1");
    const QByteArray lg = relayEdid("LG UltraFine");
    std::shared_ptr<FakeDisplayServices> services = std::make_shared<FakeDisplayServices>();
    std::shared_ptr<FakeI2cBuses> buses = std::make_shared<FakeI2cBuses>();
    std::shared_ptr<FakeI2cBus::State> busDell = std::make_shared<FakeI2cBus::State>();
    std::shared_ptr<FakeI2cBus::State> busLg = std::make_shared<FakeI2cBus::State>();
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("relay.conf"))};
    // The two functions that take a duration return at once, so the tests don't sit through the
    // model's pauses.
    DisplayRelayModel model{DisplayRelayServices{services, buses, [](std::chrono::milliseconds) {},
                                                 [](std::chrono::milliseconds) {}, &defaults, nullptr}};
};

TEST_F(DisplayRelayPageTest, OpeningStartsTheModelAndAnEditShowsApplyUntilCancelled) {
    // Set before the page opens, because opening it starts the model, which reads the monitors.
    busDell->replies = {relayReply(0, 0x0F)};
    busLg->replies = {relayReply(1, 0)};
    DisplayRelayWorkspace page(model);
    page.resize(1000, 1100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    idle();
    ASSERT_EQ(model.displays().size(), 3U);
    ASSERT_EQ(model.monitors().size(), 2U);
    EXPECT_FALSE(page.applyRow()->isVisible());
    EXPECT_EQ(page.inputsCard()->pads()->pads().size(), 2U);
    screenshot(page, "display-settings-page.png");

    // A key press on the Dell's pad switches its input; the monitor confirms on the read-back.
    MonitorInputPad* dellPad = page.inputsCard()->pads()->pads().front();
    MonitorInputKey* hdmi1 = dellPad->keys().front();
    ASSERT_EQ(hdmi1->input()->code, 0x11);
    // Queued before the click, so the answers are there when the switch and its read-back ask for
    // them.
    busDell->replies = {relayReply(0, 0x11), relayReply(0, 0x11)};
    QTest::mouseClick(hdmi1, Qt::LeftButton);
    idle();
    EXPECT_EQ(page.inputsCard()->message()->text(), QStringLiteral("Input change confirmed on Dell U2720Q."));
    // The pad and key are looked up again rather than through `dellPad`, which an update of the
    // card might have replaced.
    EXPECT_TRUE(page.inputsCard()->pads()->pads().front()->keys().front()->isCurrent());
    EXPECT_EQ(model.customInputCode(model.monitors().front()), std::nullopt) << "a key press is not remembered";

    // What the switch shows reads well: the confirmation, and the new current key, which stands
    // out from the others by its tint.
    const QImage switched = screenshot(page, "display-settings-switched.png");
    QLabel* message = page.inputsCard()->message();
    ASSERT_TRUE(message->isVisible());
    EXPECT_GE(testing::areaContrast(switched, areaOf(switched, page, *message)).ratio, 4.5);
    const auto keys = page.inputsCard()->pads()->pads().front()->keys();
    // `keys[0]` is the key just pressed and `keys[1]` one that isn't current. The inset of 4
    // leaves out the rim of each key, so its edge doesn't count towards the measured background.
    const QColor currentTint =
        testing::areaContrast(switched, areaOf(switched, page, *keys[0], 4)).background;
    const QColor otherTint = testing::areaContrast(switched, areaOf(switched, page, *keys[1], 4)).background;
    EXPECT_NE(currentTint, otherTint);
    for (MonitorInputKey* key : {keys[0], keys[1]}) {
        EXPECT_GE(testing::areaContrast(switched, areaOf(switched, page, *key, 4)).ratio, 4.5)
            << key->input()->name.toStdString();
    }

    // Choosing a mode only edits: the model reports a pending change and the apply row appears,
    // while the displays stay as they are. Cancel has to undo both.
    page.modeControls()->chooseMode(Mode::mirrored);
    QApplication::processEvents();
    EXPECT_TRUE(model.hasPendingChanges());
    EXPECT_TRUE(page.applyRow()->isVisible());
    screenshot(page, "display-settings-mirror.png");
    QTest::mouseClick(page.cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_FALSE(page.applyRow()->isVisible());

    page.modeControls()->chooseMode(Mode::mirrored);
    QTest::mouseClick(page.applyButton(), Qt::LeftButton);
    // Checked straight after the click, without letting events run, so the page has to lock itself
    // within the click and not at some later update.
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    EXPECT_FALSE(page.modeControls()->isEnabled());
    idle();
    // Display 1 is the source and has no entry; 2 and 3 both point to it.
    EXPECT_EQ(model.current().sources, (std::map<std::uint32_t, std::uint32_t>{{2, 1}, {3, 1}}));
    EXPECT_TRUE(page.refreshButton()->isEnabled());
}

// No monitor listed because the adapters are out of reach: the card says what to change.
TEST_F(DisplayRelayPageTest, WithoutI2cAccessTheCardSaysHowToGetIt) {
    // The list stays empty throughout, so the access state alone decides what the card adds below
    // the first line.
    buses->buses.clear();
    const struct {
        I2cAccess access;
        QString text;
    } cases[] = {
        {I2cAccess::denied, QStringLiteral("No reachable external monitors.\nThis account may not use the monitors’ I2C "
                                           "devices. Add it to the i2c group with “sudo usermod -aG i2c $USER”, then "
                                           "sign in again.")},
        {I2cAccess::moduleMissing, QStringLiteral("No reachable external monitors.\nThe i2c-dev kernel module is not "
                                                  "loaded. Load it with “sudo modprobe i2c-dev”, then refresh.")},
        {I2cAccess::available, QStringLiteral("No reachable external monitors.")},
    };
    // The card doesn't start the model itself, hence `start` below.
    MonitorInputsCard card(model);
    card.resize(800, 600);
    card.show();
    model.start();
    for (const auto& c : cases) {
        // Set before the refresh, which is when the model picks it up. The same card goes through
        // all the cases, and the last one proves that an earlier hint disappears again.
        buses->reach = c.access;
        model.refreshMonitors();
        idle();
        EXPECT_EQ(card.emptyText()->text(), c.text);
    }
    // The loop ends with access available, so the denied state is brought back for the picture.
    buses->reach = I2cAccess::denied;
    model.refreshMonitors();
    idle();
    screenshot(card, "monitor-inputs-no-access.png");
}

TEST_F(DisplayRelayPageTest, TheCodeSheetOpensWithTheRememberedCodeAndSwitchesRemembering) {
    busDell->replies = {relayReply(0, 0x0F)};
    MonitorInputsCard card(model);
    card.resize(800, 600);
    card.show();
    EXPECT_EQ(card.emptyText()->text(), QStringLiteral("No reachable external monitors."));
    model.start();
    idle();
    // A copy, so it stays usable when the model's list of monitors is renewed.
    const InputMonitor dellMonitor = model.monitors().front();
    ASSERT_EQ(dellMonitor.name, QStringLiteral("Dell U2720Q"));
    // Stored directly, as if remembered from before. It has to be there before the sheet opens; 27
    // then appears in the field as 0x1B.
    defaults.setInteger(DisplayRelayModel::customInputKey(dellMonitor), 27);

    model.setCustomInputMonitor(dellMonitor);
    // The sheet is null until the card opens it, so the null test comes first.
    ASSERT_TRUE(testing::waitUntil([&] { return card.codeSheet() != nullptr && card.codeSheet()->isVisible(); }));
    EXPECT_EQ(card.codeSheet()->field()->text(), QStringLiteral("0x1B"));
    QTest::mouseClick(card.codeSheet()->cancelButton(), Qt::LeftButton);
    // Cancelling also withdraws the request in the model; the same monitor can then be set again
    // and reopens the sheet.
    EXPECT_EQ(model.customInputMonitor(), std::nullopt);

    model.setCustomInputMonitor(dellMonitor);
    ASSERT_TRUE(testing::waitUntil([&] { return card.codeSheet() != nullptr; }));
    card.codeSheet()->field()->setText(QStringLiteral("0x11"));
    // The switch is confirmed by the read that follows it.
    busDell->replies = {relayReply(0, 0x11), relayReply(0, 0x11)};
    QTest::mouseClick(card.codeSheet()->switchButton(), Qt::LeftButton);
    idle();
    // 0x11 replaces the 27 stored above. Unlike a press on an input key, a code entered in the
    // sheet is remembered.
    EXPECT_EQ(model.customInputCode(dellMonitor), std::optional<std::uint16_t>(0x11));
    EXPECT_EQ(card.message()->text(), QStringLiteral("Input change confirmed on Dell U2720Q."));
    EXPECT_EQ(model.customInputMonitor(), std::nullopt);
    screenshot(card, "display-inputs-card.png");
}

}  // namespace
}  // namespace brimvale
