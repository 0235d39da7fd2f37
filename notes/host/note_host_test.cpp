/*
 * Drives a real NoteHost and its web page through the notes workflows and checks the outcome in
 * three places: the page's own script state, the note files on disk and what other programs
 * report. NoteHostPage builds the host with a fixed picker or with real file dialogs, shows its
 * view and waits until the page is ready; tests then act by evaluating script, by sending input to
 * the window or by calling the host. The page answers requests asynchronously, so an action is
 * followed by a wait for the state it leads to before files are read. MockFileManager stands in
 * for the desktop's file manager on a private bus and records what it was asked to show.
 * Screenshots are saved when an environment variable names a folder.
 */
#include "notes/host/note_host.h"

#include "notes/host/dialog_note_folder_picker.h"

#include "core/data_folder.h"
#include "core/run_sync.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/file_manager_revealer.h"
#include "platform/files/item_revealer.h"
#include "platform/web/page_text.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/outside_driver.h"
#include "testing/support/private_bus.h"
#include "testing/support/test_files.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

#include "core/user_defaults.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using nlohmann::json;
using testing::NoteVaultFolder;

// A note host with its page on screen, a folder for notes and a picture to attach.
class NoteHostPage {
public:
    // The panels a test answers directly, or the real file dialogs a test answers as a person does.
    enum class Panels { fixed, fileDialogs };

    // The drafts folder is derived from the home's path in the initializer list, which works
    // because `home` is declared, and so constructed, before `drafts`. The rest is set up in the
    // body, since the host needs a view before the dialogs can be given their window.
    explicit NoteHostPage(std::shared_ptr<ItemRevealer> itemRevealer = std::make_shared<FakeItemRevealer>(),
                          Panels panels = Panels::fixed)
        : drafts(home.path() + QStringLiteral("/drafts")), revealer(std::move(itemRevealer)) {
        // The fixed picker is filled in for both kinds of panels. With real dialogs the host does
        // not use it, but tests still read the picture's path from `picker->file`.
        picker = std::make_shared<FixedNoteFolderPicker>();
        picker->folder = folder.root();
        picker->file = pictureFolder.path() + QStringLiteral("/chart.png");
        // A real PNG is written because the preview has to render the attached picture from its
        // bytes; the folder that holds it also serves later as a move target that is not empty.
        QImage picture(40, 24, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        picture.save(*picker->file);
        NoteHost::Dependencies dependencies;
        const auto dialogs = std::make_shared<DialogNoteFolderPicker>();
        // One of the two pickers goes to the host. The dialog picker is created either way, so the
        // window can be set on it below without asking which one is in use.
        dependencies.picker = panels == Panels::fixed ? std::shared_ptr<NoteFolderPicker>(picker) : dialogs;
        dependencies.revealer = revealer;
        // The host receives plain pointers to the drafts and the defaults. Both are members
        // declared before `host`, so they are destroyed after it and the pointers stay valid for
        // the host's whole life.
        dependencies.drafts = &drafts;
        dependencies.defaults = &defaults;
        dependencies.pageFolder = QStringLiteral(":/note-web");
        host = std::make_unique<NoteHost>(QStringLiteral("alice@example.com"), std::move(dependencies));
        // The panels need a window to belong to, and the view exists once the host is built, so
        // this cannot move up beside the other dependencies.
        dialogs->setWindow(host->view());
        host->view()->resize(1180, 720);
        host->view()->show();
        // A constructor cannot use the ASSERT macros, which return from the function, so a page
        // that is not ready in 90 seconds is recorded as a failure and the test carries on to its
        // first check.
        EXPECT_TRUE(
            ::brimvale::testing::waitUntil([&] { return host->isReady(); }, std::chrono::seconds(90)));
    }

    // Requests of the page still being answered would resume after the test.
    ~NoteHostPage() {
        // This wait runs in the destructor's body, before the members go, so the host, drafts and
        // folders are still there for requests that finish meanwhile.
        EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return host->commandsInFlight() == 0; },
                                                   std::chrono::seconds(60)));
    }

    // Blocks until the page has answered, then parses the answer as JSON. Tests therefore compare
    // JSON values, so a script string is compared with json("text") and a script null with
    // is_null().
    json evaluate(const QString& expression) {
        return json::parse(runSync(host->bridge().evaluate(expression)).toStdString());
    }
    json state() { return evaluate(QStringLiteral("window.Note.state()")); }
    // Fires the element's click from script, without a pointer and without moving the keyboard
    // focus. A disabled button ignores it. The call returns before the work the click started is
    // done, so callers wait for the result.
    void click(const char* id) {
        evaluate(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    }
    // Assigning a field's value from script fires no event, so the input event is sent by hand;
    // without it the page would not learn of the text. The value goes in as a quoted literal,
    // which keeps quotes and line breaks in it from ending the script.
    void type(const char* id, const QString& value) {
        evaluate(QStringLiteral("(() => { const field = document.getElementById('%1'); field.value = %2; "
                                "field.dispatchEvent(new Event('input')); })()")
                     .arg(QLatin1String(id), jsonStringLiteral(value)));
    }
    // Waits for a condition of the page; when it never holds, says what the page showed.
    bool waitFor(const QString& condition) {
        // The condition must come out as exactly true. A script value that is merely truthy, such
        // as an element or a non-empty string, does not count, which is why some conditions turn
        // an element into a boolean with two exclamation marks.
        if (::brimvale::testing::waitUntil([&] { return evaluate(condition) == json(true); },
                                           std::chrono::seconds(60))) {
            return true;
        }
        // The failure is recorded here with the page's status and state, while false is returned
        // so that an ASSERT_TRUE around the call can also end the test.
        ADD_FAILURE() << "the page's status: "
                      << evaluate(QStringLiteral("document.getElementById('status').textContent")).dump()
                      << ", its state: " << state().dump();
        return false;
    }

    ::brimvale::testing::TemporaryHome home;
    // The order of these members matters: the defaults file and the drafts folder lie under
    // `home`, and `host`, declared last, is destroyed first, while what it points to still exists.
    UserDefaults defaults{home.path() + QStringLiteral("/notes-defaults.conf")};
    NoteVaultFolder folder;
    QTemporaryDir pictureFolder;
    NoteDraftRecovery drafts;
    std::shared_ptr<FixedNoteFolderPicker> picker;
    std::shared_ptr<ItemRevealer> revealer;
    std::unique_ptr<NoteHost> host;
};

// A note's version as coreutils computes it: the Base64 text of `sha256sum`'s digest.
QString versionOfFile(const QString& path) {
    // The tool prints 64 hexadecimal digits, then the file's name, so the first 64 characters are
    // the digest. They decode to 32 bytes, which give 44 characters of Base64. Computing it with a
    // separate program keeps the expected value independent of the host's own hashing.
    const QByteArray hex = testing::runTool(QStringLiteral("sha256sum"), {path}).output.left(64);
    return QString::fromLatin1(QByteArray::fromHex(hex).toBase64());
}

// python-dbusmock's org.freedesktop.FileManager1 on a bus of the test's own, and the items its
// ShowItems was asked to show.
class MockFileManager {
public:
    // Starts the mock, waits until it owns the service name, then teaches it ShowItems. The method
    // can be added once the service answers, so this order has to be kept.
    MockFileManager() {
        const QString service = QStringLiteral("org.freedesktop.FileManager1");
        auto environment = QProcessEnvironment::systemEnvironment();
        // The child finds its bus through this variable, so it must be set before the start.
        // Without it the mock would join the session bus of the machine running the tests.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        mock_.setProcessEnvironment(environment);
        mock_.setStandardOutputFile(QProcess::nullDevice());
        // Standard output is dropped, but the mock's error output goes to the test's own, so a
        // missing module or a Python error is visible in the log.
        mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-dbusmock is installed.
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"), service,
                     kPath, service});
        EXPECT_TRUE(mock_.waitForStarted());
        // A started process has not yet claimed its name on the bus. Asking the bus itself avoids
        // calling a service that is not there yet.
        EXPECT_TRUE(::brimvale::testing::waitUntil(
            [&] { return control_.interface()->isServiceRegistered(service).value(); },
            std::chrono::seconds(60)))
            << "no FileManager1 mock (package python3-dbusmock)";
        // "ass" is the D-Bus signature for an array of strings followed by one string: the
        // addresses of the items and a startup id, as the FileManager1 interface defines
        // ShowItems.
        call(QStringLiteral("AddMethod"),
             {service, QStringLiteral("ShowItems"), QStringLiteral("ass"), QString(), QString()});
    }
    // The process is asked to end and given up to 10 seconds. The bus is still running at this
    // point, because members are destroyed after this body.
    ~MockFileManager() {
        mock_.terminate();
        mock_.waitForFinished(10000);
    }
    MockFileManager(const MockFileManager&) = delete;
    MockFileManager& operator=(const MockFileManager&) = delete;

    // The addresses of every item ShowItems was given so far.
    QStringList shown() {
        // The mock keeps a log of the calls made to it. The whole log is fetched on each use, so
        // the result grows with further reveals and is not emptied by reading.
        const QDBusMessage reply = call(QStringLiteral("GetCalls"), {});
        QStringList items;
        if (reply.arguments().isEmpty()) {
            return items;
        }
        // The reply is an array of structures, each holding a time, a method name and a list of
        // arguments, which Qt leaves undecoded. It has to be read in exactly that order, with each
        // structure opened and closed around its three fields.
        const auto calls = reply.arguments().first().value<QDBusArgument>();
        calls.beginArray();
        while (!calls.atEnd()) {
            quint64 time = 0;
            QString method;
            QVariantList arguments;
            calls.beginStructure();
            calls >> time >> method >> arguments;
            calls.endStructure();
            // Calls to other methods are skipped. The first argument is the array of addresses,
            // still in its D-Bus form inside the variant, hence the cast to a string list.
            if (method == QLatin1String("ShowItems") && !arguments.isEmpty()) {
                items += qdbus_cast<QStringList>(arguments.first());
            }
        }
        calls.endArray();
        return items;
    }

    ::brimvale::testing::PrivateBus bus;

private:
    // Sends one call to the mock's control interface and waits for the reply. An error is recorded
    // with its text and the message is still returned, so shown() has to cope with a reply without
    // arguments.
    QDBusMessage call(const QString& method, const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), kPath,
                                                      QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        const QDBusMessage reply = control_.call(message);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }

    const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
    // The control connection is made from `bus` and therefore has to be declared after it. It is
    // separate from the connection a test gives its revealer.
    QDBusConnection control_ = bus.connect(QStringLiteral("file-manager-mock-control"));
    QProcess mock_;
};

// One note is taken through its whole life, and each step builds on the one before: the picture is
// attached to the saved table, the search relies on the line numbers of that text, and the reveal
// and the trash act on the renamed file.
TEST(NoteHostPage, WritesATableAndTasksSeesThePreviewAttachesSearchesRenamesAndTrashes) {
    MockFileManager fileManager;
    // The revealer talks over a connection to the mock's private bus, so Reveal reaches the mock
    // and opens no window on the desktop.
    NoteHostPage page(
        std::make_shared<FileManagerRevealer>(fileManager.bus.connect(QStringLiteral("notes-reveal"))));
    // Before there is a folder only choosing one can do anything (New Note says so).
    const QString onlyChoose = QStringLiteral(
        "['move', 'newFolder', 'rename', 'trash', 'attach', 'reveal', 'save'].map((id) => "
        "document.getElementById(id).disabled).join() + ' ' + document.getElementById('choose').disabled");
    // Seven ids are mapped, giving seven times "true"; the "false" after the space is Choose
    // Folder, the button that has to stay usable.
    ASSERT_TRUE(page.waitFor(onlyChoose + QStringLiteral(" === 'true,true,true,true,true,true,true false'")));
    page.click("choose");
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));
    EXPECT_TRUE(page.waitFor(QStringLiteral("!document.getElementById('newNote').disabled")));

    // The name is typed without an extension and the note is expected as 'Plan.md', so the
    // extension is added on the way.
    page.type("name", QStringLiteral("Plan"));
    page.click("newNote");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Plan.md'")));

    const QString text = QStringLiteral(
        "# Plan\n\n| Step | Owner |\n|---|---|\n| Draft | Ann |\n| Review | Bo |\n\n"
        "- [x] outline\n- [ ] write the tasks\n\n~~old idea~~\n");
    page.type("editor", text);
    page.click("save");
    // Both conditions are needed: the note must no longer count as changed, and the page must say
    // so. After that the file can be read without a further wait.
    ASSERT_TRUE(page.waitFor(QStringLiteral(
        "!window.Note.state().dirty && document.getElementById('status').textContent === 'Saved'")));
    EXPECT_EQ(page.folder.read(QStringLiteral("Plan.md")), text.toUtf8());
    const json saved = page.state()["current"];
    // The version the page holds has to match the digest of the bytes on disk, as later saves send
    // it to detect a change made from outside.
    EXPECT_EQ(QString::fromStdString(saved["version"].get<std::string>()),
              versionOfFile(page.folder.path(QStringLiteral("Plan.md"))));
    // Two body rows of two columns make four td cells, as header cells are th elements. The two
    // list items with brackets make two checkboxes.
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("document.querySelectorAll('#preview table td').length === 4 && "
                       "document.querySelectorAll('#preview input[type=checkbox]').length === 2")));

    // The caret goes to the end so that the picture's link lands after the text. The lines above
    // keep their numbers, which the search below depends on.
    page.evaluate(
        QStringLiteral("(() => { const e = document.getElementById('editor'); e.selectionStart = "
                       "e.selectionEnd = e.value.length; })()"));
    page.click("attach");
    // The link names the copy beside the note, not the path the picture came from. That the copy
    // exists is checked after the save.
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("document.getElementById('editor').value.includes('![chart.png](chart.png)')")));
    page.click("save");
    // The picture has to arrive in the preview as a data address, which shows that its bytes were
    // read from the folder and passed to the page.
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("!window.Note.state().dirty && !!document.querySelector('#preview "
                                    "img[src^=\"data:image/png;base64,\"]')")));
    EXPECT_TRUE(QFileInfo::exists(page.folder.path(QStringLiteral("chart.png"))));

    // The capitals show that search ignores case. The match is "- [ ] write the tasks", the ninth
    // line of the text when the two blank lines above it are counted, hence 'Plan.md:9'.
    page.type("search", QStringLiteral("WRITE THE"));
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('results').textContent.includes('Plan.md:9')")));

    // What the X server shows: the page with a preview that is not blank.
    // What the X server shows: the page with a preview that is not blank, once the compositor
    // has put the latest frame on the window.
    const auto previewColours = [&](const QImage& shot) {
        // Samples a pixel in every third column and row of the right third of the window, leaving
        // out the top and bottom fifths and the last 10 columns. For an image of 1180 by 720 that
        // is x from 786 to below 1170 and y from 144 to below 576.
        QSet<QRgb> colours;
        for (int y = shot.height() / 5; y < shot.height() * 4 / 5; y += 3) {
            for (int x = shot.width() * 2 / 3; x < shot.width() - 10; x += 3) {
                colours.insert(shot.pixel(x, y));
            }
        }
        return colours.size();
    };
    QImage shot;
    // Text and a red picture bring many shades through smoothing, whereas an empty panel has next
    // to none, so more than eight colours count as drawn. The grab is repeated because a frame may
    // not be on the window yet, and the last one stays in `shot` for saving.
    EXPECT_TRUE(::brimvale::testing::waitUntil(
        [&] {
            shot = page.host->view()->screen()->grabWindow(page.host->view()->winId()).toImage();
            return !shot.isNull() && previewColours(shot) > 8;
        },
        std::chrono::seconds(30)))
        << "the preview looks blank";
    // Kept for a person to look at when asked for (BRIMVALE_SCREENSHOTS names a folder).
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        shot.save(folder + QStringLiteral("/notes-page.png"));
    }

    // The new name differs from the old one in case alone, a rename that must not be refused as a
    // name already taken.
    page.type("name", QStringLiteral("plan.md"));
    page.click("rename");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'plan.md'")));
    // The exact list shows that the note moved to its new name with no second copy left, and that
    // the attached picture was not touched.
    EXPECT_EQ(page.folder.names(), (QStringList{QStringLiteral("chart.png"), QStringLiteral("plan.md")}));

    page.click("reveal");
    // The click returns before the request has crossed the bus, so the mock's log is polled. The
    // comparison that follows wants one address exactly, which would also catch a second request.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return !fileManager.shown().isEmpty(); }));
    EXPECT_EQ(fileManager.shown(),
              QStringList{QUrl::fromLocalFile(page.folder.path(QStringLiteral("plan.md"))).toString()});

    page.click("trash");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current === null")));
    EXPECT_EQ(page.folder.names(), QStringList{QStringLiteral("chart.png")});
    // An outside tool lists the desktop's trash. This tells a note moved to the trash from one
    // that was deleted, which would leave the same folder behind.
    const auto listed = testing::runTool(QStringLiteral("trash-list"), {});
    EXPECT_TRUE(listed.output.contains(page.folder.path(QStringLiteral("plan.md")).toUtf8()));
}

// The panels are the real file dialogs, answered as a person answers them; each answer reaches
// the page, and the next click opens the next dialog rather than saying "busy".
// Before a folder is chosen: the buttons that cannot act look faded beside Choose Folder, and New
// Note clicked says to choose a folder first, in the page's language and again after a switch.
// Ctrl+A with the keyboard on Save, through the X server, selects the note's text, not the
// page's buttons, tree and status line: Ctrl+C copies the note, and Ctrl+V into the name field
// puts the note's words there.
TEST(NoteHostPage, CtrlAOnAButtonSelectsTheNotesTextNeverThePagesOwnWords) {
    NoteHostPage page;
    page.click("choose");
    // New Note takes clicks before there is a folder too (it says to choose one first): the
    // chosen folder has to have arrived before its click makes a note.
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));
    page.type("name", QStringLiteral("Plan"));
    page.click("newNote");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Plan.md'")));
    page.type("editor", QStringLiteral("Plan the week"));
    // Keys sent through the X server go to the window that has the focus, so the test stops here
    // if the view does not become the active one.
    page.host->view()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.host->view()));
    const ::brimvale::testing::OutsideDriver driver(QProcessEnvironment::systemEnvironment());
    // Reads the centre of an element from the page and clicks there through the driver, which
    // takes screen coordinates. It then waits until the element has the keyboard, since keys sent
    // earlier would land in the element focused before.
    const auto click = [&](const char* id) {
        const json box = page.evaluate(QStringLiteral(
            "(() => { const r = document.getElementById('%1').getBoundingClientRect(); "
            "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()")
                                           .arg(QLatin1String(id)));
        EXPECT_TRUE(driver.click(page.host->view()->mapToGlobal(QPoint(box[0].get<int>(), box[1].get<int>()))));
        EXPECT_TRUE(page.waitFor(QStringLiteral("document.activeElement.id === '%1'").arg(QLatin1String(id))));
    };
    // This one click does two things the test needs: it saves the text and leaves the keyboard on
    // a button, where Ctrl+A would by default select the whole page.
    click("save");
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('status').textContent === 'Saved'")));
    // Known text is put on the clipboard first. If Ctrl+C copied nothing, the paste below would
    // give "copied before" and the comparison would fail, rather than pass on something left from
    // earlier.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
    ASSERT_TRUE(driver.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
    click("search");
    ASSERT_TRUE(driver.keys({QStringLiteral("ctrl+v")}));
    // The paste arrives some time after the keys were sent, so the field is polled until it holds
    // something and its content is compared afterwards.
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('search').value !== ''")));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('search').value")), json("Plan the week"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Plan the week");
}

TEST(NoteHostPage, BeforeAFolderIsChosenTheButtonsLookDisabledAndNewNoteSaysWhatToDo) {
    NoteHostPage page;
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.getElementById('move').disabled")));
    // Asks for the computed style, so the check covers what the style sheet really does to a
    // button rather than whether its disabled attribute is set.
    const auto opacity = [&](const char* id) {
        return page
            .evaluate(QStringLiteral("Number(getComputedStyle(document.getElementById('%1')).opacity)")
                          .arg(QLatin1String(id)))
            .get<double>();
    };
    // These are the buttons that need a folder or a note. New Note is left out because it stays
    // clickable without a folder and answers with a sentence, and is checked below to be at full
    // strength.
    for (const char* id : {"move", "newFolder", "rename", "trash", "attach", "reveal", "save"}) {
        EXPECT_LT(opacity(id), 0.6) << id << " looks as if it could act";
    }
    EXPECT_EQ(opacity("choose"), 1.0);
    EXPECT_EQ(opacity("newNote"), 1.0);
    struct Said {
        const char* language;
        const char* sentence;
    };
    const Said said[] = {{"en", "Choose a folder for your notes first."},
                         {"zh-Hans", "请先为笔记选择一个文件夹。"}};
    const auto footer = [&] {
        return QString::fromStdString(
            page.evaluate(QStringLiteral("document.getElementById('status').textContent"))
                .get<std::string>());
    };
    // The status line is emptied in each round before the click, so the sentence read afterwards
    // must come from this click and not from the round before.
    for (const Said& s : said) {
        SCOPED_TRACE(s.language);
        page.evaluate(QStringLiteral("window.Note.setLanguage('%1')").arg(QLatin1String(s.language)));
        page.evaluate(QStringLiteral("document.getElementById('status').textContent = ''"));
        // Clicked as a person clicks it.
        const json at = page.evaluate(QStringLiteral(
            "(() => { const r = document.getElementById('newNote').getBoundingClientRect(); "
            "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()"));
        // A web engine view takes its input through an inner widget, its focus proxy, and a mouse
        // event sent to the view itself would not reach the page. The position was read in this
        // round because the language and the resizing at the end of the last round can move the
        // button.
        QTest::mouseClick(page.host->view()->focusProxy(), Qt::LeftButton, {},
                          QPoint(at[0].get<int>(), at[1].get<int>()));
        ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return !footer().isEmpty(); }));
        EXPECT_EQ(footer(), QString::fromUtf8(s.sentence));
        EXPECT_TRUE(page.state()["current"].is_null()) << "a note was made";
        // The sizes come to 650 by 560 and 794 by 640. The view is resized even when no
        // screenshots are wanted, and the short wait lets the page lay itself out.
        for (const QSize size : {QSize(880 - 230, 620 - 60), QSize(1024 - 230, 700 - 60)}) {
            page.host->view()->resize(size);
            QTest::qWait(200);
            if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
                page.host->view()->grab().save(shots + QStringLiteral("/notes-no-folder-%1-%2.png")
                                                           .arg(QLatin1String(s.language))
                                                           .arg(size.width()));
            }
        }
    }
    // Said again in the other language, in place.
    page.evaluate(QStringLiteral("window.Note.setLanguage('en')"));
    // The last round left the page in Chinese. The sentence is compared at once, without a wait,
    // so setLanguage has to rewrite the status line before it returns.
    EXPECT_EQ(footer(), QStringLiteral("Choose a folder for your notes first."));
    // Once a folder is chosen the sentence is no longer true, and goes.
    page.click("choose");
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));
    EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return footer().isEmpty(); })) << footer().toStdString();
    if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
        page.host->view()->resize(880 - 230, 620 - 60);
        QTest::qWait(200);
        page.host->view()->grab().save(shots + QStringLiteral("/notes-folder-chosen-en.png"));
    }
}

// Runs with the real dialogs and covers a cancelled panel, the three kinds of panel and the folder
// each one opens in. The order matters, as later panels are expected to open where earlier ones
// were answered.
TEST(NoteHostPage, TheFileDialogsChooseTheFolderAttachAPictureAndMoveTheNotes) {
    NoteHostPage page(std::make_shared<FakeItemRevealer>(), NoteHostPage::Panels::fileDialogs);
    page.folder.write(QStringLiteral("plan.md"), "# plan\n");
    // Each panel is titled by what it asks for.
    const auto answer = [&](const QString& path, const QString& title) {
        QFileDialog* dialog = testing::waitForFileDialog();
        // A missing dialog passes this check on purpose; the null is reported through the return
        // value below. The title in the message is read when the check fails, which requires a
        // dialog to exist.
        EXPECT_TRUE(dialog == nullptr || dialog->windowTitle() == title)
            << dialog->windowTitle().toStdString();
        return dialog != nullptr && testing::answerFileDialog(*dialog, path);
    };
    const auto status = [&] {
        return page.evaluate(QStringLiteral("document.getElementById('status').textContent"));
    };

    // The first panel is cancelled to show that the page can ask again afterwards, with no folder
    // chosen and no request left hanging.
    page.click("choose");
    QFileDialog* cancelled = testing::waitForFileDialog();
    ASSERT_NE(cancelled, nullptr);
    testing::cancelFileDialog(*cancelled);
    // With a timeout of zero the helper looks once instead of waiting, so the loop ends when the
    // cancelled dialog is gone. Otherwise the next answer might find the old dialog.
    ASSERT_TRUE(testing::waitUntil(
        [] { return testing::waitForFileDialog(std::chrono::milliseconds(0)) == nullptr; }));
    page.click("choose");
    ASSERT_TRUE(answer(page.folder.root(), QStringLiteral("Choose a folder")));
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));

    page.evaluate(QStringLiteral("document.querySelector('#tree li:last-child').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'plan.md'")));
    page.click("attach");
    {
        // The image panel shows images first.
        QFileDialog* images = testing::waitForFileDialog();
        ASSERT_NE(images, nullptr);
        // value(0) gives an empty string when the dialog has no filters, so a missing filter fails
        // the check instead of reading past the end of the list.
        EXPECT_TRUE(images->nameFilters().value(0).startsWith(QStringLiteral("Images (*.png *.jpg")))
            << images->nameFilters().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(answer(*page.picker->file, QStringLiteral("Add image")));
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("document.getElementById('editor').value.includes('![chart.png](chart.png)')")));
    EXPECT_TRUE(QFileInfo::exists(page.folder.path(QStringLiteral("chart.png"))));
    page.click("save");
    ASSERT_TRUE(page.waitFor(QStringLiteral("!window.Note.state().dirty")));

    QTemporaryDir elsewhere;
    // The canonical path is used because a temporary folder may be reached through a symbolic
    // link, and the host's root is later compared with this text character by character.
    const QString target = QDir(elsewhere.path()).canonicalPath();
    page.click("move");
    {
        // It opens where the last folder panel was answered, not in the home folder.
        QFileDialog* moving = testing::waitForFileDialog();
        ASSERT_NE(moving, nullptr);
        EXPECT_EQ(QDir(moving->directory()).canonicalPath(), QDir(page.folder.root()).canonicalPath());
        if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
            // Gives the panel time to list and paint its content before it is grabbed.
            QTest::qWait(300);
            moving->grab().save(shots + QStringLiteral("/notes-move-panel.png"));
        }
    }
    ASSERT_TRUE(answer(target, QStringLiteral("Choose an empty folder to move the notes to")));
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('status').textContent === %1")
                         .arg(jsonStringLiteral(QStringLiteral("The notes were moved to the new folder.")))))
        << status().dump();
    EXPECT_EQ(page.host->root(), std::optional<QString>(target));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/plan.md")));
    // The next image panel opens in the folder the last image came from.
    page.click("attach");
    QFileDialog* again = testing::waitForFileDialog();
    ASSERT_NE(again, nullptr);
    // QFileInfo::canonicalPath gives the folder that holds the file, not the file's own path, so
    // both sides name the picture's folder.
    EXPECT_EQ(QDir(again->directory()).canonicalPath(), QFileInfo(*page.picker->file).canonicalPath());
    // Closing the panel lets the attach request end before the page's destructor waits for the
    // requests in flight.
    testing::cancelFileDialog(*again);
}

// The application's own data folder, and any folder inside it, is refused as the notes folder
// with a sentence that says why, in English and in Chinese, and the folder chosen before stays; a
// folder that holds it may be the notes folder, and its list leaves the application's data out.
TEST(NoteHostPage, TheAppsOwnDataFolderIsRefusedAsTheNotesFolderAndLeftOutOfAFolderThatHoldsIt) {
    NoteHostPage page;
    const QString own = dataFolder();
    // Two files lie in subfolders and one note lies at the top of the data folder. That last one
    // has the extension of a note, so it would show up in the list of the enclosing folder if the
    // data were not left out.
    for (const char* stored : {"Tasks/board.json", "standin/state.json", "Notes of the app.md"}) {
        const QString path = own + u'/' + QString::fromUtf8(stored);
        QDir().mkpath(QFileInfo(path).path());
        testing::writeFile(path, "{}\n");
    }
    page.folder.write(QStringLiteral("plan.md"), "# plan\n");
    page.click("choose");
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));
    const struct {
        const char* language;
        const char* refusal;
    } languages[] = {
        {"en", "This folder holds Brimvale's own data, which is kept apart from your files. Choose another folder."},
        {"zh-Hans", "此文件夹存放 Brimvale 自己的数据，与你的文件分开保存。请选择其他文件夹。"},
    };
    for (const auto& l : languages) {
        page.evaluate(QStringLiteral("window.Note.setLanguage('%1')").arg(QLatin1String(l.language)));
        for (const QString& folder : {own, own + QStringLiteral("/Tasks")}) {
            SCOPED_TRACE(folder.toStdString() + " in " + l.language);
            // The fixed picker hands out whatever `folder` holds at the moment of the click, so
            // changing it here decides what the next Choose Folder answers.
            page.picker->folder = folder;
            page.click("choose");
            EXPECT_TRUE(page.waitFor(QStringLiteral("document.getElementById('status').textContent === %1")
                                         .arg(jsonStringLiteral(QString::fromUtf8(l.refusal)))));
            // A refusal must leave the host on the folder chosen at the start. This is checked
            // after each of the four attempts, two folders in two languages.
            EXPECT_EQ(page.host->root(), std::optional<QString>(page.folder.root()));
        }
    }
    // The folder that holds the data folder (the home holds ~/.local/share/Brimvale).
    const QString holder = QFileInfo(own).path();
    // A note beside the data folder gives the list something to show. Waiting for it below makes
    // sure that the listing has arrived, so the loop over the entries does not pass on an empty
    // list.
    testing::writeFile(holder + QStringLiteral("/journal.md"), "# journal\n");
    page.picker->folder = holder;
    page.click("choose");
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(holder))));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().entries.includes('journal.md')")));
    const json entries = page.state()["entries"];
    for (const json& entry : entries) {
        // Entries are paths relative to the notes folder, so anything from the data folder would
        // begin with that folder's own name.
        EXPECT_FALSE(QString::fromStdString(entry.get<std::string>()).startsWith(QFileInfo(own).fileName()))
            << entry.dump() << " is listed as a note";
    }
}

// The folder tree and the search results read as a tree reads: folders before notes, names as
// people sort them; search answers as the user types, and the field's × clears its results.
TEST(NoteHostPage, SearchAnswersAsTheUserTypesInTreeOrderAndTheCrossClearsIt) {
    NoteHostPage page;
    // The names are picked to tell the sort orders apart: 2 before 10 needs numbers compared as
    // numbers, alpha before Zulu needs case ignored, and b/Inner before b/Note 2.md needs folders
    // placed first. Each file has the word on both of its lines.
    for (const char* path :
         {"b/Note 10.md", "b/Note 2.md", "a/zeta.md", "Zulu.md", "alpha.md", "b/Inner/deep.md"}) {
        page.folder.write(QString::fromUtf8(path), "A needle here.\nAnd a needle there.\n");
    }
    page.click("choose");
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("window.Note.state().root === %1").arg(jsonStringLiteral(page.folder.root()))));
    // The tree is read in document order. Plain character order would put "Zulu.md" before
    // "alpha.md" and "Note 10.md" before "Note 2.md", so this list fails under it.
    EXPECT_EQ(
        page.evaluate(
            QStringLiteral("Array.from(document.querySelectorAll('#tree li')).map((li) => li.dataset.path)")),
        json::parse(R"(["a", "a/zeta.md", "b", "b/Inner", "b/Inner/deep.md", "b/Note 2.md", "b/Note 10.md",
                              "alpha.md", "Zulu.md"])"));

    // Typed, not entered: the results come a moment after the last key.
    for (const QString& typed : {QStringLiteral("n"), QStringLiteral("ne"), QStringLiteral("needle")}) {
        // The three inputs follow one another without a wait for answers, as in quick typing. The
        // results must settle on those of the last one.
        page.type("search", typed);
    }
    // Six files with two matching lines each make twelve hits.
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.results().length === 12")));
    EXPECT_EQ(
        page.evaluate(QStringLiteral("window.Note.results().filter((hit) => hit.endsWith(':1'))")),
        json::parse(R"(["a/zeta.md:1", "b/Inner/deep.md:1", "b/Note 2.md:1", "b/Note 10.md:1", "alpha.md:1",
                              "Zulu.md:1"])"));
    // Within one file the hits follow the lines, and a file's hits stay together before the next
    // file begins.
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.results().slice(0, 2)")),
              json::parse(R"(["a/zeta.md:1", "a/zeta.md:2"])"));
    if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
        for (const char* language : {"en", "zh-Hans"}) {
            page.evaluate(QStringLiteral("window.Note.setLanguage('%1')").arg(QLatin1String(language)));
            QTest::qWait(300);
            page.host->view()->grab().save(
                shots + QStringLiteral("/notes-search-%1.png").arg(QLatin1String(language)));
        }
        // Back to English, so the rest of the test runs in the same language whether or not
        // screenshots were taken.
        page.evaluate(QStringLiteral("window.Note.setLanguage('en')"));
    }

    // The field's own cross (shown while it has the focus), clicked as a person clicks it: it
    // stands at the end of the field's text area, inside its padding and border.
    const json cross = page.evaluate(QStringLiteral(
        "(() => { const field = document.getElementById('search'); field.focus(); "
        "const r = field.getBoundingClientRect(); const style = getComputedStyle(field); "
        "const end = r.right - parseFloat(style.paddingRight) - parseFloat(style.borderRightWidth); "
        "return [Math.round(end - 6), Math.round(r.top + r.height / 2)]; })()"));
    QTest::mouseClick(page.host->view()->focusProxy(), Qt::LeftButton, {},
                      QPoint(cross[0].get<int>(), cross[1].get<int>()));
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('search').value === '' && "
                                    "window.Note.results().length === 0 && "
                                    "document.getElementById('resultsTitle').hidden")));
    // An answer that arrives after the field was emptied never brings old results back.
    page.evaluate(
        QStringLiteral("(() => { const field = document.getElementById('search'); field.value = 'needle'; "
                       "field.dispatchEvent(new Event('search')); field.value = ''; "
                       "field.dispatchEvent(new Event('input')); return true; })()"));
    // With no command left in flight the host has finished the search, so the count below is taken
    // after the late answer was produced.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return page.host->commandsInFlight() == 0; }));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.results().length")), json(0));
}

TEST(NoteHostPage, MessagesThatAreNotCommandsAreRefused) {
    NoteHostPage page;
    // Turns both outcomes into one string: a reply becomes 'ok:' and its JSON, a refusal becomes
    // the bare code. The prefix keeps a successful answer from being taken for a code.
    const QString post = QStringLiteral(
        "window.brimvale.messageHandlers.note.postMessage(%1).then((v) => 'ok:' + JSON.stringify(v), (e) => "
        "e.message)");
    struct Case {
        const char* body;
        const char* reply;
    };
    // These run before a folder is chosen. A body that is not an object with a string as its op is
    // answered 'signin', while a proper op that needs a folder gets 'unavailable'. The last three
    // show what may be asked without one, and how an empty listing looks.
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
    // The folder is set on the host directly, as the test posts its own messages and does not need
    // the page to follow. The same unknown op now gets 'invalid' where it got 'unavailable'
    // before.
    page.host->activateRoot(page.folder.root(), false);
    // With a folder in place the fields themselves are judged: a save without a version or with a
    // number as its text, and paths that climb out, start at the root, hold a null character, are
    // hidden or use a reserved device name. The long name has 303 characters. 'migrate' is refused
    // because the picker offers the current notes folder as its own target.
    const Case rooted[] = {
        {"{op: 'save', path: 'a.md', text: 'x'}", "invalid"},
        {"{op: 'save', path: 'a.md', text: 5, version: 'v'}", "invalid"},
        {"{op: 'read', path: '../a.md'}", "invalid"},
        {"{op: 'read', path: '/etc/passwd.md'}", "invalid"},
        {"{op: 'create', path: 'a\\u0000.md', kind: 'page'}", "invalid"},
        {"{op: 'create', path: 'CON.md', kind: 'page'}", "invalid"},
        {"{op: 'read', path: '.hidden.md'}", "invalid"},
        {"{op: 'create', path: 'x'.repeat(300) + '.md', kind: 'page'}", "tooLong"},
        {"{op: 'migrate'}", "emptyTarget"},
        {"{op: 'nonsense', path: 'a.md'}", "invalid"},
    };
    for (const Case& c : rooted) {
        EXPECT_EQ(page.evaluate(post.arg(QLatin1String(c.body))), json(c.reply)) << c.body;
    }
    // Nothing may have been written: a refused create must not leave an empty file behind.
    EXPECT_TRUE(page.folder.names().isEmpty());
}

// Covers a move with unsaved edits, a refused second move, and a listing overtaken by a change of
// folder. The second part relies on the first having made `target` the current folder.
TEST(NoteHostPage, MovingTheNotesFolderSwitchesToTheCopyAndRemembersIt) {
    NoteHostPage page;
    // The note lies in a subfolder, so the move has to carry the folder structure and the page has
    // to find the note again by its relative path.
    page.folder.write(QStringLiteral("Work/plan.md"), "# plan\n");
    page.host->activateRoot(page.folder.root(), false);
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).canonicalPath();
    page.picker->folder = target;
    // The folder was activated on the host behind the page's back, so the page is told to list it
    // again. Without this the tree would have no note to click.
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li:last-child').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Work/plan.md'")));
    // The edit is left unsaved on purpose. The move has to write it first, and it is expected
    // below in both folders: the old one keeps its files, since the move copies them.
    page.type("editor", QStringLiteral("# plan, edited before the move\n"));
    page.click("move");
    // The note shows again in the new folder before the page reports the move: wait for the report.
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('status').textContent === %1")
                         .arg(jsonStringLiteral(QStringLiteral("The notes were moved to the new folder.")))));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.state().root")), json(target.toStdString()));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.state().current?.path")), json("Work/plan.md"));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        page.host->view()
            ->screen()
            ->grabWindow(page.host->view()->winId())
            .toImage()
            .save(folder + QStringLiteral("/notes-moved.png"));
    }
    EXPECT_EQ(page.host->root(), std::optional<QString>(target));
    EXPECT_FALSE(page.host->migration());
    // The chosen path is kept in the defaults under this key, which is what makes the new folder
    // outlast this host.
    EXPECT_EQ(page.defaults.stringValue(QString::fromLatin1(NoteHost::kPathKey)), target);
    QFile moved(target + QStringLiteral("/Work/plan.md"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("# plan, edited before the move\n"));
    EXPECT_EQ(page.folder.read(QStringLiteral("Work/plan.md")),
              QByteArray("# plan, edited before the move\n"));
    // Hidden entries are listed too, so a marker or a temporary file left over from the copying
    // would fail this check.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Work")});

    // A second move into a folder that is not empty is refused, says why, and changes nothing.
    page.picker->folder = page.pictureFolder.path();
    page.click("move");
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('status').classList.contains('error')")));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('status').textContent")),
              json("Choose an empty folder that is not inside the notes folder."));
    EXPECT_EQ(page.host->root(), std::optional<QString>(target));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        page.host->view()
            ->screen()
            ->grabWindow(page.host->view()->winId())
            .toImage()
            .save(folder + QStringLiteral("/notes-move-refused.png"));
    }

    // A listing still running when the folder is switched (a refresh the last save woke, as a
    // move ends) answers that the folder changed, never with the folder it was asked about as
    // the one to use. A folder of many notes keeps the listing busy past the switch.
    QTemporaryDir many;
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // number matters for the timing alone: the listing must still be running when the folder is
    // switched.
    for (int i = 0; i < 20000; ++i) {
        QFile(many.filePath(QStringLiteral("note %1.md").arg(i))).open(QIODevice::WriteOnly);
    }
    page.host->activateRoot(many.path(), false);
    // The outcome is stored on the window and the script returns true at once. If it returned the
    // promise, evaluate would block until the listing was done and the switch would come too late.
    page.evaluate(
        QStringLiteral("(() => { window.lateList = null; "
                       "window.brimvale.messageHandlers.note.postMessage({op: 'list'}).then("
                       "(reply) => { window.lateList = 'ok:' + reply.root; }, (error) => { window.lateList = "
                       "error.message; }); "
                       "return true; })()"));
    // Waits until the host has taken up the request. Switching sooner would let the listing start
    // in the new folder and test nothing.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return page.host->commandsInFlight() == 1; }));
    page.host->activateRoot(page.folder.root(), false);
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.lateList !== null")));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.lateList")), json("changedRoot"));
}

TEST(NoteHostPage, AnEditLeftUnsavedIsCapturedAndOfferedBackToTheSameLogin) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("a.md"), "saved");
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));
    page.type("editor", QStringLiteral("unsaved edit"));
    // Empty while the capture is running, then true or false, so that an unfinished capture can be
    // told from a failed one.
    std::optional<bool> captured;
    // The capture is given a coroutine that asks the page for its draft, and reports the result
    // through the callback. Both hold references to locals of this test, so they have to stay
    // alive until the wait below has seen the callback run.
    page.drafts.startCapture(
        [&]() -> QCoro::Task<json> {
            const QString value =
                co_await page.host->bridge().evaluate(QStringLiteral("window.Note?.captureDraft()"));
            co_return json::parse(value.toStdString());
        },
        QStringLiteral("alice@example.com"), std::nullopt, true, {}, [&](bool ok) { captured = ok; });
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return captured.has_value(); }));
    EXPECT_TRUE(*captured);
    // The draft is kept apart from the note: capturing must not write the edit into the file.
    EXPECT_EQ(page.folder.read(QStringLiteral("a.md")), QByteArray("saved"));

    // A second recovery object over the same folder has nothing in memory, so what it offers was
    // read from disk, as after a restart.
    NoteDraftRecovery afterRestart(page.drafts.directory());
    const auto draft = afterRestart.latestDraftNow(QStringLiteral("alice@example.com"));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->at(QStringLiteral("text")), QStringLiteral("unsaved edit"));
    EXPECT_EQ(draft->at(QStringLiteral("path")), QStringLiteral("a.md"));
    // Drafts belong to the login they were captured for; another login must not be offered this
    // text.
    EXPECT_FALSE(afterRestart.latestDraftNow(QStringLiteral("bob@example.com")));
}

// A rename keeps the note's extension, so the page can open it again; a failure reads as a
// sentence in the page's language, never as the program's code.
// New Note puts the keyboard into the new note's text, as into any document shown: the words
// typed next are the note's, not lost on the button.
TEST(NoteHostPage, NewNotePutsTheKeyboardIntoTheNewNotesText) {
    NoteHostPage page;
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    QWidget* view = page.host->view();
    // The page's document.hasFocus() is true when its window is active and the view has the focus,
    // so both are arranged before the keyboard is tested.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->setFocus(Qt::OtherFocusReason);
    page.type("name", QStringLiteral("Trip"));
    page.evaluate(QStringLiteral("document.getElementById('newNote').focus()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("document.hasFocus() && document.activeElement.id === 'newNote'")));
    // Space presses the focused button through the real keyboard path. A click from script would
    // leave open whether the focus moves when a person works the button.
    QTest::keyClick(view->focusProxy(), Qt::Key_Space);
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Trip.md'")));
    EXPECT_TRUE(page.waitFor(QStringLiteral("document.hasFocus() && document.activeElement.id === 'editor'")))
        << page.evaluate(QStringLiteral("document.activeElement.id")).dump();
    // With no name typed, New Note still makes a note, under a name no other has.
    for (const char* expected : {"Untitled.md", "Untitled 2.md"}) {
        // The round before left the focus in the editor, where Space would type a blank into the
        // note, so it is put back on the button first.
        page.evaluate(QStringLiteral("document.getElementById('newNote').focus()"));
        ASSERT_TRUE(
            page.waitFor(QStringLiteral("document.hasFocus() && document.activeElement.id === 'newNote'")));
        QTest::keyClick(view->focusProxy(), Qt::Key_Space);
        ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === '%1' && "
                                                "document.activeElement.id === 'editor'")
                                     .arg(QLatin1String(expected))))
            << expected << page.evaluate(QStringLiteral("window.Note.state().current?.path")).dump();
    }
    // The expected order goes by character code, in which the space of "Untitled 2.md" comes
    // before the full stop of "Untitled.md".
    EXPECT_EQ(page.folder.names(), (QStringList{QStringLiteral("Trip.md"), QStringLiteral("Untitled 2.md"),
                                                QStringLiteral("Untitled.md")}));
}

// A folder of two notes, "a.md" ("first") and "b.md" ("second"), listed in the page.
void listTwoNotes(NoteHostPage& page) {
    // Writes the files before activating the folder and refreshing, so the first listing already
    // holds both. A failed ASSERT here leaves this helper and not the test, which is why callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    page.folder.write(QStringLiteral("a.md"), "first");
    page.folder.write(QStringLiteral("b.md"), "second");
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("window.Note.state().entries.includes('a.md') && "
                                    "window.Note.state().entries.includes('b.md')")));
}

// The edits of the note shown are saved before another note takes its place, however it comes:
// shown over them, they were gone without a word.
TEST(NoteHostPage, AnotherNoteShownSavesTheEditsOfTheOneLeft) {
    NoteHostPage page;
    ASSERT_NO_FATAL_FAILURE(listTwoNotes(page));
    const auto fromTheList = [&](const QString& name) {
        // Matches the whole text of a list item, so the name has to be exactly as the list shows
        // it.
        page.evaluate(QStringLiteral("Array.from(document.querySelectorAll('#tree li')).find((li) => "
                                     "li.textContent === %1).click()")
                          .arg(jsonStringLiteral(name)));
    };
    fromTheList(QStringLiteral("a.md"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));
    // The rows depend on their order: the first leaves a.md for b.md, and the second starts from
    // that b.md. A row added later has to begin with the note the row before it shows.
    const struct {
        const char* way;
        const char* left;
        QByteArray edited;
        std::function<void()> showAnother;
        const char* shown;
    } ways[] = {
        {"a click on another note in the list", "a.md", "first, edited", [&] { fromTheList(QStringLiteral("b.md")); },
         "b.md"},
        {"New Note", "b.md", "second, edited",
         [&] {
             page.type("name", QStringLiteral("Trip"));
             page.click("newNote");
         },
         "Trip.md"},
    };
    for (const auto& way : ways) {
        page.type("editor", QString::fromUtf8(way.edited));
        // Makes sure that the page counts the note as changed. Without that, the check of the
        // saved file would not be about unsaved edits.
        ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().dirty"))) << way.way;
        way.showAnother();
        ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === '%1' && "
                                                "!window.Note.state().dirty")
                                     .arg(QLatin1String(way.shown))))
            << way.way;
        // Read once the other note is shown and clean, by which time the edits of the one left
        // must already be in its file.
        EXPECT_EQ(page.folder.read(QString::fromLatin1(way.left)), way.edited) << way.way;
    }
}

// Works through one rename that succeeds and two that are refused, then checks the wording of the
// error codes. The note stays 'Renamed.md' through both refusals.
TEST(NoteHostPage, ARenameKeepsTheExtensionAndFailuresReadAsSentences) {
    NoteHostPage page;
    ASSERT_NO_FATAL_FAILURE(listTwoNotes(page));
    page.evaluate(
        QStringLiteral("Array.from(document.querySelectorAll('#tree li')).find((li) => "
                       "li.textContent.includes('a.md')).click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));

    // 'Renamed' is typed without an extension and becomes 'Renamed.md'. The editor must still hold
    // 'first', so the note stays open over the rename.
    page.type("name", QStringLiteral("Renamed"));
    page.click("rename");
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("window.Note.state().current?.path === 'Renamed.md' && "
                                    "document.getElementById('editor').value === 'first'")));
    EXPECT_EQ(page.folder.names(), (QStringList{QStringLiteral("Renamed.md"), QStringLiteral("b.md")}));

    // Onto a name that is taken: refused, said in words, and the page still on the note it shows.
    page.type("name", QStringLiteral("b"));
    page.click("rename");
    ASSERT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('status').classList.contains('error')")));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('status').textContent")),
              json("An item with that name is already there."));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.state().current?.path")), json("Renamed.md"));

    // A name longer than the file system takes: refused with the limit and what to do.
    page.type("name", QString(300, QLatin1Char('x')));
    page.click("rename");
    // Waits for the words and not for the error class, since that class is already there from the
    // refusal before.
    ASSERT_TRUE(page.waitFor(QStringLiteral(
        "document.getElementById('status').textContent.startsWith('That name is too long.')")));
    // The two figures agree: a common Chinese character takes three bytes in UTF-8, and 255
    // divided by 3 is 85.
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('status').textContent")),
              json("That name is too long. A name can have at most 255 bytes on this computer: 255 letters, or "
                   "about 85 Chinese characters. Shorten it, then try again."));
    EXPECT_EQ(page.evaluate(QStringLiteral("window.Note.state().current?.path")), json("Renamed.md"));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        page.host->view()->resize(880 - 230, 620 - 60);
        QTest::qWait(200);
        page.host->view()->grab().save(folder + QStringLiteral("/notes-name-too-long-en.png"));
        page.evaluate(QStringLiteral("(() => { window.Note.setLanguage('zh-Hans'); return true; })()"));
        QTest::qWait(200);
        page.host->view()->grab().save(folder + QStringLiteral("/notes-name-too-long-zh.png"));
        page.evaluate(QStringLiteral("(() => { window.Note.setLanguage('en'); return true; })()"));
    }
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        page.host->view()
            ->screen()
            ->grabWindow(page.host->view()->winId())
            .toImage()
            .save(folder + QStringLiteral("/notes-rename-refused.png"));
    }

    // Every code the program answers with has a sentence of its own in each language.
    const QStringList codes{
        QStringLiteral("signin"),      QStringLiteral("changedRoot"), QStringLiteral("changedFile"),
        QStringLiteral("invalid"),     QStringLiteral("unsupported"), QStringLiteral("missing"),
        QStringLiteral("collision"),   QStringLiteral("pending"),     QStringLiteral("exists"),
        QStringLiteral("failed"),      QStringLiteral("volume"),      QStringLiteral("utf8"),
        QStringLiteral("readOnly"),    QStringLiteral("busy"),        QStringLiteral("changed"),
        QStringLiteral("permissions"), QStringLiteral("emptyTarget"), QStringLiteral("tooLong")};
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        page.evaluate(QStringLiteral("(() => { window.Note.setLanguage('%1'); return true; })()")
                          .arg(QLatin1String(language)));
        const auto sentenceOf = [&](const QString& code) {
            return QString::fromStdString(
                page.evaluate(QStringLiteral("window.Note.errorText('%1')").arg(code)).get<std::string>());
        };
        // What an unknown code reads as: the catch-all beginning, then the code.
        const QString fallback = sentenceOf(QStringLiteral("zzz")).chopped(3);
        // Every string starts with the empty string, so an empty beginning would make the check
        // below fail for each code and hide the reason.
        ASSERT_FALSE(fallback.isEmpty());
        QSet<QString> sentences;
        for (const QString& code : codes) {
            const QString sentence = sentenceOf(code);
            EXPECT_FALSE(sentence.startsWith(fallback) || sentence == code)
                << language << ": " << code.toStdString();
            // The set drops repeated sentences. With 18 codes, two of which share a sentence, 17
            // must remain; fewer means that two different failures read alike.
            sentences.insert(sentence);
        }
        // "collision" and "exists" say the same thing.
        EXPECT_EQ(sentences.size(), codes.size() - 1) << language;
    }
    page.evaluate(QStringLiteral("(() => { window.Note.setLanguage('en'); return true; })()"));
}

// A kill gives no chance to capture anything: the draft must already be on disk once typing
// paused, and it must go once the text is saved.
TEST(NoteHostPage, TypingThatPausesIsKeptAsADraftAStartAfterAKillOffersAndASaveDrops) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("a.md"), "saved");
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));
    // Counts the draft files on disk, not what the host believes it has kept, as a killed process
    // leaves just the files.
    const auto draftFiles = [&] {
        return QDir(page.drafts.directory()).entryList({QStringLiteral("*.json")}, QDir::Files);
    };
    // Started before the text is typed, so the measured time cannot come out shorter than the
    // pause the draft really waited.
    QElapsedTimer typing;
    typing.start();
    page.type("editor", QStringLiteral("typed before the kill"));
    ASSERT_TRUE(
        ::brimvale::testing::waitUntil([&] { return draftFiles().size() == 1; }, std::chrono::seconds(20)))
        << "no draft while the page holds unsaved text";
    // A coarse timer may fire up to a twentieth early; a draft on every key would come at once.
    EXPECT_GE(typing.elapsed(), std::chrono::milliseconds(NoteIdleDraft::kPause).count() * 9 / 10)
        << "a draft on every key";
    // A draft's file is named after its id, so the name without the extension must be the id the
    // host remembers.
    EXPECT_EQ(page.host->idleDraftId(),
              std::optional<QString>(QFileInfo(draftFiles().front()).completeBaseName()));

    // What the next start (a new process, a new recovery object over the same folder) offers.
    NoteDraftRecovery afterKill(page.drafts.directory());
    const auto draft = afterKill.latestDraftNow(QStringLiteral("alice@example.com"));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->at(QStringLiteral("text")), QStringLiteral("typed before the kill"));
    EXPECT_EQ(draft->at(QStringLiteral("path")), QStringLiteral("a.md"));

    // More typing supersedes that draft; a save then leaves none behind.
    page.type("editor", QStringLiteral("typed before the kill, and more"));
    // Waits for the new text and for a single file together, so the older draft has to be gone as
    // well and not merely outdated.
    ASSERT_TRUE(::brimvale::testing::waitUntil(
        [&] {
            const auto latest = afterKill.latestDraftNow(QStringLiteral("alice@example.com"));
            return latest &&
                   latest->at(QStringLiteral("text")) == QStringLiteral("typed before the kill, and more") &&
                   draftFiles().size() == 1;
        },
        std::chrono::seconds(20)));
    page.click("save");
    ASSERT_TRUE(page.waitFor(QStringLiteral("!window.Note.state().dirty")));
    // The removal of the draft may finish after the page has turned clean, so it gets a wait of
    // its own.
    EXPECT_TRUE(
        ::brimvale::testing::waitUntil([&] { return draftFiles().isEmpty(); }, std::chrono::seconds(20)))
        << "a saved note left its draft";
    EXPECT_FALSE(page.host->idleDraftId());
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
    // Every refresh the program asks of the page, with the paths it names.
    page.evaluate(
        QStringLiteral("(() => { const note = window.Note; window.refreshedPaths = []; "
                       "window.Note = Object.freeze(Object.assign({}, note, { refresh: (paths) => { "
                       "window.refreshedPaths.push(paths ?? null); return note.refresh(paths); } })); })()"));
    // A separate process does the writing, so the host has to notice it by watching the folder.
    // The path is passed as the shell's $0 and not pasted into the command, so characters in it
    // need no quoting.
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("echo second >> \"$0\""),
                                 page.folder.path(QStringLiteral("a.md"))}),
              0);
    // The refresh has to name the changed note. A refresh without paths would not satisfy this
    // even if the text arrived.
    EXPECT_TRUE(page.waitFor(QStringLiteral(
        "window.refreshedPaths.some((paths) => Array.isArray(paths) && paths.includes('a.md'))")));
    EXPECT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('editor').value === 'first\\nsecond\\n'")));
}

TEST(NoteHostPage, ASaveOverANoteEditedBySedBecomesAConflictCopy) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("a.md"), "first line\n");
    page.host->activateRoot(page.folder.root(), false);
    page.evaluate(QStringLiteral("window.Note.refresh()"));
    page.evaluate(QStringLiteral("document.querySelector('#tree li').click()"));
    ASSERT_TRUE(page.waitFor(QStringLiteral("window.Note.state().current?.path === 'a.md'")));
    // The page now holds unsaved text based on the version it read, which the next step makes out
    // of date.
    page.type("editor", QStringLiteral("the page's text\n"));
    const QString note = page.folder.path(QStringLiteral("a.md"));
    // With -i, sed writes a new file and renames it over the old one, so the note is replaced and
    // not changed in place. The host has to notice the different content all the same.
    ASSERT_EQ(
        testing::runTool(QStringLiteral("sed"), {QStringLiteral("-i"), QStringLiteral("s/first/sed/"), note})
            .exitCode,
        0);
    page.click("save");
    ASSERT_TRUE(page.waitFor(QStringLiteral("!window.Note.state().dirty")));
    // After the save the page is on the copy, not on a.md, so further typing goes to the file that
    // holds the user's text.
    const QString saved = QString::fromStdString(page.state()["current"]["path"].get<std::string>());
    // The copy's name is the old one with a UUID in capitals added before the extension, so
    // repeated conflicts do not meet under one name.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                "^a \\(conflict [0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\)\\.md$"))
            .match(saved)
            .hasMatch())
        << saved.toStdString();
    // Both texts have to survive: the outside edit under the old name and the page's text in the
    // copy. The count of two rules out leftovers.
    EXPECT_EQ(page.folder.read(QStringLiteral("a.md")), QByteArray("sed line\n"));
    EXPECT_EQ(page.folder.read(saved), QByteArray("the page's text\n"));
    EXPECT_EQ(page.folder.names().size(), 2);
}

// A page that changed its own address, or a frame inside it, is not the page the host serves.
TEST(NoteHostPage, MessagesFromAnotherAddressOrAFrameAreRefused) {
    NoteHostPage page;
    page.folder.write(QStringLiteral("a.md"), "kept\n");
    page.host->activateRoot(page.folder.root(), false);
    const QString post =
        QStringLiteral("(%1).note.postMessage({op: 'list'}).then(() => 'answered', (e) => e.message)");
    // Each use of this script adds a new empty frame to the page and gives its window, so the two
    // checks below look at two separate frames.
    const QString frame = QStringLiteral(
        "(() => { const f = document.createElement('iframe'); document.body.append(f); "
        "return f.contentWindow; })()");
    EXPECT_EQ(page.evaluate(QStringLiteral("typeof %1.brimvale").arg(frame)), json("undefined"));
    EXPECT_EQ(page.evaluate(QStringLiteral("typeof %1.qt").arg(frame)), json("undefined"));
    // Shows that the request is answered at the page's own address, so the refusals below come
    // from the changed address and not from a malformed message.
    EXPECT_EQ(page.evaluate(post.arg(QStringLiteral("window.brimvale.messageHandlers"))), json("answered"));

    // pushState changes the address without loading anything. The script objects stay as they were
    // and the message still reaches the host, which has to look at the address when a message
    // arrives.
    page.evaluate(QStringLiteral("history.pushState(null, '', 'index.html?lang=fr&other=1')"));
    EXPECT_EQ(page.evaluate(post.arg(QStringLiteral("window.brimvale.messageHandlers"))), json("signin"));
    // A request that would change files is tried as well, and the note is read afterwards to show
    // that the refusal came before the deed.
    EXPECT_EQ(page.evaluate(QStringLiteral(
                  "window.brimvale.messageHandlers.note.postMessage({op: 'trash', path: 'a.md'})"
                  ".then(() => 'answered', (e) => e.message)")),
              json("signin"));
    EXPECT_EQ(page.folder.read(QStringLiteral("a.md")), QByteArray("kept\n"));
}

}  // namespace
}  // namespace brimvale
