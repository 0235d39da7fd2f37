/*
 * Tests the page builder by its returned HTML and the widget with a live web engine. The widget
 * tests share a fixture whose `setNote` installs callbacks that count renders and collect
 * failures; a test waits on those, then reads the page's state through scripts. Callbacks exist
 * only from the first `setNote` on, so each widget test calls it right after building the fixture,
 * even to repeat the same text.
 */
#include "sharing/note/views/shared_note_preview.h"
#include "sharing/note/views/shared_note_preview_page.h"

#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using namespace std::chrono_literals;

// Runs a script in the page's main world and waits for its result.
QVariant evaluate(QWebEnginePage* page, const QString& script) {
    // Shared with the callback, which may still arrive after the wait has timed out and this
    // function has returned. The inner optional tells "no answer yet" from an answer that is
    // itself null.
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    EXPECT_TRUE(waitUntil([&] { return result->has_value(); }, 60s)) << script.toStdString();
    // A timeout is recorded as a failure above, and the test goes on with an invalid value.
    return result->value_or(QVariant());
}

// A preview on screen with its outcomes recorded and the links it would open.
struct PreviewFixture {
    // The link callback names `opened`, a member built after `preview`; it runs only on a click,
    // when the whole fixture exists.
    explicit PreviewFixture(QString text, std::optional<QString> page = sharedNotePreviewHtml())
        : preview(std::move(text), QStringLiteral("Nothing here."), std::move(page),
                  [this](const QUrl& url) { opened.push_back(url); }) {
        preview.resize(520, 360);
        preview.show();
    }
    void setNote(const QString& text, const QString& emptyText = QStringLiteral("Nothing here.")) {
        preview.setNote(text, emptyText, [this] { ++loaded; }, [this](const QString& sentence) { failures << sentence; });
    }
    // `count` is a total over the fixture's life, not the number of new renders. A failure ends
    // the wait at once and gives false, so a broken render does not use up the full minute.
    bool waitForLoads(int count) {
        return waitUntil([&] { return loaded >= count || !failures.isEmpty(); }, 60s) && failures.isEmpty();
    }
    QVariant evaluate(const QString& script) { return brimvale::evaluate(preview.page(), script); }

    SharedNotePreview preview;
    int loaded = 0;
    QStringList failures;
    std::vector<QUrl> opened;
};

TEST(SharedNotePreviewPage, InlinesEachScriptAndAllowsItByItsHashAlone) {
    const std::optional<QString> html = sharedNotePreviewHtml();
    ASSERT_TRUE(html);
    // The common start of both marks, so one check shows that both were replaced.
    EXPECT_FALSE(html->contains(QStringLiteral("@SCRIPT")));
    // The builder refuses scripts that contain an opening tag, so the inlined code itself cannot
    // add to this count.
    EXPECT_EQ(html->count(QStringLiteral("<script>")), 3);
    EXPECT_EQ(html->count(QStringLiteral("'sha256-")), 3);
    // Ends inside the first hash, which shows that no other source stands before it in
    // `script-src`.
    EXPECT_TRUE(html->contains(QStringLiteral("default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src 'sha256-")));
    EXPECT_FALSE(html->contains(QStringLiteral("unsafe-eval")));
}

TEST(SharedNotePreviewPage, AMissingPartOrALibraryThatWouldEndItsScriptLeavesNoPage) {
    struct Case {
        const char* name;
        const char* file;
        std::optional<QByteArray> content;  // none: the file is missing
    };
    // The upper-case closing tag passes only if the search ignores case. The last two cases
    // replace a file's content, the first three just remove it.
    const Case cases[] = {
        {"no template", "SharedNotePreview.html", std::nullopt},
        {"no Markdown library", "marked.umd.min.js", std::nullopt},
        {"no sanitizer", "purify.min.js", std::nullopt},
        {"a closing tag in a library", "marked.umd.min.js", QByteArray("var a = '</SCRIPT>';")},
        {"an opening tag in a library", "purify.min.js", QByteArray("var a = '<script>';")},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        for (const char* name : {"SharedNotePreview.html", "marked.umd.min.js", "purify.min.js", "shared_note_preview.js"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/shared-note-preview/") + QLatin1String(name),
                                    folder.filePath(QLatin1String(name))));
            // Files copied out of Qt resources are read-only, and the steps below remove or
            // rewrite one of them.
            QFile::setPermissions(folder.filePath(QLatin1String(name)), QFile::ReadOwner | QFile::WriteOwner);
        }
        // Proves the untouched copy works, so the refusal below can come only from this case's one
        // change.
        EXPECT_TRUE(sharedNotePreviewHtml(folder.path())) << "before: " << c.name;
        QFile::remove(folder.filePath(QLatin1String(c.file)));
        if (c.content) {
            QFile file(folder.filePath(QLatin1String(c.file)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.content);
        }
        EXPECT_FALSE(sharedNotePreviewHtml(folder.path())) << c.name;
    }
}

TEST(SharedNotePreview, RendersMarkdownOnceLoadedWithTheLatestTextOnly) {
    PreviewFixture fixture(QStringLiteral("# First"));
    fixture.setNote(QStringLiteral("# Second"));
    // The load's outcome arrives through the event loop, which has not run yet, so the second text
    // replaces the first without either being rendered.
    EXPECT_EQ(fixture.preview.renderCount(), 0) << "nothing is evaluated before the page is loaded";
    ASSERT_TRUE(fixture.waitForLoads(1)) << fixture.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fixture.preview.renderCount(), 1);
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.querySelector('h1').textContent")).toString(),
              QStringLiteral("Second"));
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.documentElement.classList.contains('mac-appearance')")),
              QVariant(true));

    struct Step {
        const char* what;
        QString text;
        QString emptyText;
        int renders;  // after the step
    };
    // The counts are totals that start from the one render above. A changed sentence leaves the
    // count at 1 while there is text; the empty text raises it to 2, and a new sentence for that
    // empty text to 3.
    const Step steps[] = {
        {"the same text again", QStringLiteral("# Second"), QStringLiteral("Nothing here."), 1},
        {"only the sentence, with text", QStringLiteral("# Second"), QStringLiteral("Other."), 1},
        {"an empty text", QString(), QStringLiteral("Other."), 2},
        {"the same empty text", QString(), QStringLiteral("Other."), 2},
        {"an empty text with a new sentence", QString(), QStringLiteral("Still nothing."), 3},
    };
    for (const Step& step : steps) {
        fixture.setNote(step.text, step.emptyText);
        // `setNote` raises the count before the page answers, so no wait is needed between steps.
        EXPECT_EQ(fixture.preview.renderCount(), step.renders) << step.what;
    }
    // One load for the first text and one for each of the two steps that rendered; skipped steps
    // call nothing back.
    ASSERT_TRUE(fixture.waitForLoads(3));
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.getElementById('note').textContent")).toString(),
              QStringLiteral("Still nothing."));
}

TEST(SharedNotePreview, HandsThePageTheTextUnchanged) {
    PreviewFixture fixture(QStringLiteral("start"));
    fixture.setNote(QStringLiteral("start"));
    ASSERT_TRUE(fixture.waitForLoads(1));
    // Replaces the page's own function with a recorder, so the arguments can be compared without
    // Markdown in between. This must follow the first load, and the next text must differ from
    // "start" or it would not be sent.
    fixture.evaluate(QStringLiteral("window.updateNote = function (text, empty) { window.got = [text, empty]; }"));
    // Each piece could break a careless literal: quotes and backslashes end or escape it, a raw
    // newline is not allowed in it, U+2028 counted as a line break in older JavaScript, and "%1
    // %2" would be filled in by chained `arg` calls. The last character takes two UTF-16 units.
    const QString text = QStringLiteral("quote \" apostrophe ' backslash \\ line\nbreak </script> tab\t") +
                         QChar(0x2028) + QStringLiteral(" %1 %2 ") + QString::fromUtf8("\xF0\x9F\x98\x80");
    fixture.setNote(text, QStringLiteral("empty \" </script>"));
    ASSERT_TRUE(fixture.waitForLoads(2));
    const QVariantList got = fixture.evaluate(QStringLiteral("window.got")).toList();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].toString(), text);
    EXPECT_EQ(got[1].toString(), QStringLiteral("empty \" </script>"));
}

TEST(SharedNotePreview, RunsNoScriptOfTheTextAndFetchesNothing) {
    QTcpServer server;
    // Port 0 lets the system pick a free one. The server only has to notice a connection; it never
    // answers.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // Braces, because with parentheses this line would declare a function.
    PreviewFixture fixture{QString()};
    // Three ways to run code each write their own number to `window.ran`, so a failing run can
    // show which one got through. The image and frame addresses all point at the local server.
    fixture.setNote(QStringLiteral("# Title\n\n![remote](%1/a.png)\n\n<img src=\"%1/b.png\" onerror=\"window.ran = 1\">\n\n"
                                   "<script>window.ran = 2</script>\n\n<iframe src=\"%1/frame\"></iframe>\n\n"
                                   "<a href=\"javascript:window.ran=3\">js</a>")
                        .arg(address));
    ASSERT_TRUE(fixture.waitForLoads(1));
    // Every image has settled (refused), so any request would have been made by now.
    ASSERT_TRUE(waitUntil([&] {
        return fixture.evaluate(QStringLiteral("Array.from(document.images).every(i => i.complete)")) == QVariant(true);
    }, 60s));
    // Both image elements stay in the page; only their loading is refused.
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.images.length")).toInt(), 2);
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.querySelectorAll('script, iframe').length")).toInt(), 3)
        << "only the page's own three scripts";
    fixture.evaluate(QStringLiteral("document.querySelector('#note a').click()"));
    // Read after the click, so it covers the javascript: link as well as the handler and the
    // script element.
    EXPECT_EQ(fixture.evaluate(QStringLiteral("typeof window.ran")).toString(), QStringLiteral("undefined"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.hasPendingConnections());
    // A zero timeout looks for a waiting connection without blocking.
    EXPECT_FALSE(server.waitForNewConnection(0));
}

TEST(SharedNotePreview, WebLinksGoToTheBrowserAndThePageStays) {
    PreviewFixture fixture{QString()};
    // Links 0 and 3 are web links and must be opened; 1 and 2 must be dropped.
    fixture.setNote(QStringLiteral("[web](https://example.com/page) [mail](mailto:someone@example.com) "
                                   "[file](file:///etc/passwd) [plain](http://example.org/)"));
    ASSERT_TRUE(fixture.waitForLoads(1));
    const QUrl before = fixture.preview.page()->url();
    for (int index = 0; index < 4; ++index) {
        fixture.evaluate(QStringLiteral("document.querySelectorAll('#note a')[%1].click()").arg(index));
    }
    // A click returns to the script before the navigation is decided in this process, so the
    // opened links have to be waited for.
    ASSERT_TRUE(waitUntil([&] { return fixture.opened.size() >= 2; }, 30s));
    // The last click's navigation has been decided once the page answers after it.
    fixture.evaluate(QStringLiteral("1"));
    QCoreApplication::processEvents();
    // The exact list also shows that the links arrive in click order and that the mail and file
    // links added nothing.
    EXPECT_EQ(fixture.opened, (std::vector<QUrl>{QUrl(QStringLiteral("https://example.com/page")),
                                                  QUrl(QStringLiteral("http://example.org/"))}));
    EXPECT_EQ(fixture.preview.page()->url(), before);
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.querySelectorAll('#note a').length")).toInt(), 4);
}

TEST(SharedNotePreview, AnEndedWebProcessIsReportedAndLaterTextsAreNotEvaluated) {
    PreviewFixture fixture(QStringLiteral("text"));
    fixture.setNote(QStringLiteral("text"));
    ASSERT_TRUE(fixture.waitForLoads(1));
    const qint64 pid = fixture.preview.page()->renderProcessPid();
    // `kill` with 0 would signal the test's own process group, so a missing process must stop the
    // test here.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return !fixture.failures.isEmpty(); }, 60s));
    EXPECT_EQ(fixture.failures, QStringList{QStringLiteral("Markdown preview stopped. Switch to Edit and reopen Preview.")});
    EXPECT_FALSE(fixture.preview.isReady());
    const int renders = fixture.preview.renderCount();
    fixture.setNote(QStringLiteral("after the end"));
    // The text is new, so only the lowered `ready_` can have kept it from being evaluated.
    EXPECT_EQ(fixture.preview.renderCount(), renders);
}

TEST(SharedNotePreview, WithoutItsPageItSaysSoAndTheFirstRenderFails) {
    PreviewFixture fixture(QStringLiteral("text"), std::nullopt);
    fixture.setNote(QStringLiteral("text"));
    // `waitForLoads` would give false here, since a failure is the expected outcome.
    ASSERT_TRUE(waitUntil([&] { return !fixture.failures.isEmpty(); }, 60s));
    ASSERT_EQ(fixture.failures.size(), 1);
    // The prefix shows that the failure came from the render script and not from the load, which
    // succeeded with the notice. What follows it is the engine's own wording, so only its presence
    // is checked.
    EXPECT_TRUE(fixture.failures[0].startsWith(QStringLiteral("Could not render Markdown: ")));
    EXPECT_GT(fixture.failures[0].size(), QStringLiteral("Could not render Markdown: ").size());
    EXPECT_EQ(fixture.evaluate(QStringLiteral("document.body.textContent")).toString(),
              QStringLiteral("Markdown preview is unavailable."));
}

}  // namespace
}  // namespace brimvale
