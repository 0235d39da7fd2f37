// What a screen reader hears of the running application, read over AT-SPI as it reads it: the
// application as main makes it, signed in to the stand-in service, on a desktop with the icewm
// window manager and an accessibility bus of its own, keys from the X server. Each hand-over of
// the keyboard is heard once, on the control that takes it, in English and in Chinese.
#include "app/application/lattenmoor_app.h"
#include "app/shell/main_window.h"
#include "app/testsupport/page_inspection.h"
#include "app/testsupport/signed_in_application.h"

#include "foundation/controls/focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/wait_until.h"
#include "utilities/hub/tool_card_button.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {
namespace {

using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};

// Keys as the X server delivers them, one after the other ("Shift Tab").
bool pressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} +
                                 keys.split(u' ', Qt::SkipEmptyParts)) == 0;
}

// One element a screen reader was told took the keyboard.
struct Heard {
    QString role;
    QString name;
};

// What assistive tools are told took the keyboard in this process, as they are told it.
class FocusLog {
public:
    FocusLog()
        : log_(std::make_unique<testing::LineReadingProcess>(
              QStringLiteral(BRIMVALE_ATSPI_FOCUS_LOG),
              QStringList{QString::number(QCoreApplication::applicationPid())})) {
        ready_ = !log_->waitForLine("ready", kPatience).isEmpty();
    }
    ~FocusLog() { log_->stop(SIGTERM); }

    bool ready() const { return ready_; }

    // Everything heard so far: seconds|role|name|frame|showing per line.
    std::vector<Heard> heard() {
        std::vector<Heard> all;
        for (const QByteArray& line : log_->output().split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            if (fields.size() >= 5) {
                all.push_back({QString::fromUtf8(fields[1]),
                               QString::fromUtf8(fields.mid(2, fields.size() - 4).join('|'))});
            }
        }
        return all;
    }

    // Waits until `name` is heard, then gives what was heard after the first time it was.
    std::optional<std::vector<Heard>> after(const QString& name) {
        std::optional<std::vector<Heard>> following;
        waitUntil(
            [&] {
                const std::vector<Heard> all = heard();
                const auto at =
                    std::find_if(all.begin(), all.end(), [&](const Heard& h) { return h.name == name; });
                if (at != all.end()) {
                    following = std::vector<Heard>(at + 1, all.end());
                }
                return following.has_value();
            },
            kPatience);
        return following;
    }

private:
    std::unique_ptr<testing::LineReadingProcess> log_;
    bool ready_ = false;
};

QString accessibleNameOf(QWidget* widget) {
    QAccessibleInterface* readAs = QAccessible::queryAccessibleInterface(widget);
    return readAs != nullptr ? readAs->text(QAccessible::Name) : QString();
}

std::string said(const std::vector<Heard>& heard) {
    std::string all;
    for (const Heard& h : heard) {
        all += " [" + h.role.toStdString() + " \"" + h.name.toStdString() + "\"]";
    }
    return all.empty() ? " nothing" : all;
}

class AccessibleNames : public ::testing::TestWithParam<AppLanguage> {
protected:
    static void SetUpTestSuite() {
        // The accessibility bus on the keyring's session bus, as a desktop session has it.
        bus_ = new QProcess;
        bus_->setProcessChannelMode(QProcess::ForwardedChannels);
        bus_->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                    {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(bus_->waitForStarted(30'000));
        ASSERT_TRUE(waitUntil([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.a11y.Bus"));
        }));
        running_ = new testing::SignedInApplication;
    }

    static void TearDownTestSuite() {
        delete running_;
        running_ = nullptr;
        if (bus_ != nullptr) {
            bus_->terminate();
            bus_->waitForFinished(10'000);
        }
        delete bus_;
        bus_ = nullptr;
    }

    void SetUp() override {
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
        running_->app().language().setLanguage(GetParam());
        // The pages made anew in the language (the hub's cards) before the test looks at them.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void TearDown() override { running_->app().language().setLanguage(AppLanguage::english); }

    static inline QProcess* bus_ = nullptr;
    static inline testing::SignedInApplication* running_ = nullptr;
    MainWindow* window_ = nullptr;
};

// A hub card pressed with Return opens its tool's section: the reader hears the card as Tab
// reached it and then the first control of the page it opened, never the card again on the way.
TEST_P(AccessibleNames, ACardThatOpensAnotherSectionIsNotHeardAgainOnTheWay) {
    ASSERT_TRUE(window_->select(QStringLiteral("utilities")));
    QWidget* hub = window_->currentPage();
    std::vector<ToolCardButton*> cards;
    ASSERT_TRUE(waitUntil([&] {
        cards.clear();
        for (ToolCardButton* card : hub->findChildren<ToolCardButton*>()) {
            if (card->isVisible()) {
                cards.push_back(card);
            }
        }
        // Laid out: each in a place of its own (a change of language makes them anew).
        std::set<std::pair<int, int>> places;
        for (const QWidget* card : cards) {
            places.insert({card->x(), card->y()});
        }
        return cards.size() >= 2 && places.size() == cards.size();
    }));
    // In reading order, as Tab goes.
    std::sort(cards.begin(), cards.end(), [](const QWidget* one, const QWidget* other) {
        const QPoint a = one->mapToGlobal(QPoint());
        const QPoint b = other->mapToGlobal(QPoint());
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    });
    FocusLog log;
    ASSERT_TRUE(log.ready());
    // The keyboard on the first card, then Tab to the next, as a user walks the hub.
    ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
    cards[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == cards[0]; }));
    ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != cards[0]; }));
    QWidget* card = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<ToolCardButton*>(card), nullptr)
        << "Tab from a card went to " << testing::describeWidget(card).toStdString();
    const QString cardName = accessibleNameOf(card);
    ASSERT_FALSE(cardName.isEmpty());
    ASSERT_TRUE(log.after(cardName).has_value())
        << "the card reached with Tab was not heard: " << said(log.heard());

    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return window_->currentPage() != hub; }, kPatience))
        << "Return opened nothing";
    QWidget* page = window_->currentPage();
    ASSERT_TRUE(waitUntil(
        [&] {
            QWidget* now = QApplication::focusWidget();
            return now != nullptr && page->isAncestorOf(now);
        },
        kPatience))
        << "the keyboard did not reach the page opened";
    QWidget* first = QApplication::focusWidget();
    EXPECT_EQ(first, firstControlIn(page));
    const QString firstName = accessibleNameOf(first);
    // Heard since the card: the page's first control, once, and nothing before it.
    std::optional<std::vector<Heard>> since;
    waitUntil(
        [&] {
            since = log.after(cardName);
            return since && !since->empty();
        },
        kPatience);
    ASSERT_TRUE(since && !since->empty()) << "nothing was heard after Return on the card";
    EXPECT_EQ(since->front().name.toStdString(), firstName.toStdString())
        << "heard after Return on \"" << cardName.toStdString() << "\":" << said(*since);
    for (const Heard& h : *since) {
        EXPECT_NE(h.name.toStdString(), cardName.toStdString())
            << "the card was heard again:" << said(*since);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames,
                         ::testing::Values(AppLanguage::english, AppLanguage::simplifiedChinese),
                         [](const ::testing::TestParamInfo<AppLanguage>& language) {
                             return language.param == AppLanguage::english ? std::string("English")
                                                                           : std::string("Chinese");
                         });

}  // namespace
}  // namespace brimvale
