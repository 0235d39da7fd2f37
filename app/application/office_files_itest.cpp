// The files users bring to the office pages of the real application, in English and in Chinese:
// `brimvale` started for a file as a file manager starts it, its page read over the web engine's
// DevTools protocol and typed into with keys from the X server. A letter from outside the library
// says where a save puts it, also once edited; two new documents saved with Ctrl+S and no name
// take free names; a text file named as a workbook shows nothing of itself; the other
// spreadsheets of the Excel folder are listed and open; a workbook's dates and percents read as
// its formats say. Delete asks "Move this file to the Trash?" on Cancel before the file goes.
#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "app/testsupport/process_session_sign_in.h"
#include "canvas/canvas_office_test_support.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "testing/devtools/web_page_driver.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/outside_driver.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale {
namespace {

using nlohmann::json;
using testing::ProcessStandIn;
using testing::waitUntil;
using testing::WebPageDriver;

constexpr std::chrono::seconds kPatience{90};

struct Language {
    const char* app;
    const char* saved;
    const char* untitled;
    const char* refused;
};
const Language kLanguages[] = {
    {"en", "Saved", "Untitled", "“fake.xlsx”: This file could not be read as an office document."},
    {"zh-Hans", "已保存", "未命名", "“fake.xlsx”：无法将此文件作为办公文档读取。"},
};

class OfficeFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = new ProcessStandIn; }
    static void TearDownTestSuite() {
        delete standIn_;
        standIn_ = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        if (!signedIn_) {
            ASSERT_TRUE(testing::signInTheProcessSession(*standIn_));
            signedIn_ = true;
        }
    }

    void TearDown() override {
        for (const QPointer<QProcess>& process : started_) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
        UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("en"));
    }

    // `brimvale` as a file manager starts it for `files`, in `language`, its pages reachable over
    // DevTools on `port`.
    std::unique_ptr<QProcess> start(const QStringList& files, quint16 port, const char* language) {
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(language));
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"), QStringLiteral("127.0.0.1:%1").arg(port));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(BRIMVALE_EXECUTABLE), files);
        started_.push_back(process.get());
        return process;
    }

    static void quit(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    static QString text(WebPageDriver& page, const QString& expression) {
        const std::optional<json> value = page.evaluate(expression);
        return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
    }
    static QString status(WebPageDriver& page) {
        return text(page, QStringLiteral("document.getElementById('status').textContent"));
    }
    // Clicks the middle of the page's element `selector` as the pointer does.
    static bool click(WebPageDriver& page, const QString& selector) {
        const std::optional<json> at = page.evaluate(
            QStringLiteral("(() => { const e = document.querySelector(%1); if (!e) { return null; } "
                           "const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                .arg(QString::fromStdString(json(selector.toStdString()).dump())));
        return at && at->is_array() && page.click((*at)[0].get<double>(), (*at)[1].get<double>());
    }
    void shot(const QString& name) const {
        if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
            desktop_.grab(QSize(1280, 800)).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    // The largest shown window of process `pid` resized by the window manager to `size`.
    static bool resizeLargestWindow(qint64 pid, QSize size) {
        QProcess xdotool;
        xdotool.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"),
                       QStringLiteral("largest=$(for w in $(xdotool search --onlyvisible --pid %1); do "
                                      "eval $(xdotool getwindowgeometry --shell $w); echo $((WIDTH*HEIGHT)) $w; "
                                      "done | sort -n | tail -1 | cut -d' ' -f2); "
                                      "[ -n \"$largest\" ] && xdotool windowsize --sync $largest %2 %3")
                           .arg(pid)
                           .arg(size.width())
                           .arg(size.height())});
        return xdotool.waitForFinished(30000) && xdotool.exitCode() == 0;
    }
    // Whether the X server shows a window titled `title`.
    bool windowTitledShown(const QString& title) const { return desktop_.windowTitled(title).has_value(); }

    static inline ProcessStandIn* standIn_ = nullptr;
    static inline bool signedIn_ = false;
    std::vector<QPointer<QProcess>> started_;
    testing::TemporaryHome home_;
    office_test::Soffice soffice_;
    const testing::OutsideDriver desktop_{QProcessEnvironment::systemEnvironment()};
};

const char* const kFirstParagraph =
    "document.getElementById('editor').contentWindow.document.querySelector('#page p')?.textContent ?? ''";

// A letter from outside the library, opened by a file manager: where a save puts it is said as it
// opens and after the first word typed. Then New, a word, Ctrl+S, twice: the second document takes
// "Untitled 2.docx" where it was refused as a name taken.
TEST_F(OfficeFiles, ALetterFromOutsideSaysWhereASaveGoesAndTwoNewDocumentsSaveUnderFreeNames) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.app);
        const QString outside = home_.path() + QStringLiteral("/letters-") + QLatin1String(language.app);
        QDir().mkpath(outside);
        const QString letter = office_test::madeByLibreOffice(
            soffice_, home_.path(), QStringLiteral("Letter.docx"),
            office_test::flatDocument("application/vnd.oasis.opendocument.text", {},
                                      "<office:text><text:p>Dear reader,</text:p></office:text>"),
            QStringLiteral("docx:MS Word 2007 XML"), outside);
        const QString folder = QFileInfo(letter).canonicalPath();
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> process = start({letter}, port, language.app);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        ASSERT_TRUE(waitUntil([&] { return text(page, QString::fromUtf8(kFirstParagraph)) == u"Dear reader,"; },
                              kPatience));
        const bool english = QLatin1String(language.app) == QLatin1String("en");
        const QString opened =
            english ? QStringLiteral("Opened from %1. Saving puts it into the library as “Letter.docx”; the file in %1 "
                                     "stays as it was.")
                          .arg(folder)
                    : QStringLiteral("已从 %1 打开。保存会把它放入文件库，名为“Letter.docx”；%1 中的文件保持原样。").arg(folder);
        EXPECT_TRUE(waitUntil([&] { return status(page) == opened; }, kPatience)) << status(page).toStdString();
        // The keyboard is in the text as the letter shows: a word typed goes to its start.
        ASSERT_TRUE(waitUntil([&] {
            return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                                "activeElement?.id === 'page'")) == json(true);
        }));
        ASSERT_TRUE(desktop_.type(QStringLiteral("Hello ")));
        const QString unsaved =
            english ? QStringLiteral("Not saved yet. Saving puts these edits into the library as “Letter.docx”; the "
                                     "file in %1 stays as it was.")
                          .arg(folder)
                    : QStringLiteral("尚未保存。保存会把这些编辑放入文件库，名为“Letter.docx”；%1 中的文件保持原样。").arg(folder);
        EXPECT_TRUE(waitUntil([&] { return status(page) == unsaved; }, kPatience)) << status(page).toStdString();
        EXPECT_TRUE(text(page, QString::fromUtf8(kFirstParagraph)).startsWith(QStringLiteral("Hello")));
        shot(QStringLiteral("office-letter-from-outside-edited-") + QLatin1String(language.app));

        const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
        for (const QString& expected : {QString::fromUtf8(language.untitled) + QStringLiteral(".docx"),
                                        QString::fromUtf8(language.untitled) + QStringLiteral(" 2.docx")}) {
            ASSERT_TRUE(click(page, QStringLiteral("#newFile")));
            ASSERT_TRUE(waitUntil([&] {
                return page.evaluate(QStringLiteral("BV.state().current === null && document.getElementById('editor')"
                                                    ".contentWindow.document.activeElement?.id === 'page'")) == json(true);
            }, kPatience)) << status(page).toStdString();
            ASSERT_TRUE(desktop_.type(QStringLiteral("word")));
            ASSERT_TRUE(waitUntil([&] { return text(page, QString::fromUtf8(kFirstParagraph)) == u"word"; }));
            ASSERT_TRUE(desktop_.keys({QStringLiteral("ctrl+s")}));
            EXPECT_TRUE(waitUntil([&] { return status(page) == QString::fromUtf8(language.saved); }, kPatience))
                << expected.toStdString() << ": " << status(page).toStdString();
            EXPECT_EQ(text(page, QStringLiteral("BV.state().current?.name ?? ''")), expected);
            EXPECT_TRUE(QFile::exists(library + QLatin1Char('/') + expected)) << expected.toStdString();
        }
        shot(QStringLiteral("office-second-untitled-") + QLatin1String(language.app));
        quit(*process);
        QDir(library).removeRecursively();
    }
}

// A text file named fake.xlsx handed to the application: refused with a sentence, and no sheet of
// it shown (the page shows a new workbook with no name). The folder's table and a workbook of
// LibreOffice's are listed; the table clicked opens as Open… opens it; the workbook's date and
// percent read as its formats say.
TEST_F(OfficeFiles, ARefusedWorkbookShowsNothingOfItselfAndTheFoldersSpreadsheetsOpen) {
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Excel");
    QDir().mkpath(library);
    office_test::writeText(library + QStringLiteral("/Prices.csv"), "Name,Price\nApples,3\n");
    const QByteArray styles =
        R"(<number:date-style style:name="N1"><number:day number:style="long"/><number:text>/</number:text>)"
        R"(<number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>)"
        R"(<number:percentage-style style:name="N2"><number:number number:decimal-places="1" number:min-decimal-places="1" )"
        R"(number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>)"
        R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>)"
        R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>)";
    const QByteArray body =
        "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
        office_test::odsRow("Due", "<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" "
                                   "office:date-value=\"2025-01-31\"><text:p>x</text:p></table:table-cell>") +
        office_test::odsRow("Rate", "<table:table-cell table:style-name=\"ce2\" office:value-type=\"percentage\" "
                                    "office:value=\"0.125\"><text:p>x</text:p></table:table-cell>") +
        "</table:table></office:spreadsheet>";
    office_test::madeByLibreOffice(soffice_, home_.path(), QStringLiteral("Dates.xlsx"),
                                   office_test::flatDocument("application/vnd.oasis.opendocument.spreadsheet", styles, body),
                                   QStringLiteral("xlsx:Calc MS Excel 2007 XML"), library);
    const QString fake = home_.path() + QStringLiteral("/fake.xlsx");
    office_test::writeText(fake, "Name,Price\nApples,3\n");
    const QString cell = QStringLiteral(
        "document.getElementById('editor').contentWindow.document.querySelector('input[data-ref=%1]')?.value ?? ''");
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.app);
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> process = start({fake}, port, language.app);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        EXPECT_TRUE(waitUntil([&] { return status(page) == QString::fromUtf8(language.refused); }, kPatience))
            << status(page).toStdString();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current")), json(nullptr));
        EXPECT_EQ(text(page, QStringLiteral("document.getElementById('nameField').value")), QString());
        shot(QStringLiteral("office-refused-workbook-") + QLatin1String(language.app));

        const QString files = QStringLiteral(
            "Array.from(document.querySelectorAll('#documents li:not(.empty)'), (li) => li.textContent).join('|')");
        EXPECT_TRUE(waitUntil([&] { return text(page, files) == u"Dates.xlsx|Prices.csv"; }, kPatience))
            << text(page, files).toStdString();
        ASSERT_TRUE(click(page, QStringLiteral("#documents li:nth-child(2)")));
        const QString read =
            QLatin1String(language.app) == QLatin1String("en")
                ? QStringLiteral("Read from “Prices.csv”. Saving puts it into the library as “Prices.xlsx”; “Prices.csv” "
                                 "stays as it was.")
                : QStringLiteral("已从“Prices.csv”读取。保存时会以“Prices.xlsx”存入文件库；“Prices.csv”保持原样。");
        EXPECT_TRUE(waitUntil([&] { return status(page) == read; }, kPatience)) << status(page).toStdString();
        EXPECT_EQ(text(page, cell.arg(QStringLiteral("A2"))), QStringLiteral("Apples"));
        ASSERT_TRUE(click(page, QStringLiteral("#documents li:nth-child(1)")));
        EXPECT_TRUE(waitUntil([&] { return text(page, cell.arg(QStringLiteral("B1"))) == u"31/01/2025"; }, kPatience))
            << text(page, cell.arg(QStringLiteral("B1"))).toStdString();
        EXPECT_EQ(text(page, cell.arg(QStringLiteral("B2"))), QStringLiteral("12.5%"));
        shot(QStringLiteral("office-number-formats-") + QLatin1String(language.app));
        quit(*process);
    }
}

// Delete on a library document asks first, on Cancel, in the app's language: reached by a click
// and by Tab and Return, the question answered at once with Return or Space keeps the file, in
// the folder and in the library's list. "Move to Trash" clicked moves it to the Trash.
TEST_F(OfficeFiles, DeleteAsksFirstOnCancelAndMoveToTrashMovesTheDocumentToTheTrash) {
    struct Asked {
        const char* app;
        const char* title;
        const char* question;
        const char* cancel;
    };
    const Asked kAsked[] = {
        {"en", "Move to Trash", "Move this file to the Trash?", "Cancel"},
        {"zh-Hans", "移到废纸篓", "将此文件移到废纸篓？", "取消"},
    };
    // The question's buttons are found as a screen reader finds them, over an accessibility bus
    // on the session bus the application uses.
    QProcess accessibilityBus;
    accessibilityBus.setProcessChannelMode(QProcess::ForwardedChannels);
    accessibilityBus.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    ASSERT_TRUE(accessibilityBus.waitForStarted(30000));
    const std::unique_ptr<QProcess, void (*)(QProcess*)> endsWithTheTest(&accessibilityBus, [](QProcess* bus) {
        bus->terminate();
        bus->waitForFinished(10000);
    });
    enum class Reach { click, tabAndReturn };
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
    const QString files = QStringLiteral(
        "Array.from(document.querySelectorAll('#documents li:not(.empty)'), (li) => li.textContent).join('|')");
    const auto trashList = [&] {
        QProcess list;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        list.setProcessEnvironment(environment);
        list.start(QStringLiteral("trash-list"), {});
        list.waitForFinished(30000);
        return QString::fromUtf8(list.readAllStandardOutput());
    };
    for (const Asked& asked : kAsked) {
        SCOPED_TRACE(asked.app);
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        const QString name = QStringLiteral("Minutes-%1.docx").arg(QLatin1String(asked.app));
        const QString letter = office_test::madeByLibreOffice(
            soffice_, home_.path(), name,
            office_test::flatDocument("application/vnd.oasis.opendocument.text", {},
                                      "<office:text><text:p>Minutes of the meeting</text:p></office:text>"),
            QStringLiteral("docx:MS Word 2007 XML"), library);
        const quint16 port = WebPageDriver::freePort();
        // The application tells the bus what it shows, as it does for a screen reader.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        std::unique_ptr<QProcess> process = start({letter}, port, asked.app);
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        ASSERT_TRUE(waitUntil(
            [&] {
                return text(page, QString::fromUtf8(kFirstParagraph)) == u"Minutes of the meeting" &&
                       page.evaluate(QStringLiteral("BV.state().current?.inLibrary === true")) == json(true);
            },
            kPatience));
        ASSERT_TRUE(waitUntil([&] { return text(page, files) == name; }, kPatience)) << text(page, files).toStdString();
        // The window at its smallest, as the question is looked at.
        ASSERT_TRUE(resizeLargestWindow(process->processId(), QSize(880, 620)));
        const QString title = QString::fromUtf8(asked.title);
        const auto questionWindow = [&]() -> std::optional<testing::OutsideElement> {
            return desktop_.find(process->processId(), [&](const testing::OutsideElement& e) {
                return (e.role == QLatin1String("dialog") || e.role == QLatin1String("alert")) && e.name == title;
            });
        };
        // The question as it opens: its sentence, and the keyboard on Cancel.
        const auto asksOnCancel = [&] {
            return waitUntil(
                [&] {
                    const auto cancel = desktop_.find(process->processId(), QStringLiteral("push button"),
                                                      QString::fromUtf8(asked.cancel));
                    return windowTitledShown(title) && cancel && cancel->focused &&
                           desktop_.find(process->processId(), QStringLiteral("label"),
                                         QString::fromUtf8(asked.question))
                               .has_value();
                },
                kPatience);
        };
        const auto activeId = [&] { return text(page, QStringLiteral("document.activeElement?.id ?? ''")); };
        const struct {
            Reach reach;
            const char* key;
        } kWays[] = {{Reach::click, "Return"}, {Reach::tabAndReturn, "space"}, {Reach::click, "space"},
                     {Reach::tabAndReturn, "Return"}};
        for (const auto& way : kWays) {
            SCOPED_TRACE(way.key);
            if (way.reach == Reach::click) {
                ASSERT_TRUE(click(page, QStringLiteral("#deleteFile")));
            } else {
                // From the name field, Tab by Tab to Delete, then Return.
                ASSERT_TRUE(click(page, QStringLiteral("#nameField")));
                ASSERT_TRUE(waitUntil([&] { return activeId() == u"nameField"; }, kPatience));
                for (int tabs = 0; tabs < 8 && activeId() != u"deleteFile"; ++tabs) {
                    const QString before = activeId();
                    ASSERT_TRUE(desktop_.keys({QStringLiteral("Tab")}));
                    ASSERT_TRUE(waitUntil([&] { return activeId() != before; }, kPatience));
                }
                ASSERT_EQ(activeId(), QStringLiteral("deleteFile"));
                ASSERT_TRUE(desktop_.keys({QStringLiteral("Return")}));
            }
            if (!asksOnCancel()) {
                shot(QStringLiteral("office-delete-no-question-") + QLatin1String(asked.app));
                std::string seen = windowTitledShown(title) ? "window shown; " : "no window; ";
                for (const testing::OutsideElement& e : desktop_.tree(process->processId())) {
                    if (e.visible && !e.name.isEmpty()) {
                        seen += (e.role + QLatin1Char('=') + e.name + (e.focused ? QStringLiteral("*") : QString()) +
                                 QStringLiteral("; ")).toStdString();
                    }
                }
                FAIL() << "no question on Cancel: " << seen;
            }
            shot(QStringLiteral("office-delete-question-") + QLatin1String(asked.app));
            ASSERT_TRUE(desktop_.keys({QString::fromLatin1(way.key)}));
            ASSERT_TRUE(waitUntil([&] { return !windowTitledShown(title); }, kPatience));
            // Answered: the page takes keys again, and the document is where it was.
            ASSERT_TRUE(waitUntil(
                [&] { return page.evaluate(QStringLiteral("document.getElementById('editor').inert")) == json(false); },
                kPatience));
            EXPECT_TRUE(QFile::exists(letter));
            EXPECT_EQ(text(page, files), name);
            EXPECT_EQ(text(page, QStringLiteral("BV.state().current?.name ?? ''")), name);
        }
        EXPECT_FALSE(trashList().contains(QFileInfo(letter).absoluteFilePath()));

        ASSERT_TRUE(click(page, QStringLiteral("#deleteFile")));
        ASSERT_TRUE(asksOnCancel());
        const std::optional<testing::OutsideElement> window = questionWindow();
        ASSERT_TRUE(window.has_value());
        const std::optional<testing::OutsideElement> moveToTrash =
            desktop_.find(process->processId(), QStringLiteral("push button"), title);
        ASSERT_TRUE(moveToTrash.has_value());
        ASSERT_TRUE(desktop_.click(moveToTrash->frame.center() + desktop_.misplacement(*window, title)));
        EXPECT_TRUE(waitUntil([&] { return !QFile::exists(letter); }, kPatience));
        EXPECT_TRUE(waitUntil([&] { return text(page, files).isEmpty(); }, kPatience)) << text(page, files).toStdString();
        EXPECT_TRUE(trashList().contains(QFileInfo(letter).absoluteFilePath())) << trashList().toStdString();
        quit(*process);
    }
}

}  // namespace
}  // namespace brimvale
