/*
 * Runs the composer search against a fake accessibility tree. The scene builds an application,
 * window, panel, card and text area that the scanner accepts, and each case spoils one detail of
 * it. The number of scans is counted through the reads of the window's minimized state, which
 * tells a retried result from a final one.
 */
#include "sharing/assistant/antigravity_text_scanner.h"

#include "core/launch.h"
#include "platform/accessibility/fake_accessibility.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>

namespace brimvale {
namespace {

const QRectF kStream(0, 0, 1400, 900);

// An Antigravity window whose side panel holds the composer card.
struct AntigravityWindow {
    // The identifier is the same for whatever process is asked about; 77 is the number given both
    // to the fake application and to the search.
    AntigravityWindow() : helpers(ax), scanner(helpers, [](std::int64_t) { return QStringLiteral("com.google.antigravity"); }) {
        app = ax.add(-1, QStringLiteral("AXApplication"), std::nullopt, 77);
        window = ax.add(app, QStringLiteral("AXWindow"), QRectF(0, 0, 1400, 900));
        const int panel = ax.add(window, QStringLiteral("AXGroup"), QRectF(1000, 0, 400, 900));
        ax.set(panel, QStringLiteral("AXDOMIdentifier"), QStringLiteral("antigravity.agentSidePanelInputBox"));
        const int card = ax.add(panel, QStringLiteral("AXGroup"), QRectF(1010, 780, 380, 100));
        ax.set(card, QStringLiteral("AXDOMClassList"), QStringList{QStringLiteral("surface-composer-card")});
        composer = ax.add(card, QStringLiteral("AXTextArea"), QRectF(1020, 800, 360, 60));
        ax.set(composer, QStringLiteral("AXDescription"), QStringLiteral("Message input"));
        // The text area names its window by attribute as well as by its place in the tree.
        ax.set(composer, QStringLiteral("AXWindow"), ax.element(window));
        ax.set(composer, QStringLiteral("AXValue"), QStringLiteral("\n"));
        ax.node(composer).settable.insert(QStringLiteral("AXValue"));
        // A scan asks for this attribute once, after the frame has passed, so one read of it on
        // the window stands for one scan. The scans run on the scanner's queue, hence the atomic
        // counter.
        ax.onRead = [this](int id, const QString& name) {
            if (id == window && name == QLatin1String("AXMinimized")) {
                ++scans;
            }
        };
    }

    std::unique_ptr<AccessibilityTextTarget> find() {
        // The outer optional tells whether the search has ended, the inner pointer whether it
        // found something. A null result with no failed expectation therefore means that no
        // composer was found.
        std::optional<std::unique_ptr<AccessibilityTextTarget>> found;
        launch(
            [](AntigravityTextScanner& s, AccessibleElement w, std::optional<std::unique_ptr<AccessibilityTextTarget>>& out)
                -> QCoro::Task<> { out = co_await s.composer(w, 77, kStream); }(scanner, ax.element(window), found),
            [](std::exception_ptr) {});
        EXPECT_TRUE(testing::waitUntil([&] { return found.has_value(); }));
        return found ? std::move(*found) : nullptr;
    }

    // The order matters: the helpers are built on the fake tree and the scanner on the helpers, so
    // both must be declared after what they use.
    FakeAccessibility ax;
    AccessibilityHelpers helpers;
    AntigravityTextScanner scanner;
    int app = -1;
    int window = -1;
    int composer = -1;
    std::atomic<int> scans{0};
};

TEST(AntigravityTextScanner, FindsTheComposerInItsCardWithoutKeyboardFocus) {
    AntigravityWindow scene;
    const auto target = scene.find();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->element(), scene.ax.element(scene.composer));
    EXPECT_EQ(target->composerBounds(), kStream);
    EXPECT_EQ(target->text(), QString()) << "an empty composer reads as one line feed";
    EXPECT_EQ(scene.scans, 1);
}

TEST(AntigravityTextScanner, AMinimizedWindowIsScannedThreeTimesAWindowWithASheetOnce) {
    struct Case {
        const char* what;
        std::function<void(AntigravityWindow&)> make;
        int scans;
    };
    // Minimized gives unavailable and a missing composer gives missing, both scanned up to the
    // limit of three. A sheet gives modal, which ends after one scan.
    const Case cases[] = {
        {"minimized", [](AntigravityWindow& s) { s.ax.set(s.window, QStringLiteral("AXMinimized"), true); }, 3},
        {"a sheet is open",
         [](AntigravityWindow& s) {
             const int sheet = s.ax.add(s.window, QStringLiteral("AXSheet"), QRectF(400, 200, 600, 400));
             s.ax.set(s.window, QStringLiteral("AXSheets"), std::vector<AccessibleElement>{s.ax.element(sheet)});
         },
         1},
        {"no composer in the card",
         [](AntigravityWindow& s) { s.ax.set(s.composer, QStringLiteral("AXDescription"), QStringLiteral("Search")); }, 3},
    };
    for (const Case& c : cases) {
        // A fresh scene per case starts the count at zero and keeps one case's change out of the
        // next.
        AntigravityWindow scene;
        c.make(scene);
        EXPECT_EQ(scene.find(), nullptr) << c.what;
        EXPECT_EQ(scene.scans, c.scans) << c.what;
    }
    AntigravityWindow elsewhere;
    // The window begins at x 2000 while the stream ends at 1400. The scan stops at the frame
    // before it reads the minimized state, so the counter would stay at zero and is not checked.
    elsewhere.ax.node(elsewhere.window).frame = QRectF(2000, 0, 800, 600);
    EXPECT_EQ(elsewhere.find(), nullptr) << "a window outside the streamed area";
}

}  // namespace
}  // namespace brimvale
