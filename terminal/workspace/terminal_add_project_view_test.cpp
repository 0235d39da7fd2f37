/*
 * Checks the add-project view in two ways: its static sorting and filtering on a fixed list, and
 * the live widget shown in a window. The shown tests hand the view a coroutine as its loader, wait
 * for the catalog to leave loading, then read what the user would see through child widgets found
 * by type, object name or size. Signal spies record the choices the view reports. The last test
 * holds the loader at a gate, so that the answer comes only after the view is hidden.
 */
#include "terminal/workspace/terminal_add_project_view.h"

#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brimvale {
namespace {

// Holds the catalog's answer until the test opens it. A signal of its own: QCoro 0.8 hands a
// private signal's tag (QTimer::timeout's) to its slot as a null reference.
class Gate : public QObject {
    Q_OBJECT

public:
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

// The order is deliberately unsorted, with 10 before 2 and b before a, so sorting has to move rows
// and filtering can be seen to keep the input order. The two "café" entries differ only by id and
// path.
std::vector<TerminalRepository> sample() {
    return {{"r10", "app10", "/src/app10"},
            {"r2", "app2", "/src/app2"},
            {"rb", "Brimvale", "/home/me/work/brimvale"},
            {"rc2", "café", "/home/me/b/cafe"},
            {"rc1", "café", "/home/me/a/cafe"},
            {"rt", "tools", "/opt/Clients/tools"}};
}

QStringList ids(const std::vector<TerminalRepository>& list) {
    QStringList result;
    for (const auto& repository : list) {
        result << repository.id;
    }
    return result;
}

TEST(TerminalAddProjectView, SortsByNameWithNumbersThenByPath) {
    auto list = sample();
    TerminalAddProjectView::sortRepositories(list, QLocale(QStringLiteral("en")));
    // As plain text "app10" would precede "app2" and the capital B would precede both;
    // number-aware locale order gives app2, app10, Brimvale. The equal "café" names fall back to
    // the path, so rc1 under a comes before rc2 under b.
    EXPECT_EQ(ids(list), (QStringList{"r2", "r10", "rb", "rc1", "rc2", "rt"}));
}

TEST(TerminalAddProjectView, FiltersByNameOrPathIgnoringCaseAccentsAndOuterSpace) {
    const auto list = sample();
    struct Case {
        const char* query;
        QStringList expected;
    };
    // Blank input keeps the whole list. "clients" can match only through the path, and "app1"
    // finds app10 but not app2.
    const Case cases[] = {
        {"   ", {"r10", "r2", "rb", "rc2", "rc1", "rt"}},
        {"  brimvale ", {"rb"}},
        {"CAFE", {"rc2", "rc1"}},
        {"clients", {"rt"}},
        {"app1", {"r10"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(TerminalAddProjectView::filterRepositories(list, QString::fromUtf8(c.query))), c.expected)
            << c.query;
    }
}

class TerminalAddProjectViewShown : public ::testing::Test {
protected:
    // Calling this again within a test replaces the earlier view. A failed ASSERT returns from
    // this helper only, not from the test that called it.
    void show(TerminalAddProjectView::RepositoryLoader loader) {
        view_ = std::make_unique<TerminalAddProjectView>(std::move(loader));
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        ASSERT_TRUE(testing::waitUntil(
            [&] { return view_->catalog() != TerminalAddProjectView::Catalog::loading; }));
    }
    // The message label has no object name to look for, so it is recognised by its minimum height
    // of 48; changing that height in the view means changing it here. Without a visible message
    // the result is empty.
    QString message() const {
        for (QLabel* label : view_->findChildren<QLabel*>()) {
            if (label->isVisible() && label->minimumHeight() == 48) {
                return label->text();
            }
        }
        return {};
    }
    int listHeight() const {
        QScrollArea* list = view_->findChild<QScrollArea*>();
        return list->isVisible() ? list->height() : 0;
    }

    std::unique_ptr<TerminalAddProjectView> view_;
};

TEST_F(TerminalAddProjectViewShown, NoRepositoriesOrAFailedReadSayWhy) {
    show([]() -> QCoro::Task<std::vector<TerminalRepository>> { co_return std::vector<TerminalRepository>{}; });
    EXPECT_EQ(message(), QStringLiteral("No local Git repositories added."));
    EXPECT_FALSE(view_->searchField()->isVisible());

    show([]() -> QCoro::Task<std::vector<TerminalRepository>> {
        throw std::runtime_error("registry damaged");
        // Never reached, but the co_return makes the lambda a coroutine, so the exception travels
        // inside the task and surfaces where the view awaits it, not at the call.
        co_return std::vector<TerminalRepository>{};
    });
    EXPECT_EQ(view_->catalog(), TerminalAddProjectView::Catalog::failed);
    EXPECT_EQ(message(), QStringLiteral("Couldn’t load Git repositories."));
    QSignalSpy home(view_.get(), &TerminalAddProjectView::newTerminalChosen);
    view_->findChild<QAbstractButton*>(QStringLiteral("terminalNewHome"))->click();
    EXPECT_EQ(home.count(), 1) << "the top rows keep working";
}

TEST_F(TerminalAddProjectViewShown, SearchNarrowsTheListAndReturnTakesTheOnlyMatch) {
    show([]() -> QCoro::Task<std::vector<TerminalRepository>> { co_return sample(); });
    ASSERT_TRUE(view_->searchField()->isVisible());
    // Six rows of 46 would need 276 pixels, more than the limit of 220.
    EXPECT_EQ(listHeight(), 220) << "six rows are capped";
    EXPECT_EQ(view_->findChild<QAbstractButton*>(QStringLiteral("terminalRepository-rc1"))->toolTip(),
              QStringLiteral("/home/me/a/cafe"));
    QSignalSpy chosen(view_.get(), &TerminalAddProjectView::repositoryChosen);

    QTest::keyClicks(view_->searchField(), QStringLiteral("ap"));
    EXPECT_EQ(listHeight(), 2 * 46);
    QTest::keyClick(view_->searchField(), Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0) << "two matches";
    view_->searchField()->setText(QStringLiteral("e"));
    // "e" is found in Brimvale, in both cafés once the accent is ignored, and in the path of
    // tools: four rows, 184 pixels, still under the limit.
    EXPECT_EQ(listHeight(), 4 * 46);

    view_->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(message(), QStringLiteral("No matching repositories."));
    view_->searchField()->setText(QStringLiteral(" TOOLS "));
    QTest::keyClick(view_->searchField(), Qt::Key_Return);
    // An ASSERT, because front() below needs at least one recorded signal.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().value<TerminalRepository>().path, QStringLiteral("/opt/Clients/tools"));

    view_->findChild<QAbstractButton*>(QStringLiteral("terminalRepository-rt"))->click();
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(TerminalAddProjectViewShown, ALateAnswerAfterTheViewWentAwayChangesNothing) {
    Gate gate;
    bool answered = false;
    // The captured references belong to the lambda object, not to the coroutine's frame, so that
    // object has to stay alive until the gate has opened and the body has run on.
    view_ = std::make_unique<TerminalAddProjectView>([&gate, &answered]() -> QCoro::Task<std::vector<TerminalRepository>> {
        co_await qCoro(&gate, &Gate::opened);
        answered = true;
        co_return sample();
    });
    view_->show();
    EXPECT_EQ(view_->catalog(), TerminalAddProjectView::Catalog::loading);
    view_->hide();
    gate.open();
    // Waiting for the flag proves that the loader really finished, so the unchanged catalog below
    // is not just an answer still on its way.
    ASSERT_TRUE(testing::waitUntil([&] { return answered; }));
    EXPECT_EQ(view_->catalog(), TerminalAddProjectView::Catalog::loading);
    EXPECT_TRUE(view_->repositories().empty());
}

}  // namespace
}  // namespace brimvale

#include "terminal_add_project_view_test.moc"
