// What a screen reader hears of the running application, read over AT-SPI as it reads it: the
// application as main makes it, signed in to the stand-in service, on a desktop with the icewm
// window manager and an accessibility bus of its own, keys from the X server. Each hand-over of
// the keyboard is heard once, on the control that takes it, and each part the keyboard reaches is
// heard with a role and a name, in English and in Chinese.
#include "app/application/lattenmoor_app.h"
#include "app/lifetime/shell_utilities.h"
#include "app/shell/main_window.h"
#include "app/testsupport/page_inspection.h"
#include "app/testsupport/running_app_steps.h"
#include "app/testsupport/signed_in_application.h"

#include "account/session/account_session.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/screen_reader_log.h"
#include "testing/support/wait_until.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/hub/tool_card_button.h"
#include "utilities/recording/recording_service.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

using testing::Announcement;
using testing::ScreenReaderLog;

// Whether a part of a web document's tree, or one below it, is a named button. The web engine's
// parts are classes it keeps to itself, without the type information the sanitizer's check of a
// virtual call looks for, so that check is off here.
__attribute__((no_sanitize("vptr"))) bool holdsANamedButton(QAccessibleInterface* part, int depth) {
    if (part == nullptr || depth > 12) {
        return false;
    }
    if (part->role() == QAccessible::Button && !part->text(QAccessible::Name).isEmpty()) {
        return true;
    }
    for (int k = 0; k < part->childCount(); ++k) {
        if (holdsANamedButton(part->child(k), depth + 1)) {
            return true;
        }
    }
    return false;
}

// Where a part stands on screen; as holdsANamedButton, without the type check.
__attribute__((no_sanitize("vptr"))) QRect placeOf(QAccessibleInterface* one) {
    return one == nullptr ? QRect() : one->rect();
}

long long area(QAccessibleInterface* one) {
    const QRect place = placeOf(one);
    return static_cast<long long>(place.width()) * place.height();
}

// The largest field of a web document's tree where text is typed (Word's page, the note's
// text, not the file name above them), else null; as holdsANamedButton, without the type check.
__attribute__((no_sanitize("vptr"))) QAccessibleInterface* editingAreaIn(QAccessibleInterface* part, int depth) {
    if (part == nullptr || depth > 12) {
        return nullptr;
    }
    QAccessibleInterface* largest = nullptr;
    if (part->role() == QAccessible::EditableText && part->state().multiLine) {
        largest = part;
    }
    for (int k = 0; k < part->childCount(); ++k) {
        QAccessibleInterface* below = editingAreaIn(part->child(k), depth + 1);
        if (area(below) > area(largest)) {
            largest = below;
        }
    }
    return largest;
}

// Heard where a user can see it: showing, with a frame of some size.
bool seen(const Announcement& heard) {
    return heard.showing && !heard.frame.isEmpty();
}

QString accessibleNameOf(QWidget* widget) {
    QAccessibleInterface* readAs = QAccessible::queryAccessibleInterface(widget);
    return readAs != nullptr ? readAs->text(QAccessible::Name) : QString();
}

std::string said(const std::vector<Announcement>& heard) {
    std::string all;
    for (const Announcement& h : heard) {
        const QRect frame = h.frame;
        all += " [" + h.described().toStdString() +
               QStringLiteral(" at %1,%2 %3×%4]")
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .toStdString();
    }
    return all.empty() ? " nothing" : all;
}

// What was heard since the log's mark, once the reader has been told of the control that has
// the keyboard (or, inside a web document, of what `lastIs` finds) and nothing more comes for a
// moment.
std::vector<Announcement> heardOnceSettled(ScreenReaderLog& log,
                                           const std::function<bool(const Announcement&)>& lastIs = {}) {
    std::vector<Announcement> since;
    QElapsedTimer steady;
    steady.start();
    waitUntil(
        [&] {
            std::vector<Announcement> now = log.announced();
            if (now.size() != since.size()) {
                since = std::move(now);
                steady.restart();
            }
            QWidget* focused = QApplication::focusWidget();
            const bool told = !since.empty() && (lastIs ? lastIs(since.back())
                                                        : focused != nullptr && since.back().name == accessibleNameOf(focused));
            return told && steady.elapsed() >= 700;
        },
        kPatience);
    return since;
}

// Whether a Tab or Shift+Tab of the user's (from the X server) is being delivered now.
class UsersTab : public QObject {
public:
    UsersTab() { qApp->installEventFilter(this); }
    bool pressing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Not only the window system's own delivery: a Tab right after a Return (on Stop & Save)
        // reaches the window at once but its control only in a later turn, passed on by the
        // application, and it is the user's Tab all the same.
        if (event->type() == QEvent::KeyPress && !pressing) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // Answered as this returns; over once the loop turns again.
                pressing = true;
                QTimer::singleShot(0, this, [this] { pressing = false; });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The shown top-level window with object name `name`, else null.
QWidget* shownWindow(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == name) {
            return top;
        }
    }
    return nullptr;
}

class AccessibleNames : public ::testing::TestWithParam<AppLanguage> {
protected:
    static void SetUpTestSuite() { running_ = new testing::SignedInApplication; }

    static void TearDownTestSuite() {
        delete running_;
        running_ = nullptr;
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
    ScreenReaderLog log;
    QString failure;
    ASSERT_TRUE(log.listening(failure)) << failure.toStdString();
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
    ASSERT_TRUE(log.waitFor(QStringLiteral("push button"), cardName))
        << "the card reached with Tab was not heard: " << log.trail().toStdString();
    log.mark();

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
    const std::vector<Announcement> since = heardOnceSettled(log);
    ASSERT_FALSE(since.empty()) << "nothing was heard after Return on the card";
    EXPECT_EQ(since.front().name.toStdString(), firstName.toStdString())
        << "heard after Return on \"" << cardName.toStdString() << "\":" << said(since);
    for (const Announcement& h : since) {
        EXPECT_NE(h.name.toStdString(), cardName.toStdString()) << "the card was heard again:" << said(since);
    }
}

// Each part a user reaches with the keyboard is heard with its role and name, never as an unnamed
// filler, nor as anything hidden or of no size on the way: Screen Recording's preparation (a panel
// whose keys act for all of it, named by its heading), its progress card while a recording is
// set up and while Stop & Save saves (a card of no control, not heard at all), the Note page's web
// surface, a button of each web document's own (the whiteboard, Word, Excel, PowerPoint, the
// mind map, the Note page) after a Tab into it, Word's and the Note page's editing areas clicked
// into (named in the window's language), the sign-in screen after Sign out (the gate that
// holds the keyboard for the switch is not heard) and the content after signing in again.
TEST_P(AccessibleNames, EveryPartReachedWithTheKeyboardIsHeardWithARoleAndAName) {
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    ScreenReaderLog log;
    QString failure;
    ASSERT_TRUE(log.listening(failure)) << failure.toStdString();
    // A user acts once the reader said where the keyboard is (what it said is read as it says it).
    const auto timesHeard = [&](QWidget* control) {
        const QString name = accessibleNameOf(control);
        const std::vector<Announcement> all = log.announced();
        return std::count_if(all.begin(), all.end(), [&](const Announcement& h) { return h.name == name; });
    };
    const auto heardNow = [&](QWidget* control, std::ptrdiff_t before = 0) {
        return waitUntil([&] { return timesHeard(control) > before; }, kPatience);
    };
    const auto pressOn = [&](QWidget* control, const QString& keys) {
        // The keyboard in use, as after a Tab, then the keys from the X server.
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        const std::ptrdiff_t before = timesHeard(control);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == control; }));
        ASSERT_TRUE(heardNow(control, before))
            << testing::describeWidget(control).toStdString() << " was not heard";
        ASSERT_TRUE(pressKeys(keys));
    };
    const auto controlOfPage = [this](const QString& name) {
        QWidget* control = nullptr;
        waitUntil([&] {
            control = window_->currentPage()->findChild<QWidget*>(name);
            return control != nullptr && control->isVisible() && control->isEnabled();
        });
        return control;
    };
    // A web document's page opened from its entry, its tree holding a named button, the document
    // given the keyboard as a Tab into it gives it, then Tab to the document's own first control
    // (a toolbar's button, or the sheet's first cell, the map's central topic, the editor).
    QRect documentFrame;
    // A control of the document's own was heard: inside it, not the page's filler nor the web
    // document that holds the controls.
    const auto aControlOfTheDocument = [&](const Announcement& h) {
        return documentFrame.intersects(h.frame) && h.frame != documentFrame && h.role != u"filler" &&
               h.role != u"document web" && h.role != u"panel";
    };
    const auto tabIntoDocumentOf = [&](const char* id) {
        return [&, id] {
            ASSERT_TRUE(window_->select(QString::fromLatin1(id)));
            QWidget* page = window_->currentPage();
            QWidget* document = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    for (QWidget* shown : page->findChildren<QWidget*>()) {
                        if (shown->property(FocusHandBack::kShowsADocument).toBool() && shown->isVisible()) {
                            document = shown;
                        }
                    }
                    return document != nullptr;
                },
                kPatience));
            // The engine hands the page's tree to the bridge once it has laid the page out: the
            // toolbar's buttons are there before the user's Tab.
            ASSERT_TRUE(waitUntil(
                [&] {
                    return holdsANamedButton(QAccessible::queryAccessibleInterface(document), 0);
                },
                kPatience))
                << "the web document gives the bridge no button";
            documentFrame = QRect(document->mapToGlobal(QPoint()), document->size());
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            document->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return document->isAncestorOf(QApplication::focusWidget()) ||
                                               QApplication::focusWidget() == document; },
                                  kPatience));
            // Into the page's own controls. A Tab may stop on a frame inside the page first (the
            // presentation's slide), heard as a web document: a user presses Tab again there.
            const std::size_t before = log.announced().size();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            const auto onAFrame = [&] {
                const std::vector<Announcement> all = log.announced();
                return all.size() > before && all.back().role == u"document web" &&
                       documentFrame.intersects(all.back().frame);
            };
            const auto onAControl = [&] {
                const std::vector<Announcement> all = log.announced();
                return std::any_of(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end(),
                                   aControlOfTheDocument);
            };
            waitUntil([&] { return onAControl() || onAFrame(); }, std::chrono::seconds(10));
            if (!onAControl() && onAFrame()) {
                ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            }
        };
    };
    // A web document's editing area clicked as a user clicks into it, once the engine has laid it
    // out; editingAreaNamed then finds it among what was heard.
    QRect editingArea;
    const auto clickIntoEditingAreaOf = [&](const char* id) {
        return [&, id] {
            ASSERT_TRUE(window_->select(QString::fromLatin1(id)));
            QWidget* page = window_->currentPage();
            ASSERT_TRUE(waitUntil(
                [&] {
                    for (QWidget* shown : page->findChildren<QWidget*>()) {
                        if (!shown->property(FocusHandBack::kShowsADocument).toBool() || !shown->isVisible()) {
                            continue;
                        }
                        QAccessibleInterface* field = editingAreaIn(QAccessible::queryAccessibleInterface(shown), 0);
                        if (field != nullptr && !placeOf(field).isEmpty()) {
                            editingArea = placeOf(field);
                            return true;
                        }
                    }
                    return false;
                },
                kPatience))
                << "the web document gives the bridge no editing area";
            const QPoint middle = editingArea.center();
            const auto click = [&] {
                return QProcess::execute(QStringLiteral("xdotool"),
                                         {QStringLiteral("mousemove"), QString::number(middle.x()),
                                          QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) ==
                       0;
            };
            // In, then Shift+Tab to the control before it in the document, then a click back in:
            // the area had the page's keyboard already when the page was shown before.
            const auto heardSince = [&](std::size_t from, bool inTheArea) {
                return waitUntil(
                    [&] {
                        const std::vector<Announcement> all = log.announced();
                        return std::any_of(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                                           all.end(), [&](const Announcement& h) {
                                               return h.frame.intersects(editingArea) == inTheArea &&
                                                      aControlOfTheDocument(h);
                                           });
                    },
                    std::chrono::seconds(10));
            };
            documentFrame = editingArea;
            for (QWidget* shown : page->findChildren<QWidget*>()) {
                if (shown->property(FocusHandBack::kShowsADocument).toBool() && shown->isVisible()) {
                    documentFrame = QRect(shown->mapToGlobal(QPoint()), shown->size());
                }
            }
            std::size_t from = log.announced().size();
            ASSERT_TRUE(click());
            heardSince(from, true);
            from = log.announced().size();
            ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
            ASSERT_TRUE(heardSince(from, false)) << "Shift+Tab from the editing area was not heard";
            ASSERT_TRUE(click());
        };
    };
    // The editing area heard, named in the window's language.
    const auto editingAreaNamed = [&](const char* english, const char* chinese) {
        return [&, english, chinese](const Announcement& h) {
            return h.frame.intersects(editingArea) && h.role != u"document web" && h.role != u"filler" &&
                   h.name == QString::fromUtf8(GetParam() == AppLanguage::english ? english : chinese);
        };
    };
    const struct Part {
        const char* what;
        std::function<void()> reach;
        QString role;         // empty: whatever the keyboard lands on
        const char* nameKey;  // the name heard with that role
        // Something else that must have been heard, where the name is the page's own.
        std::function<bool(const Announcement&)> alsoHeard = {};
        // What alsoHeard looks for, as a failure says it.
        const char* alsoWhat = "the web document's controls";
        // Walked in each language: a web document's own words.
        bool inEachLanguage = false;
    } parts[] = {
        {"Screen Recording's preparation, after Return on Record display",
         [&] {
             ASSERT_TRUE(window_->select(QStringLiteral("utility.recording")));
             QWidget* card = controlOfPage(QStringLiteral("utilitiesRecord.display"));
             ASSERT_NE(card, nullptr);
             pressOn(card, QStringLiteral("Return"));
             // The display chosen with a click, as a user chooses it.
             ASSERT_TRUE(
                 waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; },
                           kPatience));
             QWidget* choice = shownWindow(QStringLiteral("utilityCaptureSelection"));
             ASSERT_TRUE(waitUntil([&] { return choice->isActiveWindow(); }, kPatience));
             // Heard itself, where it shows: the card that opened it bears the same name.
             const QRect shownAt(choice->mapToGlobal(QPoint()), choice->size());
             ASSERT_TRUE(waitUntil(
                 [&] {
                     const std::vector<Announcement> all = log.announced();
                     return std::any_of(all.begin(), all.end(), [&](const Announcement& h) {
                         return h.name == accessibleNameOf(choice) && h.frame == shownAt;
                     });
                 },
                 kPatience))
                 << "the display's choice was not heard: " << log.trail().toStdString();
             // Its hint, heard as its description, says what Return does too.
             const QString hint =
                 Localizer::tr("Click a display or press Return to record · Esc to cancel");
             EXPECT_TRUE(waitUntil(
                 [&] {
                     QAccessibleInterface* readAs = QAccessible::queryAccessibleInterface(choice);
                     return readAs != nullptr && readAs->text(QAccessible::Description) == hint;
                 },
                 kPatience))
                 << "the display's choice is described as \""
                 << QAccessible::queryAccessibleInterface(choice)->text(QAccessible::Description).toStdString()
                 << '"';
             const QPoint middle = choice->mapToGlobal(choice->rect().center());
             ASSERT_EQ(QProcess::execute(
                           QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(middle.x()),
                            QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}),
                       0);
             ASSERT_TRUE(waitUntil(
                 [] {
                     QWidget* panel = shownWindow(QStringLiteral("utilityPreparationPanel"));
                     return panel != nullptr && panel->isActiveWindow();
                 },
                 kPatience));
         },
         QStringLiteral("panel"), "Screen Recording"},
        {"Screen Recording, after Return in its preparation and Return on Stop & Save with a Tab",
         [&] {
             ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
             ASSERT_TRUE(waitUntil(
                 [&] { return coordinator->recorder().phase() == RecordingPhase::recording; }, kPatience))
                 << coordinator->messageText().toStdString();
             ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience));
             QWidget* stop = controlOfPage(QStringLiteral("utilitiesStopRecordingButton"));
             ASSERT_NE(stop, nullptr);
             pressOn(stop, QStringLiteral("Return Tab"));
             ASSERT_TRUE(waitUntil(
                 [&] {
                     return coordinator->recorder().phase() == RecordingPhase::idle &&
                            !coordinator->isFinishingRecording();
                 },
                 kPatience));
         },
         QString(), nullptr},
        {"the Note page, entered with Tab from its entry",
         [&] {
             ASSERT_TRUE(window_->select(QStringLiteral("localNote")));
             QWidget* page = window_->currentPage();
             ASSERT_TRUE(waitUntil([&] { return firstControlIn(page) != nullptr; }, kPatience));
             // F6 to the section's entry, from wherever the keyboard is.
             const auto onEntry = [&] {
                 QWidget* now = QApplication::focusWidget();
                 return now != nullptr && now->window() == window_ && !page->isAncestorOf(now);
             };
             for (int tries = 0; tries < 3 && !onEntry(); ++tries) {
                 QWidget* before = QApplication::focusWidget();
                 ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
                 waitUntil([&] { return QApplication::focusWidget() != before; });
             }
             ASSERT_TRUE(onEntry()) << "F6 did not reach the entry";
             ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
             ASSERT_TRUE(
                 waitUntil([&] { return page->isAncestorOf(QApplication::focusWidget()); }, kPatience));
         },
         QString(), "Note"},
        {"the whiteboard's web document, entered with a click on its entry and Tab into it",
         tabIntoDocumentOf("utility.whiteboard"), QString(), nullptr, aControlOfTheDocument},
        {"Word's web document, entered with a click on its entry and Tab into it",
         tabIntoDocumentOf("utility.word"), QString(), nullptr, aControlOfTheDocument},
        {"Excel's web document, entered with a click on its entry and Tab into it",
         tabIntoDocumentOf("utility.excel"), QString(), nullptr, aControlOfTheDocument},
        {"PowerPoint's web document, entered with a click on its entry and Tab into it",
         tabIntoDocumentOf("utility.powerPoint"), QString(), nullptr, aControlOfTheDocument},
        {"the mind map's web document, entered with a click on its entry and Tab into it",
         tabIntoDocumentOf("utility.mindMap"), QString(), nullptr, aControlOfTheDocument},
        {"the Note page's web document, entered with a click on its entry and Tab into it",
         tabIntoDocumentOf("localNote"), QString(), nullptr, aControlOfTheDocument},
        {"Word's editing area, clicked", clickIntoEditingAreaOf("utility.word"), QString(), nullptr,
         editingAreaNamed("Document text", "文档正文"), "Word's editing area by its name", true},
        {"the Note page's editing area, clicked", clickIntoEditingAreaOf("localNote"), QString(), nullptr,
         editingAreaNamed("Note text", "笔记正文"), "the note's editing area by its name", true},
        {"the sign-in screen, after Return on Account's Sign out and on the question's Sign out",
         [&] {
             ASSERT_TRUE(window_->select(QStringLiteral("account")));
             QWidget* signOut = controlOfPage(QStringLiteral("account-logout"));
             ASSERT_NE(signOut, nullptr);
             pressOn(signOut, QStringLiteral("Return"));
             QWidget* question = nullptr;
             ASSERT_TRUE(waitUntil(
                 [&] {
                     question = QApplication::activeWindow();
                     return question != nullptr && question != window_ &&
                            QApplication::focusWidget() != nullptr &&
                            QApplication::focusWidget()->window() == question;
                 },
                 kPatience));
             ASSERT_TRUE(heardNow(QApplication::focusWidget())) << "the question was not heard";
             QAbstractButton* confirm = nullptr;
             for (QAbstractButton* button : question->findChildren<QAbstractButton*>()) {
                 if (button->isVisible() && button->text() == Localizer::tr("Sign out")) {
                     confirm = button;
                 }
             }
             ASSERT_NE(confirm, nullptr) << "the question has no Sign out";
             pressOn(confirm, QStringLiteral("Return"));
             ASSERT_TRUE(waitUntil([] { return !AccountSession::shared().isSignedIn(); }, kPatience));
             ASSERT_TRUE(waitUntil(
                 [&] {
                     QWidget* now = QApplication::focusWidget();
                     return now != nullptr && now->window() == window_ && now->isVisible() &&
                            now->isEnabled();
                 },
                 kPatience));
         },
         QString(), nullptr},
    };
    // The names of the controls the user's own Tab took the keyboard to while they were shown, on
    // and of some size. A reader asks after a control a moment after it is announced; by then one
    // a Tab reached while an action ran (the recording's "…" as Stop & Save saves) may have gone
    // with the action. A control the keyboard was passed to on its way stays judged as heard.
    std::set<QString> shownAsTheyCame;
    UsersTab tab;
    QObject arrivals;
    QObject::connect(qApp, &QApplication::focusChanged, &arrivals, [&](QWidget*, QWidget* now) {
        if (tab.pressing && now != nullptr && now->isVisible() && now->isEnabled() &&
            !now->size().isEmpty()) {
            shownAsTheyCame.insert(accessibleNameOf(now));
        }
    });
    for (const Part& part : parts) {
        // The web documents are walked in one language: each costs its page's load, and their
        // trees reach the bridge the same way in either.
        if (part.alsoHeard && !part.inEachLanguage && GetParam() != AppLanguage::english) {
            continue;
        }
        SCOPED_TRACE(part.what);
        log.mark();
        shownAsTheyCame.clear();
        part.reach();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<Announcement> heard = heardOnceSettled(log, part.alsoHeard);
        ASSERT_FALSE(heard.empty()) << "nothing was heard";
        for (const Announcement& h : heard) {
            EXPECT_FALSE(h.role == u"filler" && h.name.isEmpty())
                << "an unnamed filler was heard:" << said(heard);
            // Inside a web document the engine hands over a part's place only once it has laid
            // the part out, and a part drawn anew (the map's topic as a child is added) is asked
            // after in its old, emptied state: a part of no place there is judged by the rest.
            const bool laidOutLate = part.alsoHeard && h.frame.isEmpty();
            EXPECT_TRUE(seen(h) || shownAsTheyCame.contains(h.name) || laidOutLate)
                << "heard hidden or of no size: " << h.role.toStdString() << " \"" << h.name.toStdString()
                << "\" in" << said(heard);
        }
        if (part.nameKey != nullptr) {
            const QString name = Localizer::tr(part.nameKey);
            EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                                    [&](const Announcement& h) {
                                        return h.name == name && (part.role.isEmpty() || h.role == part.role);
                                    }))
                << "no " << (part.role.isEmpty() ? std::string("part") : part.role.toStdString())
                << " named \"" << name.toStdString() << "\" was heard:" << said(heard);
        }
        if (part.alsoHeard) {
            EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), part.alsoHeard))
                << part.alsoWhat << " not heard:" << said(heard);
        }
    }
    // Signed in again for what follows.
    running_->signIn();
    ASSERT_TRUE(waitUntil([] { return AccountSession::shared().isSignedIn(); }, kPatience));
}

// A click through the X server in the middle of `widget`.
bool clickOn(const QWidget* widget) {
    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(middle.x()),
                              QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

// Presses `keys` and waits until the keyboard has left `from`; what has it then.
QWidget* keyboardAfter(const QString& keys, QWidget* from) {
    if (!pressKeys(keys)) {
        return nullptr;
    }
    waitUntil([&] { return QApplication::focusWidget() != from && QApplication::focusWidget() != nullptr; });
    return QApplication::focusWidget();
}

// A choice of segments (Screen Recording's countdown, Screenshot's delay) is one Tab stop, on its
// chosen member: Tab from the control before it lands on "3 s" when 3 s is chosen, never on "Now",
// and the reader hears that member; Right chooses the next and takes the keyboard with it.
TEST_P(AccessibleNames, AChoicesTabStopIsItsChosenMember) {
    const struct {
        const char* page;
        const char* picker;
    } choices[] = {{"utility.recording", "utilitiesRecordingCountdown"}, {"utility.screenshot", "utilitiesScreenshotDelay"}};
    ScreenReaderLog log;
    QString failure;
    ASSERT_TRUE(log.listening(failure)) << failure.toStdString();
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.page);
        ASSERT_TRUE(window_->select(QString::fromLatin1(choice.page)));
        ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
        QWidget* picker = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            picker = window_->currentPage()->findChild<QWidget*>(QString::fromLatin1(choice.picker));
            return picker != nullptr && picker->isVisible() && picker->isEnabled();
        }, kPatience)) << "no " << choice.picker << " shown on " << testing::describeWidget(window_->currentPage()).toStdString()
                       << (picker == nullptr ? " at all" : picker->isVisible() ? " on" : " shown");
        auto* now = picker->findChild<QAbstractButton*>(QStringLiteral("choice.0"));
        auto* three = picker->findChild<QAbstractButton*>(QStringLiteral("choice.3"));
        auto* five = picker->findChild<QAbstractButton*>(QStringLiteral("choice.5"));
        ASSERT_TRUE(now != nullptr && three != nullptr && five != nullptr);
        QAbstractButton* before = nullptr;
        for (QAbstractButton* member : {now, three, five}) {
            if (member->isChecked()) {
                before = member;
            }
        }
        // 3 s chosen with a click; from it (the keyboard in use) Shift+Tab leaves the choice,
        // never stopping on another member, and Tab comes back to it.
        ASSERT_TRUE(clickOn(three));
        ASSERT_TRUE(waitUntil([&] { return three->isChecked(); }, kPatience));
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        three->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return three->hasFocus(); }, kPatience));
        QWidget* outside = keyboardAfter(QStringLiteral("shift+Tab"), three);
        ASSERT_NE(outside, nullptr);
        EXPECT_FALSE(picker->isAncestorOf(outside))
            << "Shift+Tab from the chosen 3 s went to " << testing::describeWidget(outside).toStdString();
        log.mark();
        QWidget* in = keyboardAfter(QStringLiteral("Tab"), outside);
        EXPECT_EQ(in, three) << "Tab into the choice went to " << testing::describeWidget(in).toStdString();
        EXPECT_TRUE(log.waitFor(QStringLiteral("radio button"), accessibleNameOf(three)))
            << "the chosen member was not heard:" << log.trail().toStdString();
        // Right chooses 5 s and takes the keyboard there; it is the stop from then on.
        ASSERT_TRUE(pressKeys(QStringLiteral("Right")));
        EXPECT_TRUE(waitUntil([&] { return five->isChecked() && five->hasFocus(); }, kPatience))
            << "Right did not choose 5 s";
        // Shift+Tab leaves the choice, never stopping on another member, and Tab comes back.
        outside = keyboardAfter(QStringLiteral("shift+Tab"), five);
        ASSERT_NE(outside, nullptr);
        EXPECT_FALSE(picker->isAncestorOf(outside))
            << "Shift+Tab from the chosen 5 s went to " << testing::describeWidget(outside).toStdString();
        in = keyboardAfter(QStringLiteral("Tab"), outside);
        EXPECT_EQ(in, five) << "Tab into the choice went to " << testing::describeWidget(in).toStdString();
        // Set back as it was, with a click.
        if (before != nullptr) {
            ASSERT_TRUE(clickOn(before));
            ASSERT_TRUE(waitUntil([&] { return before->isChecked(); }, kPatience));
        }
    }
}

// The API debugger's keyboard: each request tab is a stop, its Close Tab button right after it
// and before the buttons to the right of the tabs, each Close Tab named for its tab; Return on a
// tab opens it and keeps the keyboard there; the history is one stop, on the row the keyboard was
// last on, with Down and Up going between its rows.
TEST_P(AccessibleNames, TheApiDebuggersTabsAndHistoryTakeTheKeyboardInTheirPlace) {
    ASSERT_TRUE(window_->select(QStringLiteral("utility.apiClient")));
    ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
    QWidget* page = window_->currentPage();
    // The screen as it was when a step failed, for a look (BRIMVALE_TEST_SCREENSHOTS).
    struct KeepScreenOnFailure {
        ~KeepScreenOnFailure() {
            if (::testing::Test::HasFailure()) {
                testing::keepScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                        QStringLiteral("api-debugger-keyboard"));
            }
        }
    } keep;
    const auto shown = [&](const QString& name) {
        QList<QWidget*> found;
        for (QWidget* widget : page->findChildren<QWidget*>(name)) {
            if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus) {
                found << widget;
            }
        }
        std::sort(found.begin(), found.end(), [](const QWidget* one, const QWidget* other) {
            const QPoint a = one->mapToGlobal(QPoint());
            const QPoint b = other->mapToGlobal(QPoint());
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        return found;
    };
    const auto typeInto = [&](const QString& text) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}) == 0;
    };
    // Two requests, each sent once to a port nobody listens on: two tabs, two rows of history
    // (the first language's run leaves them for the second).
    for (const QString& address : {QStringLiteral("http://127.0.0.1:9/users"), QStringLiteral("http://127.0.0.1:9/orders")}) {
        // The tabs and rows made anew as the last request changed show a moment later.
        ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
        const qsizetype tabs = shown(QStringLiteral("apiTab")).size();
        const qsizetype history = shown(QStringLiteral("apiHistoryEntry")).size();
        if (tabs >= 2 && history >= 2) {
            break;
        }
        if (tabs == 0) {
            QWidget* card = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                card = page->findChild<QWidget*>(QStringLiteral("apiEmptyNew_http"));
                return card != nullptr && card->isVisible();
            }, kPatience));
            ASSERT_TRUE(clickOn(card));
        } else {
            QWidget* newTab = nullptr;
            for (QWidget* button : shown(QStringLiteral("apiNewRequest"))) {
                if (accessibleNameOf(button) == Localizer::tr("New Tab")) {
                    newTab = button;
                }
            }
            ASSERT_NE(newTab, nullptr);
            // Its menu runs a loop of its own from the press: the keys that choose its first
            // entry come from a program started before the click.
            ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"),
                                                {QStringLiteral("sleep"), QStringLiteral("1"), QStringLiteral("key"),
                                                 QStringLiteral("Down"), QStringLiteral("Return")}));
            ASSERT_TRUE(clickOn(newTab));
        }
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("apiTab")).size() == tabs + 1; }, kPatience));
        QWidget* field = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            field = nullptr;
            for (QWidget* one : shown(QStringLiteral("apiURLField"))) {
                field = one;
            }
            return field != nullptr;
        }, kPatience));
        ASSERT_TRUE(clickOn(field));
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }, kPatience));
        ASSERT_TRUE(typeInto(address));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("apiHistoryEntry")).size() > history; }, kPatience))
            << "the request sent left no row in the history";
    }
    // Tab from the first tab: its Close Tab, the second tab, its Close Tab, then New Tab.
    ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
    QList<QWidget*> tabs = shown(QStringLiteral("apiTab"));
    ASSERT_GE(tabs.size(), 2);
    ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
    // A click opens the tab, made anew with the others, the keyboard on the new one.
    const QPoint firstAt = tabs[0]->mapToGlobal(QPoint());
    ASSERT_TRUE(clickOn(tabs[0]));
    ASSERT_TRUE(waitUntil([&] {
        QWidget* now = QApplication::focusWidget();
        return now != nullptr && now->objectName() == u"apiTab" && now->isVisible() &&
               now->mapToGlobal(QPoint()) == firstAt;
    }, kPatience)) << "a click on the tab did not give it the keyboard";
    ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
    QStringList walked;
    QWidget* at = QApplication::focusWidget();
    QStringList closeNames;
    for (int step = 0; step < 4; ++step) {
        at = keyboardAfter(QStringLiteral("Tab"), at);
        ASSERT_NE(at, nullptr);
        walked << at->objectName();
        if (at->objectName() == u"apiTabClose") {
            closeNames << accessibleNameOf(at);
        }
    }
    EXPECT_EQ(walked.join(u' ').toStdString(), "apiTabClose apiTab apiTabClose apiNewRequest");
    ASSERT_EQ(closeNames.size(), 2);
    EXPECT_NE(closeNames[0], closeNames[1]) << "both Close Tab buttons are named " << closeNames[0].toStdString();
    for (const QString& name : closeNames) {
        EXPECT_TRUE(name.startsWith(Localizer::tr("Close tab %@", QString()).trimmed()))
            << name.toStdString();
    }
    // Back to the second tab, which Return opens (the tabs made anew), the keyboard staying on it.
    for (int step = 0; step < 2; ++step) {
        at = keyboardAfter(QStringLiteral("shift+Tab"), at);
    }
    ASSERT_NE(at, nullptr);
    ASSERT_EQ(at->objectName().toStdString(), "apiTab");
    const QPointer<QWidget> secondTab = at;
    // Which request the tab stands for, the same in the tab made anew.
    const QVariant secondSession = at->property("apiTabSession");
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] {
        QWidget* now = QApplication::focusWidget();
        return now != nullptr && now != secondTab && now->objectName() == u"apiTab" && now->isVisible() &&
               now->property("apiTabSession") == secondSession;
    }, kPatience)) << "after Return on the second tab the keyboard is on "
                   << testing::describeWidget(QApplication::focusWidget()).toStdString();
    // The history: one stop; an arrow to the row beside it, Tab out and Shift+Tab back to that row.
    // Made anew as the tab opened, its rows show a moment later.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("apiHistoryEntry")).size() >= 2; }, kPatience));
    ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
    auto* filter = page->findChild<QWidget*>(QStringLiteral("apiSidebarFilter"));
    ASSERT_TRUE(clickOn(filter));
    ASSERT_TRUE(waitUntil([&] { return filter->hasFocus(); }, kPatience));
    at = filter;
    int historyStops = 0;
    QWidget* historyStop = nullptr;
    for (int step = 0; step < 6 && at != nullptr && page->findChild<QWidget*>(QStringLiteral("apiSidebar"))->isAncestorOf(at); ++step) {
        at = keyboardAfter(QStringLiteral("Tab"), at);
        if (at != nullptr && at->objectName() == u"apiHistoryEntry") {
            ++historyStops;
            historyStop = at;
        }
    }
    EXPECT_EQ(historyStops, 1) << "Tab stopped on " << historyStops << " rows of the history";
    ASSERT_NE(historyStop, nullptr);
    QWidget* stop = keyboardAfter(QStringLiteral("shift+Tab"), at);
    ASSERT_EQ(stop, historyStop) << "Shift+Tab into the history went to "
                                 << testing::describeWidget(stop).toStdString();
    const QList<QWidget*> rows = shown(QStringLiteral("apiHistoryEntry"));
    QWidget* second = keyboardAfter(stop == rows.back() ? QStringLiteral("Up") : QStringLiteral("Down"), stop);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objectName().toStdString(), "apiHistoryEntry");
    QWidget* out = keyboardAfter(QStringLiteral("Tab"), second);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out->objectName().toStdString(), "apiHistoryEntry") << "Tab went on to another row";
    QWidget* back = keyboardAfter(QStringLiteral("shift+Tab"), out);
    EXPECT_EQ(back, second) << "Shift+Tab came back to " << testing::describeWidget(back).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames,
                         ::testing::Values(AppLanguage::english, AppLanguage::simplifiedChinese),
                         [](const ::testing::TestParamInfo<AppLanguage>& language) {
                             return language.param == AppLanguage::english ? std::string("English")
                                                                           : std::string("Chinese");
                         });

}  // namespace
}  // namespace brimvale
