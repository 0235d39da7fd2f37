#include "remote/client/screens/workspace_switcher.h"

#include "foundation/controls/tolm_label.h"
#include "foundation/localization/app_language_model.h"
#include "remote/client/screens/screen_shots.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

RemoteWorkspace workspace(const QString& id, CaptureSelection selection = CaptureSelection::application) {
    RemoteWorkspace w;
    w.id = id;
    w.name = id;
    w.configuration.selection = selection;
    return w;
}

class WorkspaceSwitcherTest : public ::testing::Test {
protected:
    WorkspaceSwitcher& make(bool withAdd) {
        WorkspaceSwitcher::Actions actions{.activate = [this](const QString& id) { activated_.push_back(id); },
                                           .remove = [this](const QString& id) { removed_.push_back(id); },
                                           .onSelect = [this] { ++selected_; },
                                           .onAdd = {}};
        if (withAdd) {
            actions.onAdd = [this] { ++added_; };
        }
        switcher_ = std::make_unique<WorkspaceSwitcher>(std::move(actions), false);
        switcher_->resize(600, 60);
        return *switcher_;
    }

    static WorkspaceSwitcher::Source source(std::vector<RemoteWorkspace> workspaces) {
        WorkspaceSwitcher::Source s;
        for (const auto& w : workspaces) {
            s.titles.push_back(w.name);
        }
        s.workspaces = std::move(workspaces);
        return s;
    }

    QPushButton* button(const QString& name) const { return switcher_->findChild<QPushButton*>(name); }

    std::unique_ptr<WorkspaceSwitcher> switcher_;
    std::vector<QString> activated_;
    std::vector<QString> removed_;
    int selected_ = 0;
    int added_ = 0;
};

TEST_F(WorkspaceSwitcherTest, TheAddButtonFollowsTheActionTheKindsAndTheLimit) {
    struct Case {
        const char* why;
        bool withAdd;
        std::vector<RemoteWorkspace> workspaces;
        bool onlyApps;
        int limit;
        bool starting;
        bool shown;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"no workspaces: only the add button", true, {}, true, 3, false, true, true},
        {"without the action there is no add button", false, {workspace("a")}, true, 3, false, false, false},
        {"a screen workspace hides it", true, {workspace("d", CaptureSelection::display)}, false, 3, false, false,
         false},
        {"at the limit it is shown disabled", true, {workspace("a"), workspace("b")}, true, 2, false, true, false},
        {"while starting it is disabled", true, {workspace("a")}, true, 3, true, true, false},
        {"below the limit it is enabled", true, {workspace("a")}, true, 3, false, true, true},
    };
    for (const auto& c : cases) {
        auto& switcher = make(c.withAdd);
        auto s = source(c.workspaces);
        s.onlyAppWorkspaces = c.onlyApps;
        s.workspaceLimit = c.limit;
        s.starting = c.starting;
        switcher.show(s);
        QPushButton* add = switcher.addButton();
        ASSERT_EQ(add != nullptr, c.shown) << c.why;
        if (add) {
            EXPECT_EQ(add->isEnabled(), c.enabled) << c.why;
            EXPECT_EQ(add->objectName(), QStringLiteral("addWorkspace"));
        }
        if (c.workspaces.empty()) {
            EXPECT_EQ(switcher.findChildren<QPushButton*>().size(), 1) << c.why;
        }
    }
}

TEST_F(WorkspaceSwitcherTest, StartingDisablesEveryRemoveButtonButNoChip) {
    auto& switcher = make(true);
    auto s = source({workspace("a"), workspace("b")});
    s.starting = true;
    switcher.show(s);
    for (const char* id : {"a", "b"}) {
        EXPECT_TRUE(button(QStringLiteral("workspace-") + QLatin1String(id))->isEnabled()) << id;
        EXPECT_FALSE(button(QStringLiteral("removeWorkspace-") + QLatin1String(id))->isEnabled()) << id;
    }
    s.starting = false;
    switcher.show(s);
    button(QStringLiteral("removeWorkspace-b"))->click();
    EXPECT_EQ(removed_, std::vector<QString>{QStringLiteral("b")});
}

TEST_F(WorkspaceSwitcherTest, TheCurrentChipFollowsTheDisplayedThenTheActiveWorkspace) {
    auto& switcher = make(true);
    auto s = source({workspace("a"), workspace("b")});
    const auto currentSymbols = [this](const QString& id) {
        const auto* chipButton = button(QStringLiteral("workspace-") + id);
        const auto* label = chipButton->findChild<TolmLabel*>();
        return label->symbol();
    };
    struct Case {
        std::optional<QString> displayed;
        std::optional<QString> active;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {QStringLiteral("b"), QStringLiteral("a"), "macwindow", "checkmark.circle.fill"},
        {std::nullopt, QStringLiteral("a"), "checkmark.circle.fill", "macwindow"},
        {std::nullopt, std::nullopt, "macwindow", "macwindow"},
    };
    for (const auto& c : cases) {
        s.displayedWorkspaceID = c.displayed;
        s.activeWorkspaceID = c.active;
        switcher.show(s);
        EXPECT_EQ(currentSymbols(QStringLiteral("a")), QLatin1String(c.a));
        EXPECT_EQ(currentSymbols(QStringLiteral("b")), QLatin1String(c.b));
    }
}

TEST_F(WorkspaceSwitcherTest, ChoosingTheCurrentChipStillActivatesAndSelects) {
    auto& switcher = make(true);
    auto s = source({workspace("a"), workspace("b")});
    s.titles = {QStringLiteral("Left"), QStringLiteral("Editor — notes.txt")};
    s.activeWorkspaceID = QStringLiteral("a");
    switcher.show(s);
    switcher.QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&switcher));
    session_screens_test::saveShot(switcher, QStringLiteral("workspace-switcher"));
    button(QStringLiteral("workspace-a"))->click();
    EXPECT_EQ(activated_, std::vector<QString>{QStringLiteral("a")});
    EXPECT_EQ(selected_, 1);
    // Titles are shown as they stand, never looked up.
    EXPECT_EQ(button(QStringLiteral("workspace-b"))->findChild<TolmLabel*>()->shownText(),
              QString::fromUtf8("Editor — notes.txt"));
    switcher.addButton()->click();
    EXPECT_EQ(added_, 1);
}

// A live switch of the app language says the row's spoken names and tips again, the titles as they
// stand; the chips are not made anew, so the keyboard stays on the chip the user chose.
TEST_F(WorkspaceSwitcherTest, ALiveLanguageSwitchSaysTheButtonsAgainAndKeepsTheKeyboard) {
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    auto& switcher = make(true);
    auto s = source({workspace("a"), workspace("b")});
    s.titles = {QStringLiteral("Editor"), QStringLiteral("Notes")};
    switcher.show(s);
    switcher.QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&switcher));
    switcher.activateWindow();
    QPushButton* chosen = button(QStringLiteral("workspace-b"));
    QTest::mouseClick(chosen, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == chosen; }));

    struct Case {
        AppLanguage::Value language;
        const char* removeEditor;
        const char* removeTip;
        const char* add;
    };
    const Case cases[] = {
        {AppLanguage::simplifiedChinese, "移除 Editor", "恢复并移除窗口，不退出应用", "添加"},
        {AppLanguage::english, "Remove Editor", "Restore and remove the windows without quitting the app",
         "Add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        language.setLanguage(c.language);
        QPushButton* remove = button(QStringLiteral("removeWorkspace-a"));
        EXPECT_TRUE(waitUntil([&] {
            return remove->accessibleName() == QString::fromUtf8(c.removeEditor) &&
                   remove->toolTip() == QString::fromUtf8(c.removeTip) &&
                   switcher.addButton()->accessibleName() == QString::fromUtf8(c.add) &&
                   switcher.addButton()->findChild<TolmLabel*>()->shownText() == QString::fromUtf8(c.add);
        })) << remove->accessibleName().toStdString()
            << " / " << remove->toolTip().toStdString();
        EXPECT_EQ(chosen->findChild<TolmLabel*>()->shownText(), QStringLiteral("Notes"))
            << "a title was looked up";
        EXPECT_EQ(QApplication::focusWidget(), chosen) << "the chips were made anew";
    }
}

}  // namespace
}  // namespace brimvale
