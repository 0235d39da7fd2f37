#include "sharing/assistant/composer_replacement.h"

#include "core/run_sync.h"
#include "platform/accessibility/fake_accessibility.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

const QRectF kStreamed(0, 0, 1000, 800);
// What the user had selected in the draft before any replacement.
const AccessibleTextRange kUsersSelection{2, 3};

// An Antigravity window with its composer, as the app shows it over accessibility: writing
// "AXSelectedText" types over the selection, as the app does with the text of a key event.
class AntigravityComposer {
public:
    AntigravityComposer() : helpers_(ax_), restorations_(clock()) {
        app_ = ax_.add(-1, QStringLiteral("AXApplication"), std::nullopt, 4242);
        window_ = ax_.add(app_, QStringLiteral("AXWindow"), QRectF(0, 0, 1000, 800));
        other_ = ax_.add(window_, QStringLiteral("AXTextField"), QRectF(10, 10, 300, 24));
        composer_ = ax_.add(window_, QStringLiteral("AXTextArea"), QRectF(100, 650, 700, 60));
        ax_.set(composer_, QStringLiteral("AXWindow"), ax_.element(window_));
        ax_.node(composer_).settable = {QStringLiteral("AXSelectedTextRange"), QStringLiteral("AXSelectedText"),
                                        QStringLiteral("AXFocused")};
        ax_.node(app_).settable = {QStringLiteral("AXFrontmost"), QStringLiteral("AXFocusedWindow")};
        ax_.node(window_).actions = {QStringLiteral("AXRaise")};
        setText(QStringLiteral("draft reply"));
        select(kUsersSelection);
        inFront(true);
        ax_.onChange = [this](int id, const QString& name, const AccessibleValue* value) { return changed(id, name, value); };
        target_ = std::make_shared<AccessibilityTextTarget>(helpers_, ax_.element(composer_), kStreamed,
                                                            [](std::int64_t) { return QStringLiteral("com.google.antigravity"); });
    }

    RestorationClock clock() {
        RestorationClock made;
        made.now = [this] { return now_; };
        made.sleep = [this](std::chrono::milliseconds pause, CancellationToken token) -> QCoro::Task<> {
            now_ += pause;
            ++sleeps_;
            if (duringSleep) {
                duringSleep();
            }
            token.throwIfCancelled();
            co_return;
        };
        return made;
    }
    ComposerReplacementContext context() {
        ComposerReplacementContext made;
        made.clock = clock();
        made.cancel = cancel.token();
        made.isCurrent = [this] { return current; };
        made.restorations = &restorations_;
        made.isRunning = [](std::int64_t) { return true; };
        return made;
    }
    bool replace(const QString& text, const QString& original) {
        return runSync(performReplacement(target_, text, original, context()));
    }

    void setText(const QString& text) {
        ax_.set(composer_, QStringLiteral("AXValue"), text);
    }
    QString text() { return accessibleAs<QString>(ax_.attribute(ax_.element(composer_), QStringLiteral("AXValue"))).value_or(QString()); }
    void select(AccessibleTextRange range) {
        ax_.set(composer_, QStringLiteral("AXSelectedTextRange"), range);
        ax_.set(composer_, QStringLiteral("AXSelectedText"), text().mid(range.location, range.length));
    }
    std::optional<AccessibleTextRange> selection() {
        return accessibleAs<AccessibleTextRange>(ax_.attribute(ax_.element(composer_), QStringLiteral("AXSelectedTextRange")));
    }
    // The window in front with the composer focused, or another app in front.
    void inFront(bool front) {
        ax_.set(app_, QStringLiteral("AXFrontmost"), front);
        ax_.set(app_, QStringLiteral("AXFocusedWindow"), ax_.element(window_));
        ax_.set(app_, QStringLiteral("AXFocusedUIElement"), ax_.element(front ? composer_ : other_));
    }

    FakeAccessibility ax_;
    AccessibilityHelpers helpers_;
    ComposerSelectionRestorations restorations_;
    std::shared_ptr<AccessibilityTextTarget> target_;
    int app_ = -1, window_ = -1, other_ = -1, composer_ = -1;
    std::chrono::steady_clock::time_point now_{};
    int sleeps_ = 0;
    CancellationSource cancel;
    bool current = true;
    std::function<void()> duringSleep;
    // How the app takes a selection: at once (the default) or only from this moment on.
    std::optional<std::chrono::steady_clock::time_point> selectionAppliesAt;
    std::optional<AccessibleTextRange> selectionAsked;
    int typed = 0;
    bool focusTakes = true;

private:
    AccessibilityStatus changed(int id, const QString& name, const AccessibleValue* value) {
        if (id == composer_ && name == QLatin1String("AXSelectedText")) {
            ++typed;
            const auto range = selection().value_or(AccessibleTextRange{text().size(), 0});
            const QString inserted = std::get<QString>(*value);
            // An emptied composer reads a lone line break; typed into, it holds just the text.
            QString now = text() == QLatin1String("\n") ? QString() : text();
            now.replace(range.location, range.length, inserted);
            setText(now.isEmpty() ? QStringLiteral("\n") : now);
            select({range.location + inserted.size(), 0});
        } else if (id == composer_ && name == QLatin1String("AXSelectedTextRange")) {
            const auto range = std::get<AccessibleTextRange>(*value);
            if (selectionAppliesAt && now_ < *selectionAppliesAt) {
                // Busy: the write is taken but shows later; until then the user's selection shows.
                ax_.set(composer_, QStringLiteral("AXSelectedTextRange"), kUsersSelection);
                selectionAsked = range;
                return AccessibilityStatus::success;
            }
            select(range);
        } else if (id == composer_ && name == QLatin1String("AXFocused") && focusTakes) {
            ax_.set(app_, QStringLiteral("AXFocusedUIElement"), ax_.element(composer_));
        } else if (id == app_ && name == QLatin1String("AXFrontmost")) {
            ax_.set(app_, QStringLiteral("AXFrontmost"), true);
        }
        return AccessibilityStatus::success;
    }
};

TEST(ComposerReplacement, SelectsTheWholeDraftTypesOverItAndReadsItBack) {
    AntigravityComposer t;
    t.inFront(false);
    EXPECT_TRUE(t.replace(QStringLiteral("a better reply"), QStringLiteral("draft reply")));
    EXPECT_EQ(t.text(), QStringLiteral("a better reply"));
    EXPECT_EQ(t.typed, 1) << "the whole text goes in one insertion";
    EXPECT_EQ(t.restorations_.pending(t.ax_.element(t.composer_)), nullptr);
}

TEST(ComposerReplacement, TheSameTextTouchesNothing) {
    AntigravityComposer t;
    t.inFront(false);
    EXPECT_TRUE(t.replace(QStringLiteral("draft reply"), QStringLiteral("draft reply")));
    EXPECT_EQ(t.typed, 0);
    EXPECT_EQ(t.selection(), kUsersSelection);
    EXPECT_FALSE(accessibleAs<bool>(t.ax_.attribute(t.ax_.element(t.app_), QStringLiteral("AXFrontmost"))).value_or(true));
}

TEST(ComposerReplacement, AnEmptyTextDeletesTheWholeSelectionAndALoneLineBreakCountsAsEmpty) {
    AntigravityComposer t;
    t.select({0, 11});
    EXPECT_TRUE(t.replace(QString(), QStringLiteral("draft reply")));
    EXPECT_EQ(t.text(), QStringLiteral("\n"));
    EXPECT_EQ(t.typed, 1);
}

TEST(ComposerReplacement, IntoAnEmptyComposerTheTextGoesAtTheCaret) {
    AntigravityComposer t;
    t.setText(QStringLiteral("\n"));
    t.select({0, 0});
    EXPECT_TRUE(t.replace(QStringLiteral("hello"), QString()));
    EXPECT_EQ(t.text(), QStringLiteral("hello"));
}

TEST(ComposerReplacement, GivesUpWithoutTypingWhenTheDraftOrTheSessionMoved) {
    struct Case {
        const char* what;
        std::function<void(AntigravityComposer&)> arrange;
    };
    const Case cases[] = {
        {"the draft is not what the decision saw",
         [](AntigravityComposer& t) { t.setText(QStringLiteral("draft reply, edited")); }},
        {"the session stopped streaming before it began", [](AntigravityComposer& t) { t.current = false; }},
        {"the session stops streaming while the window comes forward",
         [](AntigravityComposer& t) {
             t.inFront(false);
             t.ax_.node(t.app_).settable.clear();
             t.duringSleep = [&t] { t.current = false; };
         }},
        {"the window never comes forward",
         [](AntigravityComposer& t) {
             t.inFront(false);
             t.ax_.node(t.app_).settable.clear();
         }},
        {"the composer never takes the focus",
         [](AntigravityComposer& t) {
             t.inFront(true);
             t.ax_.set(t.app_, QStringLiteral("AXFocusedUIElement"), t.ax_.element(t.other_));
             t.focusTakes = false;
         }},
        {"a sheet covers the window",
         [](AntigravityComposer& t) {
             const int sheet = t.ax_.add(t.window_, QStringLiteral("AXSheet"), QRectF(0, 0, 400, 200));
             t.ax_.set(t.window_, QStringLiteral("AXSheets"), std::vector<AccessibleElement>{t.ax_.element(sheet)});
         }},
        {"the composer scrolled out of the streamed area",
         [](AntigravityComposer& t) { t.ax_.node(t.composer_).frame = QRectF(100, 950, 700, 60); }},
        {"the request was cancelled", [](AntigravityComposer& t) { t.cancel.cancel(); }},
    };
    for (const Case& c : cases) {
        AntigravityComposer t;
        c.arrange(t);
        const QString before = t.text();
        EXPECT_FALSE(t.replace(QStringLiteral("new"), QStringLiteral("draft reply"))) << c.what;
        EXPECT_EQ(t.typed, 0) << c.what;
        EXPECT_EQ(t.text(), before) << c.what;
        EXPECT_LE(t.sleeps_, 8) << c.what << ": every wait is bounded";
    }
}

TEST(ComposerReplacement, ASelectionTheUserMadeMeanwhileIsLeftAlone) {
    AntigravityComposer t;
    t.selectionAppliesAt = t.now_ + 1h;  // the select-all never shows
    t.duringSleep = [&t] { t.select({0, 5}); };  // the user selects "draft" instead
    EXPECT_FALSE(t.replace(QStringLiteral("new"), QStringLiteral("draft reply")));
    EXPECT_EQ(t.typed, 0);
    EXPECT_EQ(t.selection(), (AccessibleTextRange{0, 5}));
    EXPECT_EQ(t.restorations_.pending(t.ax_.element(t.composer_)), nullptr);
}

TEST(ComposerReplacement, ASelectAllSeenTooLateIsNotUsedAndTheUsersSelectionComesBack) {
    AntigravityComposer t;
    t.selectionAppliesAt = t.now_ + 400ms;
    t.duringSleep = [&t] {
        if (t.selectionAsked && t.now_ >= *t.selectionAppliesAt && t.selection() != t.selectionAsked) {
            t.select(*t.selectionAsked);  // the busy app shows the whole selection now
        }
    };
    EXPECT_FALSE(t.replace(QStringLiteral("new"), QStringLiteral("draft reply")));
    EXPECT_EQ(t.typed, 0);
    EXPECT_EQ(t.text(), QStringLiteral("draft reply"));
    EXPECT_EQ(t.selection(), kUsersSelection) << "the user's selection is restored";
}

TEST(ComposerReplacement, ASelectAllSeenInTimeIsTypedOver) {
    AntigravityComposer t;
    t.selectionAppliesAt = t.now_ + 100ms;
    t.duringSleep = [&t] {
        if (t.selectionAsked && t.now_ >= *t.selectionAppliesAt && t.selection() != t.selectionAsked) {
            t.select(*t.selectionAsked);
        }
    };
    EXPECT_TRUE(t.replace(QStringLiteral("new"), QStringLiteral("draft reply")));
    EXPECT_EQ(t.text(), QStringLiteral("new"));
}

TEST(ComposerReplacement, AnOrdinaryFieldIsReplacedAsItIs) {
    AntigravityComposer t;
    t.ax_.node(t.other_).settable = {QStringLiteral("AXValue")};
    t.ax_.set(t.other_, QStringLiteral("AXValue"), QStringLiteral("old"));
    auto field = std::make_shared<AccessibilityTextTarget>(t.helpers_, t.ax_.element(t.other_), std::nullopt,
                                                           AccessibilityTextTarget::IdentifierOfProcess());
    EXPECT_TRUE(runSync(performReplacement(field, QStringLiteral("new"), QStringLiteral("old"), t.context())));
    EXPECT_EQ(accessibleAs<QString>(t.ax_.attribute(t.ax_.element(t.other_), QStringLiteral("AXValue"))),
              QStringLiteral("new"));
}

}  // namespace
}  // namespace brimvale
