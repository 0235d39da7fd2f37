#include "translation/translation_workspace_view.h"

#include "foundation/localization/app_language_model.h"
#include "tasks/tasks_button_style.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_translation.h"
#include "translation/translation_language_field.h"
#include "translation/translation_language_names.h"

#include <QClipboard>
#include <QCollator>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

#include <memory>

namespace brimvale {
namespace {

using testing::HttpResponse;
using testing::StandInServer;
using testing::StandInTranslation;

// Expected texts such as "German" or "Spanish" are written in English, so each page whose labels
// are compared gets this locale instead of following the app language.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The client's session towards the stand-in `server`, trusting its authority.
TranslationSession sessionTowards(const StandInServer& server, QNetworkAccessManager& manager) {
    // The origin and the certificate file are read from the server here, so it must already be
    // constructed. The manager is borrowed as a plain pointer and has to outlive the model that
    // receives the session.
    TranslationSession session;
    session.manager = &manager;
    session.origin = QUrl(server.origin());
    session.authorities = QSslCertificate::fromPath(server.caFilePath(), QSsl::Pem);
    return session;
}

// The members form a chain of borrowed references: the page points at the model, the model's
// session at the manager, and the translation handler at the server. Members are destroyed in
// reverse order of declaration, so a new one belongs after whatever it refers to.
class TranslationPageTest : public ::testing::Test {
protected:
    // The order is fixed by what each step takes: the handler needs the server, the session needs
    // the server's origin and certificate, the model needs the session and the page needs the
    // model.
    void SetUp() override {
        server_ = std::make_unique<StandInServer>(folder_.path());
        translation_ = std::make_unique<StandInTranslation>(
            *server_,
            [this](const QString& source, const QString& target,
                   const QString& text) -> std::optional<QString> {
                // English to Spanish goes to Apertium even without the flag. A request whose
                // source is "auto" does not match that pair, so it gets the tagged echo unless a
                // test has set the flag.
                if (servesLikeTheRunScript_ ||
                    (source == QLatin1String("en") && target == QLatin1String("es"))) {
                    return StandInTranslation::apertium(source, target, text);
                }
                // The echo shows which codes the client really sent: "Hallo" from auto detect to
                // Simplified Chinese comes back as "[auto>zh-Hans] Hallo". A test can so check the
                // request's languages and text through the displayed result.
                return QStringLiteral("[%1>%2] %3").arg(source, target, text);
            });
        model_ = std::make_unique<TranslationModel>(
            VavarEvuzavuraroDidudi(sessionTowards(*server_, manager_)), &detectTranslationLanguage);
        page_ = std::make_unique<TranslationWorkspaceView>(model_.get());
        page_->setDisplayLocale(kEnglish);
        page_->resize(1000, 640);
    }

    void TearDown() override {
        // The page goes first, so that its destructor still finds a live model. Both are gone
        // before the members are destroyed, while the manager and the server still stand.
        page_.reset();
        model_.reset();
    }

    template <typename T>
    T* find(const char* name) const {
        // The lookup goes by object name and type together, so a page that renames a child or
        // changes its class fails here. A fatal assertion needs a void function, so the miss is
        // recorded and null is returned; callers that dereference the result rely on the name
        // being right.
        T* found = page_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void waitForTranslation() {
        // The wait runs the event loop, without which no reply would be handled. It returns at
        // once when nothing is running, so call it after the translation has started. A timeout
        // leaves this helper but not the calling test, which goes on with the failure recorded.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model_->isTranslating(); }, 20'000));
    }

    // With BRIMVALE_SCREENSHOTS set, the page is saved there for a person to look at.
    void screenshot(const char* name) const {
        const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
        if (!folder.isEmpty()) {
            page_->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        }
    }

    // The stand-in answers every request through Apertium, as under scripts/run.
    std::atomic<bool> servesLikeTheRunScript_ = false;
    // Declared first and therefore removed last, so the folder handed to the server is there for
    // the server's whole life.
    QTemporaryDir folder_;
    QNetworkAccessManager manager_;
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInTranslation> translation_;
    std::unique_ptr<TranslationModel> model_;
    std::unique_ptr<TranslationWorkspaceView> page_;
};

// One long session on a single page: each step starts from the state the step before left. The
// text typed at the start is the one retried, swapped and copied later, so moving a step changes
// what the following ones see.
TEST_F(TranslationPageTest, TypesDetectsTranslatesCancelsRetriesSwapsAndCopies) {
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    // The shortcut works in the active window.
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
    screenshot("translation-empty");
    TranslationEditor* editor = find<TranslationEditor>("translationSourceEditor");
    editor->setFocus();
    QTest::keyClicks(
        editor,
        QStringLiteral("Guten Morgen, wie geht es dir heute? Das Wetter ist heute wirklich gut und warm."));
    // Nothing is recognised while typing goes on; the pause decides.
    EXPECT_FALSE(model_->detectedSourceLanguage().has_value());
    // Detection comes from the event loop after typing has paused, so the result is polled for
    // with a generous limit instead of being read after a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model_->detectedSourceLanguage().has_value(); }, 10'000));
    EXPECT_EQ(model_->detectedSourceLanguage(), QStringLiteral("de"));
    EXPECT_EQ(page_->sourceField()->text(), QStringLiteral("Auto detect · German"));

    // Ctrl+Return translates.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    waitForTranslation();
    // German has been detected by now, yet the request still carries "auto" as its source.
    // Detection changes the label and the swap, not the language that is sent.
    const QString expected = QStringLiteral("[auto>zh-Hans] ") + model_->sourceText();
    EXPECT_EQ(model_->translatedText(), expected);
    EXPECT_EQ(find<QLabel>("translationResult")->text(), expected);
    screenshot("translation-result");

    // Cancel a slow one: nothing is shown, no error.
    HttpResponse slow = HttpResponse::json(200, {{"choices", {{{"message", {{"content", "late"}}}}}}});
    // The delay is longer than the ten seconds allowed below for the request to arrive, so the
    // reply is still pending when Cancel is clicked.
    slow.delay = std::chrono::seconds(20);
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), slow);
    // Counted before the click, so that a larger count proves this request has reached the server
    // and taken the queued slow reply. Cancelling earlier could leave that reply in the queue for
    // the next request, which is meant to get the 503.
    const std::size_t before = server_->requests().size();
    QTest::mouseClick(find<QAbstractButton>("translationTranslate"), Qt::LeftButton);
    ASSERT_TRUE(model_->isTranslating());
    EXPECT_EQ(find<QAbstractButton>("translationTranslate")->text(), QStringLiteral("Translating…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_->requests().size() > before; }, 10'000));
    screenshot("translation-translating");
    QAbstractButton* cancel = find<QAbstractButton>("translationCancel");
    ASSERT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(model_->isTranslating());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(model_->error());
    // The first translation was on display before this attempt, so the check also shows that
    // starting a new one drops the old result and that cancelling does not bring it back.
    EXPECT_TRUE(find<QLabel>("translationResult")->isHidden());

    // A failure shows its sentence with Retry, which translates again.
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"),
                     HttpResponse::json(503, {{"error", "busy"}}));
    QTest::mouseClick(find<QAbstractButton>("translationTranslate"), Qt::LeftButton);
    waitForTranslation();
    QWidget* errorRow = find<QWidget>("translationError");
    EXPECT_TRUE(errorRow->isVisible());
    EXPECT_EQ(model_->error(),
              QStringLiteral("The translation server is unavailable. Please try again later."));
    screenshot("translation-error");
    // The queued 503 has been used up, so this request reaches the ordinary handler. Text and
    // languages are unchanged, which is why the result must equal the first one.
    QTest::mouseClick(find<QAbstractButton>("translationRetry"), Qt::LeftButton);
    waitForTranslation();
    EXPECT_FALSE(errorRow->isVisible());
    EXPECT_EQ(model_->translatedText(), expected);

    // Swap: the detected language becomes the target; texts stay.
    QTest::mouseClick(find<QAbstractButton>("translationSwap"), Qt::LeftButton);
    // The source was "auto" with German detected and the target was zh-Hans. The old target
    // becomes the source, and since "auto" cannot be a target, the detected "de" takes that place.
    EXPECT_EQ(model_->sourceLanguage(), QStringLiteral("zh-Hans"));
    EXPECT_EQ(model_->targetLanguage(), QStringLiteral("de"));
    EXPECT_EQ(model_->translatedText(), expected);

    // Copy puts the result on the clipboard and confirms for a moment.
    QAbstractButton* copy = find<QAbstractButton>("translationCopy");
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(page_->copied());
    EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
    // The confirmation lasts kCopiedDuration, two seconds, and is ended by a timer; the limit of
    // ten leaves room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !page_->copied(); }, 10'000));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
}

TEST_F(TranslationPageTest, EnglishToSpanishOfflineMatchesApertium) {
    const QString text = QStringLiteral("The weather is good today and we walk in the park.");
    model_->setSourceLanguage(QStringLiteral("en"));
    model_->setTargetLanguage(QStringLiteral("es"));
    // The page is not shown in this test: the editor's text reaches the model and translate()
    // works on a hidden page too.
    find<TranslationEditor>("translationSourceEditor")->setPlainText(text);
    page_->translate();
    waitForTranslation();
    // The expected sentence comes from a separate run of the same language pair instead of a fixed
    // string, so a different Apertium dictionary on the machine does not break the test.
    QProcess apertium;
    apertium.start(QStringLiteral("apertium"), {QStringLiteral("eng-spa")});
    ASSERT_TRUE(apertium.waitForStarted());
    apertium.write(text.toUtf8());
    // Closing the channel gives Apertium its end of input. Without it the process would go on
    // waiting for more text and waitForFinished would time out.
    apertium.closeWriteChannel();
    ASSERT_TRUE(apertium.waitForFinished());
    EXPECT_EQ(model_->translatedText(), QString::fromUtf8(apertium.readAllStandardOutput()).trimmed());
    // Two empty strings would also compare equal above, so this rules out a match made of nothing.
    EXPECT_FALSE(model_->translatedText().isEmpty());
}

// The page's default source is "Auto detect", which sends no source language: the stand-in works it
// out as the service does. The page takes the keyboard as every page does: shown beside the
// sidebar it leaves the keyboard where the shell put it, and Tab from there enters it on its first
// control, never in "Original", where the Tab would be typed into the text.
TEST_F(TranslationPageTest, FromAutoDetectTheRunScriptsStandInTranslatesAndThePageTakesTheKeyboardAsEveryPage) {
    servesLikeTheRunScript_ = true;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* sidebar = new QLineEdit;
    layout->addWidget(sidebar);
    // Adding the page to the layout makes the window its parent, and a parent deletes its
    // children. The guard below is declared after the window and so runs before the window is
    // destroyed, taking the page out again; otherwise the fixture's pointer would delete it a
    // second time.
    layout->addWidget(page_.get());
    // The page is the fixture's, which outlives the window.
    const auto keepPage = qScopeGuard([this] { page_->setParent(nullptr); });
    // Hidden before the window appears, so that the page is later shown on its own while the
    // sidebar already holds the keyboard, as when a user switches pages.
    page_->hide();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    sidebar->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->hasFocus(); }, 5'000));
    page_->show();
    // Lets a focus change queued by showing the page take effect, so that the check below would
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sidebar->hasFocus()) << "the page took the keyboard as it showed";
    TranslationEditor* editor = find<TranslationEditor>("translationSourceEditor");
    QTest::keyClick(sidebar, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page_->isAncestorOf(QApplication::focusWidget()); }, 5'000));
    EXPECT_NE(QApplication::focusWidget(), editor);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    ASSERT_EQ(model_->sourceLanguage(), QStringLiteral("auto"));
    model_->setTargetLanguage(QStringLiteral("es"));
    // The key events go straight to the editor, so the text arrives although the keyboard focus is
    // on another control of the page.
    QTest::keyClicks(editor, QStringLiteral("The weather is good today and we walk in the park."));
    page_->translate();
    waitForTranslation();
    // The streamed message is evaluated when the check fails, that is when an error exists, so the
    // optional is not dereferenced while empty.
    EXPECT_FALSE(model_->error()) << model_->error()->toStdString();
    EXPECT_EQ(model_->translatedText(),
              StandInTranslation::apertium(QStringLiteral("en"), QStringLiteral("es"), model_->sourceText())
                  ->trimmed());
}

// The stand-in as scripts/run starts it: Apertium's pairs, and the list of them. A newcomer's
// first translation works, and a pair the service does not offer is named as such.
TEST(TranslationPageOnTheRunScriptsStandIn, StartsOnAnOfferedPairAndSaysWhenAChosenOneIsNot) {
    QTemporaryDir folder;
    StandInServer server(folder.path());
    StandInTranslation translation(server, &StandInTranslation::apertium, &StandInTranslation::apertiumPairs);
    QNetworkAccessManager manager;
    TranslationModel model(VavarEvuzavuraroDidudi(sessionTowards(server, manager)),
                           &detectTranslationLanguage);
    ASSERT_EQ(model.targetLanguage(), QStringLiteral("zh-Hans")) << "the default a newcomer would meet";
    TranslationWorkspaceView page(&model);
    page.setDisplayLocale(kEnglish);
    page.resize(1000, 640);
    // Connected before the page is shown, so the signal cannot slip by between showing the page
    // and waiting for it.
    QSignalSpy loaded(&model, &TranslationModel::offeredPairsLoaded);
    page.show();
    ASSERT_TRUE(loaded.wait(10'000));
    // Both sides have moved: "auto" to zh-Hans, the starting choice, became English to Spanish
    // once the list arrived.
    EXPECT_EQ(model.sourceLanguage(), QStringLiteral("en"));
    EXPECT_EQ(model.targetLanguage(), QStringLiteral("es"));
    EXPECT_EQ(page.sourceField()->text(), QStringLiteral("English"));
    EXPECT_EQ(page.targetField()->text(), QStringLiteral("Spanish"));
    auto* notice = page.findChild<QLabel*>(QStringLiteral("translationPairNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    const QString text = QStringLiteral("The weather is good today and we walk in the park.");
    page.findChild<TranslationEditor*>(QStringLiteral("translationSourceEditor"))->setPlainText(text);
    page.translate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isTranslating(); }, 20'000));
    EXPECT_FALSE(model.error()) << model.error()->toStdString();
    EXPECT_EQ(model.translatedText(),
              StandInTranslation::apertium(QStringLiteral("en"), QStringLiteral("es"), text)->trimmed());

    // A pair Apertium does not have here.
    model.setTargetLanguage(QStringLiteral("zh-Hans"));
    // Read directly after the setter with no event loop in between, so the notice has to follow
    // the model's change synchronously.
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("The translation service does not offer English to %1.")
                                  .arg(translationLanguageName(QStringLiteral("zh-Hans"), kEnglish)));
    if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
        page.grab().save(QDir(shots).filePath(QStringLiteral("translation-pair-not-offered.png")));
        AppLanguageModel language;
        language.setLanguage(AppLanguage::simplifiedChinese);
        page.setDisplayLocale(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
        QTest::qWait(200);
        page.grab().save(QDir(shots).filePath(QStringLiteral("translation-pair-not-offered-zh-Hans.png")));
        // The notices below are compared in English, so both the app language and the page's own
        // locale are put back; the two are set separately.
        language.setLanguage(AppLanguage::english);
        page.setDisplayLocale(kEnglish);
        QTest::qWait(200);
    }
    // While the source is being recognised, only the target can be said.
    model.setSourceText(QString());
    // With the text emptied there is nothing to detect, so "auto" has no language to name and the
    // sentence mentions the target alone.
    model.setSourceLanguage(QStringLiteral("auto"));
    EXPECT_EQ(notice->text(), QStringLiteral("The translation service does not offer translations into %1.")
                                  .arg(translationLanguageName(QStringLiteral("zh-Hans"), kEnglish)));
    model.setTargetLanguage(QStringLiteral("es"));
    EXPECT_FALSE(notice->isVisible());
}

// A pair the service says it does not offer could only fail: Translate is off, Ctrl+Return does
// nothing and nothing is sent, and the page says why beside the button and under the menus.
TEST(TranslationPageOnTheRunScriptsStandIn, APairTheServiceDoesNotOfferTurnsTranslateOffAndSaysWhy) {
    QTemporaryDir folder;
    StandInServer server(folder.path());
    std::atomic<int> asked = 0;
    StandInTranslation translation(
        server,
        [&asked](const QString& source, const QString& target, const QString& text) {
            ++asked;
            return StandInTranslation::apertium(source, target, text);
        },
        &StandInTranslation::apertiumPairs);
    QNetworkAccessManager manager;
    TranslationModel model(VavarEvuzavuraroDidudi(sessionTowards(server, manager)),
                           &detectTranslationLanguage);
    TranslationWorkspaceView page(&model);
    page.setDisplayLocale(kEnglish);
    // The room the page has in the main window at 880 x 620, beside the sidebar.
    page.resize(650, 620);
    QSignalSpy loaded(&model, &TranslationModel::offeredPairsLoaded);
    page.show();
    ASSERT_TRUE(loaded.wait(10'000));
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto* translate = page.findChild<QAbstractButton*>(QStringLiteral("translationTranslate"));
    auto* hint = page.findChild<QLabel*>(QStringLiteral("translationShortcutHint"));
    auto* notice = page.findChild<QLabel*>(QStringLiteral("translationPairNotice"));
    ASSERT_TRUE(translate != nullptr && hint != nullptr && notice != nullptr);
    TranslationEditor* editor = page.editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("The weather is good today."));
    ASSERT_TRUE(translate->isEnabled());
    EXPECT_EQ(hint->text(), QStringLiteral("Ctrl+Return"));

    // Chosen from the menu as a user chooses it: Chinese (Simplified), which Apertium lacks here.
    QMenu* menu = page.targetField()->buildMenu(&page);
    const auto actions = menu->actions();
    // The entry is found by the language code in its data and not by its label, so the search does
    // not depend on the display language.
    const auto chinese = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
        return action->data().toString() == QStringLiteral("zh-Hans");
    });
    ASSERT_NE(chinese, actions.end());
    (*chinese)->trigger();
    delete menu;
    ASSERT_EQ(model.targetLanguage(), QStringLiteral("zh-Hans"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(translate->isEnabled());
    EXPECT_EQ(hint->text(), QStringLiteral("Choose languages the service offers."));
    EXPECT_EQ(translate->toolTip(), notice->text());
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    // Two ways in are tried: the shortcut in the editor, which does not pass through the button,
    // and a click on the disabled button. Each has to be refused.
    QTest::mouseClick(translate, Qt::LeftButton);
    EXPECT_FALSE(model.isTranslating());
    EXPECT_FALSE(model.error().has_value());
    if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
        AppLanguageModel language;
        // The names carry the width of the whole window, taking 230 for the rest of it: a page of
        // 650 gives 880 and one of 794 gives 1024.
        for (const QSize size : {QSize(650, 620), QSize(794, 700)}) {
            page.resize(size);
            language.setLanguage(AppLanguage::english);
            page.setDisplayLocale(kEnglish);
            QTest::qWait(200);
            page.grab().save(
                QDir(shots).filePath(QStringLiteral("translation-pair-off-%1.png").arg(size.width() + 230)));
            language.setLanguage(AppLanguage::simplifiedChinese);
            page.setDisplayLocale(
                QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
            QTest::qWait(200);
            page.grab().save(QDir(shots).filePath(
                QStringLiteral("translation-pair-off-%1-zh-Hans.png").arg(size.width() + 230)));
        }
        language.setLanguage(AppLanguage::english);
        page.setDisplayLocale(kEnglish);
    }

    // The same language on both sides needs no service: the text is its own translation.
    model.setSourceLanguage(QStringLiteral("zh-Hans"));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(translate->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(model.translatedText(), QStringLiteral("The weather is good today."));

    // An offered pair again: Translate works.
    model.setSourceLanguage(QStringLiteral("en"));
    model.setTargetLanguage(QStringLiteral("es"));
    EXPECT_TRUE(translate->isEnabled());
    EXPECT_EQ(hint->text(), QStringLiteral("Ctrl+Return"));
    EXPECT_TRUE(translate->toolTip().isEmpty());
    // Covers all the attempts so far: the refused shortcut, the refused click and the
    // same-language translation that was answered locally.
    EXPECT_EQ(asked, 0) << "a pair not offered was sent";
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    // Being idle is not enough, since a failed attempt also ends idle. Asking for text as well
    // makes such a failure run into the time limit and show up.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.isTranslating() && !model.translatedText().isEmpty(); }, 20'000));
    EXPECT_FALSE(model.error()) << model.error()->toStdString();
    EXPECT_EQ(asked, 1);
}

// A service that says nothing of its pairs offers them all: the page keeps what it starts on and
// names no pair, and a choice made before the service answered stays.
TEST_F(TranslationPageTest, AServiceThatListsNoPairsChangesNothing) {
    // The signal says that the question about pairs is settled, not that a list came: here it
    // arrives and offeredPairs() is still empty. Waiting for it keeps the checks below from
    // passing merely because no answer has come yet.
    QSignalSpy loaded(model_.get(), &TranslationModel::offeredPairsLoaded);
    page_->show();
    ASSERT_TRUE(loaded.wait(10'000));
    EXPECT_FALSE(model_->offeredPairs().has_value());
    EXPECT_EQ(model_->sourceLanguage(), QStringLiteral("auto"));
    EXPECT_EQ(model_->targetLanguage(), QStringLiteral("zh-Hans"));
    EXPECT_FALSE(model_->unofferedPair().has_value());
    EXPECT_FALSE(find<QLabel>("translationPairNotice")->isVisible());
}

TEST_F(TranslationPageTest, PastingCommitsTheCompositionFirstAndNeedsText) {
    page_->show();
    TranslationEditor* editor = find<TranslationEditor>("translationSourceEditor");
    QTest::keyClicks(editor, QStringLiteral("ab"));
    // The text being composed, "ni", is shown in the editor but is not yet part of its document.
    // Pasting has to commit it first, which gives "ab" + "ni" + "XY"; inserting straight away
    // could lose it or put it in the wrong place.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(editor, &composing);
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    page_->paste();
    EXPECT_EQ(model_->sourceText(), QStringLiteral("abniXY"));
    EXPECT_FALSE(model_->error());

    // The clipboard takes ownership of the data, so it is not deleted here. It offers an image and
    // no text; the pixels are left unset because their values do not matter.
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(image);
    page_->paste();
    EXPECT_EQ(model_->error(), QStringLiteral("The clipboard contains no text."));
    EXPECT_EQ(model_->sourceText(), QStringLiteral("abniXY"));
}

TEST_F(TranslationPageTest, WhiteSpaceCanBeClearedButNotTranslated) {
    page_->show();
    TranslationEditor* editor = find<TranslationEditor>("translationSourceEditor");
    QTest::keyClicks(editor, QStringLiteral("   "));
    // The two buttons follow different rules: Clear needs at least one character of any kind,
    // while Translate needs something other than white space.
    EXPECT_TRUE(find<QAbstractButton>("translationClear")->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>("translationTranslate")->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(model_->isTranslating());
    EXPECT_TRUE(server_->requests().empty());
    find<QAbstractButton>("translationClear")->click();
    EXPECT_TRUE(model_->sourceText().isEmpty());
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_TRUE(find<QLabel>("translationSourcePlaceholder")->isVisible());
}

TEST_F(TranslationPageTest, LeavingThePageCancelsItsTranslation) {
    page_->show();
    HttpResponse slow = HttpResponse::json(200, {{"choices", {{{"message", {{"content", "late"}}}}}}});
    slow.delay = std::chrono::seconds(20);
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), slow);
    model_->setSourceText(QStringLiteral("Hallo Welt"));
    page_->translate();
    // Makes sure that a translation is under way before the page is hidden; otherwise the checks
    // after it would hold without any cancelling.
    ASSERT_TRUE(model_->isTranslating());
    page_->hide();
    EXPECT_FALSE(model_->isTranslating());
    page_->show();
    EXPECT_TRUE(model_->translatedText().isEmpty());
    EXPECT_FALSE(model_->error());
}

TEST_F(TranslationPageTest, MarginsFollowTheWidth) {
    // A hidden widget gets its resize event when it is next shown, so the page must be visible for
    // each resize below to reach it at once.
    page_->show();
    // The margin steps from 24 to 30 at a width of 720, and 719 and 720 pin that edge. Starting
    // from the fixture's 1000, each width lies on the other side of the step from the one before,
    // so a margin that was not updated would be noticed.
    for (const auto& [width, margin] :
         {std::pair{719, 24}, std::pair{720, 30}, std::pair{600, 24}, std::pair{1200, 30}}) {
        page_->resize(width, 600);
        EXPECT_EQ(page_->pageMargin(), margin) << width;
        EXPECT_EQ(page_->layout()->contentsMargins().left(), margin) << width;
    }
}

TEST_F(TranslationPageTest, MenusNameAndSortLanguagesInThePageLanguage) {
    QMenu* menu = page_->sourceField()->buildMenu(page_.get());
    // Auto detect, a separator and 23 languages make 25. The check is fatal because the lines
    // below index into the list.
    ASSERT_GE(menu->actions().size(), 25);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Auto detect"));
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());
    EXPECT_EQ(menu->actions().at(2)->text(), QStringLiteral("Arabic"));
    delete menu;

    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    page_->setDisplayLocale(chinese);
    const auto& entries = page_->targetField()->entries();
    // The target offers the same 23 languages without "Auto detect", which makes sense for a
    // source alone.
    ASSERT_EQ(entries.size(), 23);
    QCollator collator(chinese);
    collator.setNumericMode(true);
    QStringList codes;
    for (int i = 0; i < entries.size(); ++i) {
        codes.append(entries[i].first);
        if (i > 0) {
            // Neighbours are compared with a collator for the page's locale, so the order must
            // suit Chinese names and not their code points. Equal names are accepted.
            EXPECT_LE(collator.compare(entries[i - 1].second, entries[i].second), 0);
        }
    }
    EXPECT_EQ(translationLanguageName(QStringLiteral("de"), chinese), QStringLiteral("德语"));
    QStringList byCode = codes;
    byCode.sort();
    // A list sorted by language code might happen to pass a weaker check, so the displayed order
    // must also differ from the code order.
    EXPECT_NE(codes, byCode);
    EXPECT_EQ(page_->targetField()->text(), translationLanguageName(QStringLiteral("zh-Hans"), chinese));
}

TEST(TranslationLanguageNames, NameCodesOrFallBackToThem) {
    EXPECT_EQ(translationMenuLabel(QStringLiteral("auto"), QStringLiteral("en"), kEnglish),
              QStringLiteral("Auto detect · English"));
    EXPECT_EQ(translationMenuLabel(QStringLiteral("auto"), std::nullopt, kEnglish),
              QStringLiteral("Auto detect"));
    // A detected language is named without its script, "Chinese", while a language named on its
    // own keeps it, as in "Chinese (Traditional)" below.
    EXPECT_EQ(translationMenuLabel(QStringLiteral("auto"), QStringLiteral("zh-Hans"), kEnglish),
              QStringLiteral("Auto detect · Chinese"));
    // "qqx" has no name to show, so the code itself stands in, both after "Auto detect" and alone.
    EXPECT_EQ(translationMenuLabel(QStringLiteral("auto"), QStringLiteral("qqx"), kEnglish),
              QStringLiteral("Auto detect · qqx"));
    EXPECT_EQ(translationLanguageName(QStringLiteral("zh-Hant"), kEnglish),
              QStringLiteral("Chinese (Traditional)"));
    EXPECT_EQ(translationLanguageName(QStringLiteral("fil"), kEnglish), QStringLiteral("Filipino"));
    EXPECT_EQ(translationLanguageName(QStringLiteral("qqx"), kEnglish), QStringLiteral("qqx"));
}

}  // namespace
}  // namespace brimvale
