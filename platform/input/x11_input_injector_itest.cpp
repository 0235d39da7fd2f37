#include "platform/input/x11_input_injector.h"

#include "platform/input/virtual_key_table.h"
#include "platform/input/x11_keymap.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include <xcb/xcb.h>

namespace brimvale {
namespace {

// A line edit in a window of its own, shown, active and focused on the test's desktop.
struct FocusedLineEdit {
    QLineEdit edit;
    FocusedLineEdit() {
        edit.setObjectName(QStringLiteral("typingTarget"));
        edit.setGeometry(200, 200, 400, 40);
        edit.show();
        edit.activateWindow();
        edit.raise();
        EXPECT_TRUE(testing::waitUntil([&] { return edit.isActiveWindow() && edit.hasFocus(); }));
    }
};

std::unique_ptr<X11InputInjector> openInjector() {
    auto injector = X11InputInjector::open({});
    EXPECT_NE(injector, nullptr) << "the test desktop has no XTest";
    return injector;
}

KeyEvent typing(const QString& text) {
    KeyEvent event;
    event.text = text;
    return event;
}

TEST(X11InputInjector, TypesTextTheLayoutHasNoKeysFor) {
    auto injector = openInjector();
    ASSERT_TRUE(injector);
    FocusedLineEdit target;
    const QString cases[] = {
        QStringLiteral("Plain ASCII: {x} = [1, 2]; \"q\" ~ @#"),
        QStringLiteral("Café crème, naïve, Ærø, Łódź"),
        QStringLiteral("5 € and 3 £"),
        QStringLiteral("你好，世界"),
        QStringLiteral("emoji \U0001F600 \U0001F680 done"),
    };
    for (const auto& text : cases) {
        target.edit.clear();
        injector->postKey(typing(text));
        EXPECT_TRUE(testing::waitUntil([&] { return target.edit.text() == text; }))
            << "typed " << text.toStdString() << ", read " << target.edit.text().toStdString();
    }
    // A key-up with text types nothing more.
    KeyEvent up = typing(QStringLiteral("x"));
    up.down = false;
    injector->postKey(up);
    injector->postKey(typing(QStringLiteral("!")));
    EXPECT_TRUE(testing::waitUntil([&] { return target.edit.text().endsWith(QStringLiteral("done!")); }));
}

TEST(X11InputInjector, PressesKeysByPositionWithTheFlagsOfTheEvent) {
    auto injector = openInjector();
    ASSERT_TRUE(injector);
    FocusedLineEdit target;
    const auto press = [&](std::uint16_t key, std::uint64_t flags) {
        injector->postKey({.virtualKey = key, .down = true, .flags = flags});
        injector->postKey({.virtualKey = key, .down = false, .flags = flags, .releaseMarker = true});
    };
    press(0, 0);        // a
    press(1, 0x20000);  // S, with Shift from the flags
    press(2, 0);        // d
    EXPECT_TRUE(testing::waitUntil([&] { return target.edit.text() == QStringLiteral("aSd"); }));
    // Command-A selects everything (Control here), and the next key replaces it: the flag's
    // modifier was let go with the key, or "f" would arrive as Control-F.
    press(0, 0x100000);
    press(3, 0);
    EXPECT_TRUE(testing::waitUntil([&] { return target.edit.text() == QStringLiteral("f"); }))
        << target.edit.text().toStdString();
    // The controller's own Shift key, held across two letters.
    injector->postKey({.virtualKey = 56, .down = true, .flagsChanged = true, .flags = 0x20000});
    press(4, 0x20000);
    press(5, 0x20000);
    injector->postKey({.virtualKey = 56, .down = false, .flagsChanged = true, .releaseMarker = true});
    press(6, 0);
    EXPECT_TRUE(testing::waitUntil([&] { return target.edit.text() == QStringLiteral("fHGz"); }))
        << target.edit.text().toStdString();
}

TEST(X11InputInjector, EveryTableKeyHasOneKeyOfTheServersKeymapAndReadsBack) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const auto keymap = X11Keymap::read(connection);
    ASSERT_TRUE(keymap);
    std::set<std::uint8_t> used;
    int resolved = 0;
    for (const auto* entry = virtualKeyPositionsBegin(); entry != virtualKeyPositionsEnd(); ++entry) {
        const auto code = keymap->keycodeForName(entry->xkbName);
        if (!code) {
            continue;  // a key this keyboard model lacks
        }
        ++resolved;
        EXPECT_TRUE(used.insert(*code).second) << entry->xkbName;
        const auto name = keymap->nameForKeycode(*code);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(virtualKeyForXkbName(*name), entry->virtualKey) << *name;
    }
    // The keys a session names must all be there.
    for (const std::uint16_t key : {0, 8, 9, 36, 48, 51, 53, 54, 55, 56, 58, 59, 123, 124, 125, 126}) {
        EXPECT_TRUE(keymap->keycodeForName(*xkbKeyName(key))) << key;
    }
    EXPECT_GT(resolved, 90);
    xcb_disconnect(connection);
}

TEST(X11InputInjector, PutsBoundKeysBackAndNamesItsDevices) {
    auto injector = openInjector();
    ASSERT_TRUE(injector);
    const auto spareNow = [] {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const auto keymap = X11Keymap::read(connection);
        auto spare = keymap ? keymap->spareKeycodes() : std::vector<std::uint8_t>{};
        xcb_disconnect(connection);
        return spare;
    };
    const auto before = spareNow();
    ASSERT_FALSE(before.empty());
    FocusedLineEdit target;
    injector->postKey(typing(QStringLiteral("ÿ€")));
    ASSERT_TRUE(testing::waitUntil([&] { return target.edit.text() == QStringLiteral("ÿ€"); }));
    EXPECT_LT(spareNow().size(), before.size()) << "the euro sign needed a key of its own";
    injector->restoreKeyBindings();
    EXPECT_TRUE(testing::waitUntil([&] { return spareNow() == before; }));

    // The server's XTest pointer and keyboard.
    EXPECT_EQ(injector->sessionInputTag().size(), 2u);
}

// Records what reaches it, as an application would see it.
class PointerRecorder : public QWidget {
public:
    std::vector<QString> seen;

protected:
    void mousePressEvent(QMouseEvent* event) override { note("press", event); }
    void mouseReleaseEvent(QMouseEvent* event) override { note("release", event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { note("double", event); }
    void wheelEvent(QWheelEvent* event) override {
        seen.push_back(
            QStringLiteral("wheel %1 %2").arg(event->angleDelta().x()).arg(event->angleDelta().y()));
    }

private:
    void note(const char* what, QMouseEvent* event) {
        seen.push_back(
            QStringLiteral("%1 %2 %3,%4")
                .arg(QLatin1String(what))
                .arg(event->button() == Qt::RightButton ? QStringLiteral("right") : QStringLiteral("left"))
                .arg(event->position().toPoint().x())
                .arg(event->position().toPoint().y()));
    }
};

TEST(X11InputInjector, ClicksAndScrollsWhereItIsTold) {
    auto injector = openInjector();
    ASSERT_TRUE(injector);
    PointerRecorder recorder;
    recorder.setGeometry(300, 300, 200, 200);
    recorder.show();
    ASSERT_TRUE(
        testing::waitUntil([&] { return recorder.isVisible() && recorder.windowHandle()->isExposed(); }));
    const QPoint origin = recorder.mapToGlobal(QPoint(0, 0));
    const QPointF at = origin + QPointF(20, 30);

    injector->postPointer({.action = PointerAction::rightDown, .at = at});
    injector->postPointer({.action = PointerAction::rightUp, .at = at, .releaseMarker = true});
    ASSERT_TRUE(testing::waitUntil([&] { return recorder.seen.size() == 2; }));
    EXPECT_EQ(recorder.seen, (std::vector<QString>{"press right 20,30", "release right 20,30"}));
    EXPECT_EQ(injector->cursorLocation(), at);

    recorder.seen.clear();
    // 25 pixels up: two notches now, and the 5 left over make a third with the next 5.
    injector->postScroll({.at = at, .vertical = 25});
    ASSERT_TRUE(testing::waitUntil([&] { return recorder.seen.size() == 2; }));
    injector->postScroll({.at = std::nullopt, .vertical = 5, .horizontal = -10});
    ASSERT_TRUE(testing::waitUntil([&] { return recorder.seen.size() == 4; }));
    EXPECT_EQ(recorder.seen,
              (std::vector<QString>{"wheel 0 120", "wheel 0 120", "wheel 0 120", "wheel -120 0"}));
}

}  // namespace
}  // namespace brimvale
