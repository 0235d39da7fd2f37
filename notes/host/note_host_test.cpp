#include "notes/host/note_host.h"

#include "core/run_sync.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/item_revealer.h"
#include "platform/web/page_text.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QWebEnginePage>

#include "core/user_defaults.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;
using nlohmann::json;

// A note host with its page on screen, a folder for notes and a picture to attach.
class NoteHostPage {
public:
    NoteHostPage() : drafts(home.path() + QStringLiteral("/drafts")) {
        picker = std::make_shared<FixedNoteFolderPicker>();
        picker->folder = folder.root();
        picker->file = pictureFolder.path() + QStringLiteral("/chart.png");
        QImage picture(40, 24, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        picture.save(*picker->file);
        revealer = std::make_shared<FakeItemRevealer>();
        NoteHost::Dependencies dependencies;
        dependencies.picker = picker;
        dependencies.revealer = revealer;
        dependencies.drafts = &drafts;
        dependencies.defaults = &defaults;
        dependencies.pageFolder = QStringLiteral(":/note-web");
        host = std::make_unique<NoteHost>(QStringLiteral("alice@example.com"), std::move(dependencies));
        host->view()->resize(1180, 720);
        host->view()->show();
        EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return host->isReady(); }, std::chrono::seconds(90)));
    }

    // Requests of the page still being answered would resume after the test.
    ~NoteHostPage() {
        EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return host->commandsInFlight() == 0; }, std::chrono::seconds(60)));
    }

    json evaluate(const QString& expression) {
        return json::parse(runSync(host->bridge().evaluate(expression)).toStdString());
    }
    json state() { return evaluate(QStringLiteral("window.Note.state()")); }
    void click(const char* id) { evaluate(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id))); }
    void type(const char* id, const QString& value) {
        evaluate(QStringLiteral("(() => { const field = document.getElementById('%1'); field.value = %2; "
                                "field.dispatchEvent(new Event('input')); })()")
                     .arg(QLatin1String(id), jsonStringLiteral(value)));
    }
    // Waits for a condition of the page; when it never holds, says what the page showed.
    bool waitFor(const QString& condition) {
        if (::brimvale::testing::waitUntil([&] { return evaluate(condition) == json(true); },
                                           std::chrono::seconds(60))) {
            return true;
        }
        ADD_FAILURE() << "the page's status: "
                      << evaluate(QStringLiteral("document.getElementById('status').textContent")).dump()
                      << ", its state: " << state().dump();
        return false;
    }

    ::brimvale::testing::TemporaryHome home;
    UserDefaults defaults{home.path() + QStringLiteral("/notes-defaults.conf")};
    NoteVaultFolder folder;
    QTemporaryDir pictureFolder;
    NoteDraftRecovery drafts;
    std::shared_ptr<FixedNoteFolderPicker> picker;
    std::shared_ptr<FakeItemRevealer> revealer;
    std::unique_ptr<NoteHost> host;
};

QString versionOfFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toBase64());
}

TEST(NoteHostPage, WritesATableAndTasksSeesThePreviewAttachesSearchesRenamesAndTrashes) {
    NoteHostPage page;
    page.click("choose");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));

    page.type("name", QStringLiteral("Plan"));
    page.click("newNote");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Plan.md'")));

    const QString text = QStringLiteral("# Plan\n\n| Step | Owner |\n|---|---|\n| Draft | Ann |\n| Review | Bo |\n\n"
                                        "- [x] outline\n- [ ] write the tasks\n\n~~old idea~~\n");
    page.type("editor", text);
    page.click("save");
    ASSERT_TRUE(page.waitFor(QStringLiteral("!window.Note.state().dirty && document.getElementById('status').textContent === 'Saved'")));
    EXPECT_EQ(page.folder.read(QStringLiteral("Plan.md")), text.toUtf8());
    const json saved = page.state()["current"];
    EXPECT_EQ(QString::fromStdString(saved["version"].get<std::string>()), versionOfFile(page.folder.path(QStringLiteral("Plan.md"))));
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.querySelectorAll('#preview table td').length === 4 && "
                                            "document.querySelectorAll('#preview input[type=checkbox]').length === 2")));

    page.evaluate(QStringLiteral("(() => { const e = document.getElementById('editor'); e.selectionStart = e.selectionEnd = e.value.length; })()"));
    page.click("attach");
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('editor').value.includes('![chart.png](chart.png)')")));
    page.click("save");
    ASSERT_TRUE(page.waitFor(QStringLiteral("!window.Note.state().dirty && !!document.querySelector('#preview img[src^=\"data:image/png;base64,\"]')")));
    EXPECT_TRUE(QFileInfo::exists(page.folder.path(QStringLiteral("chart.png"))));

    page.type("search", QStringLiteral("WRITE THE"));
    page.evaluate(QStringLiteral("document.getElementById('search').dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'}))"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('results').textContent.includes('Plan.md:9')")));

    // What the X server shows: the page with a preview that is not blank.
    // What the X server shows: the page with a preview that is not blank, once the compositor
    // has put the latest frame on the window.
    const auto previewColours = [&](const QImage& shot) {
        QSet<QRgb> colours;
        for (int y = shot.height() / 5; y < shot.height() * 4 / 5; y += 3) {
            for (int x = shot.width() * 2 / 3; x < shot.width() - 10; x += 3) {
                colours.insert(shot.pixel(x, y));
            }
        }
        return colours.size();
    };
    QImage shot;
    EXPECT_TRUE(::brimvale::testing::waitUntil([&] {
        shot = page.host->view()->screen()->grabWindow(page.host->view()->winId()).toImage();
        return !shot.isNull() && previewColours(shot) > 8;
    }, std::chrono::seconds(30))) << "the preview looks blank";
    // Kept for a person to look at when asked for (BRIMVALE_SCREENSHOTS names a folder).
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        shot.save(folder + QStringLiteral("/notes-page.png"));
    }

    page.type("name", QStringLiteral("plan.md"));
    page.click("rename");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'plan.md'")));
    EXPECT_EQ(page.folder.names(), (QStringList{QStringLiteral("chart.png"), QStringLiteral("plan.md")}));

    page.click("reveal");
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return !page.revealer->requests.empty(); }));
    EXPECT_EQ(page.revealer->requests.front(), page.folder.path(QStringLiteral("plan.md")));

    page.click("trash");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current === null")));
    EXPECT_EQ(page.folder.names(), QStringList{QStringLiteral("chart.png")});
    const auto listed = testing::runTool(QStringLiteral("trash-list"), {});
    EXPECT_TRUE(listed.output.contains(page.folder.path(QStringLiteral("plan.md")).toUtf8()));
}

TEST(NoteHostPage, MessagesThatAreNotCommandsAreRefused) {
    NoteHostPage page;
    const QString post = QStringLiteral("window.brimvale.messageHandlers.note.postMessage(%1).then((v) => 'ok:' + JSON.stringify(v), (e) => e.message)");
    struct Case {
        const char* body;
        const char* reply;
    };
    const Case cases[] = {
        {"5", "signin"},
        {"'list'", "signin"},
        {"[]", "signin"},
        {"{}", "signin"},
        {"{op: 7}", "signin"},
        {"{op: 'nonsense'}", "unavailable"},
        {"{op: 'read', path: 'a.md'}", "unavailable"},
        {"{op: 'clearDraft', draftId: 'x'}", "invalid"},
        {"{op: 'clearDraft'}", "invalid"},
        {"{op: 'list', expectedRoot: '/elsewhere'}", "changedRoot"},
        {"{op: 'consumeExternal'}", "ok:null"},
        {"{op: 'restoreDraft'}", "ok:null"},
        {"{op: 'list'}", "ok:{\"entries\":[],\"root\":\"\",\"rootIdentity\":\"\",\"temporaryRoot\":false}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page.evaluate(post.arg(QLatin1String(c.body))), json(c.reply)) << c.body;
    }
    page.host->activateRoot(page.folder.root(), false);
    const Case rooted[] = {
        {"{op: 'save', path: 'a.md', text: 'x'}", "invalid"},
        {"{op: 'save', path: 'a.md', text: 5, version: 'v'}", "invalid"},
        {"{op: 'read', path: '../a.md'}", "invalid"},
        {"{op: 'read', path: '/etc/passwd.md'}", "invalid"},
        {"{op: 'create', path: 'a\\u0000.md', kind: 'page'}", "invalid"},
        {"{op: 'create', path: 'CON.md', kind: 'page'}", "invalid"},
        {"{op: 'read', path: '.hidden.md'}", "invalid"},
        {"{op: 'create', path: 'x'.repeat(300) + '.md', kind: 'page'}", "File name too long"},
        {"{op: 'migrate'}", "emptyTarget"},
        {"{op: 'nonsense', path: 'a.md'}", "invalid"},
    };
    for (const Case& c : rooted) {
        EXPECT_EQ(page.evaluate(post.arg(QLatin1String(c.body))), json(c.reply)) << c.body;
    }
    EXPECT_TRUE(page.folder.names().isEmpty());
}

TEST(NoteHostPage, MovingTheNotesFolderSwitchesToTheCopyAndRemembersIt) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("Work/plan.md"), "# plan\n");
    page.host->activateRoot(page.folder.root(), false);
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).canonicalPath();
    page.picker->folder = target;
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li:last-child').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Work/plan.md'")));
    page.type("editor", QStringLiteral("# plan, edited before the move\n"));
    page.click("move");
    // The note shows again in the new folder before the page reports the move: wait for the report.
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('status').textContent === %1")
                                 .arg(jsonStringLiteral(QStringLiteral("The notes were moved to the new folder.")))));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.state().root")), json(target.toStdString()));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.state().current?.path")), json("Work/plan.md"));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        page.host->view()->screen()->grabWindow(page.host->view()->winId()).toImage().save(folder + QStringLiteral("/notes-moved.png"));
    }
    EXPECT_EQ(page.host->root(), std::optional<QString>(target));
    EXPECT_FALSE(page.host->migration());
    EXPECT_EQ(page.defaults.stringValue(QString::fromLatin1(NoteHost::kPathKey)), target);
    QFile moved(target + QStringLiteral("/Work/plan.md"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("# plan, edited before the move\n"));
    EXPECT_EQ(page.folder.read(QStringLiteral("Work/plan.md")), QByteArray("# plan, edited before the move\n"));
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Work")});

    // A second move into a folder that is not empty is refused, says why, and changes nothing.
    page.picker->folder = page.pictureFolder.path();
    page.click("move");
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('status').classList.contains('error')")));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('status').textContent")),
              json("Choose an empty folder that is not inside the notes folder."));
    EXPECT_EQ(page.host->root(), std::optional<QString>(target));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        page.host->view()->screen()->grabWindow(page.host->view()->winId()).toImage().save(folder + QStringLiteral("/notes-move-refused.png"));
    }
}

TEST(NoteHostPage, AnEditLeftUnsavedIsCapturedAndOfferedBackToTheSameLogin) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("a.md"), "saved");
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));
    page.type("editor", QStringLiteral("unsaved edit"));
    std::optional<bool> captured;
    page.drafts.startCapture(
        [&]() -> QCoro::Task<json> {
            const QString value = co_await page.host->bridge().evaluate(QStringLiteral("window.Note?.captureDraft()"));
            co_return json::parse(value.toStdString());
        },
        QStringLiteral("alice@example.com"), std::nullopt, true, {}, [&](bool ok) { captured = ok; });
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return captured.has_value(); }));
    EXPECT_TRUE(*captured);
    EXPECT_EQ(page.folder.read(QStringLiteral("a.md")), QByteArray("saved"));

    NoteDraftRecovery afterRestart(page.drafts.directory());
    const auto draft = afterRestart.latestDraftNow(QStringLiteral("alice@example.com"));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->at(QStringLiteral("text")), QStringLiteral("unsaved edit"));
    EXPECT_EQ(draft->at(QStringLiteral("path")), QStringLiteral("a.md"));
    EXPECT_FALSE(afterRestart.latestDraftNow(QStringLiteral("bob@example.com")));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(NoteHostPage, AnOutsideAppendReachesTheOpenNote) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("a.md"), "first\n");
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo second >> \"$0\""),
                                                       page.folder.path(QStringLiteral("a.md"))}),
              0);
    EXPECT_TRUE(page.waitFor(QStringLiteral("document.getElementById('editor').value === 'first\\nsecond\\n'")));
}

}  // namespace
}  // namespace brimvale
