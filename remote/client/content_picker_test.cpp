// The content picker: its rules, and the sheet driven with QTest against a controller connected
// to a scripted host.
#include "remote/client/content_picker.h"

#include "foundation/localization/app_language_model.h"
#include "media/stream_quality_controls.h"
#include "remote/client/content_picker_model.h"
#include "remote/client/scripted_host_fixture.h"
#include "testing/support/cut_texts.h"
#include "testing/support/pixel_contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace brimvale {
namespace {

using namespace client_test;

// Builds a window as the host would list it. Two calls with the same process id above 0 make two
// windows of one app; the bundle id follows the app name, so a test that wants no app at all has
// to clear it afterwards.
RemoteWindow window(std::uint32_t id, std::int32_t process, const QString& app, const QString& title,
                    double width = 800, double height = 600) {
    RemoteWindow w;
    w.id = id;
    w.processID = process;
    w.appName = app;
    w.title = title;
    w.bundleID = QStringLiteral("org.example.") + app;
    w.width = width;
    w.height = height;
    return w;
}

// The three Mail windows share process 7 and have areas of 480000, 960000 and 960000. Window 2
// replaces window 1, and window 3 is only equal, so window 2 stays. Clock and Atlas both have
// process 0 and must not be merged, which leaves three choices: Atlas 5, Clock 4, Mail 2.
TEST(ContentPickerRules, OneChoicePerAppByLargestWindowSortedByName) {
    const std::vector<RemoteWindow> choices = content_picker::appChoices({
        window(1, 7, QStringLiteral("Mail"), QStringLiteral("small"), 800, 600),
        window(2, 7, QStringLiteral("Mail"), QStringLiteral("big"), 1200, 800),
        window(3, 7, QStringLiteral("Mail"), QStringLiteral("big too"), 1200, 800),
        window(4, 0, QStringLiteral("Clock"), QStringLiteral("a")),
        window(5, 0, QStringLiteral("Atlas"), QStringLiteral("b")),
    });
    // Only the ids are compared, in order, so one check covers the sorting, the merging and which
    // window stands for Mail.
    std::vector<std::uint32_t> ids;
    for (const RemoteWindow& w : choices) {
        ids.push_back(w.id);
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{5, 4, 2}));
}

// Search runs on the app name, a space and the display title. Notes has no title, so its app name
// stands in and the text searched is "Notes Notes", which is why "notes notes" finds window 3. A
// search of spaces trims to nothing and keeps the whole list.
TEST(ContentPickerRules, SearchMatchesAppNameAndTitle) {
    const std::vector<RemoteWindow> windows = {
        window(1, 1, QStringLiteral("Safari"), QStringLiteral("Start")),
        window(2, 2, QStringLiteral("Mail"), QStringLiteral("Inbox (3)")),
        window(3, 3, QStringLiteral("Notes"), QString()),
    };
    struct Case {
        QString search;
        std::vector<std::uint32_t> ids;
    };
    const Case cases[] = {
        {QStringLiteral(" safari\n"), {1}},
        {QStringLiteral("inbox"), {2}},
        {QStringLiteral("notes notes"), {3}},
        {QStringLiteral("   "), {1, 2, 3}},
        {QStringLiteral("nothing"), {}},
    };
    for (const Case& c : cases) {
        // Names the search in a failure message, since the cases share the same check.
        SCOPED_TRACE(c.search.toStdString());
        std::vector<std::uint32_t> ids;
        for (const RemoteWindow& w : content_picker::filteredWindows(windows, c.search)) {
            ids.push_back(w.id);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

// Checks three situations: tight limits with a current size that is a preset, no limits with a
// size that is none, and 4K limits that let one laptop preset through and stop another.
TEST(ContentPickerRules, TheSizeMenuKeepsWhatTheHostAccepts) {
    // Reduces the rows to strings. The custom row comes without a label, as the picker words it,
    // so it is written here as "custom" and its width to tell it from a preset.
    const auto labels = [](const std::optional<DesktopSizeLimits>& limits, DesktopSize current) {
        std::vector<QString> rows;
        for (const content_picker::PresetRow& row : content_picker::presetRows(limits, current)) {
            rows.push_back(row.label.isEmpty() ? QStringLiteral("custom ") + QString::number(row.size.width)
                                               : row.label);
        }
        return rows;
    };
    // The pixel limit 2764800 is 1920 × 1440, so both remaining presets fit. The current size 1920
    // × 1080 is one of them, and no custom row follows.
    EXPECT_EQ(labels(DesktopSizeLimits{1920, 1440, 2764800, true}, DesktopSize{1920, 1080}),
              (std::vector<QString>{QString::fromUtf8("1920 \u00d7 1080"), QString::fromUtf8("1920 \u00d7 1200")}));
    // Without limits no preset is filtered out. 1900 × 1000 matches none of them, so the 18 rows
    // are 17 presets and the custom row, which comes last.
    const std::vector<QString> custom = labels(std::nullopt, DesktopSize{1900, 1000});
    EXPECT_EQ(custom.back(), QStringLiteral("custom 1900"));
    EXPECT_EQ(custom.size(), 18u) << "the whole catalogue and the custom size";
    // 3024 × 1964 fits within 3840 × 2160. 3456 × 2234 has 7720704 pixels, under the limit of
    // 8294400, but its height is above 2160, so each side has to be checked as well as the area.
    const std::vector<QString> fourK = labels(DesktopSizeLimits{3840, 2160, 8294400, true}, DesktopSize{1920, 1080});
    EXPECT_NE(std::find(fourK.begin(), fourK.end(), QString::fromUtf8("3024 \u00d7 1964 \u00b7 14-inch MacBook Pro")),
              fourK.end());
    EXPECT_EQ(std::find(fourK.begin(), fourK.end(), QString::fromUtf8("3456 \u00d7 2234 \u00b7 16-inch MacBook Pro")),
              fourK.end());
}

// Parsing settles only whether the text is a whole number. A minus sign is accepted here, and
// -1920 is refused later by the range check in startControl. Spaces are not trimmed, and twenty
// nines pass as digits but overflow 64 bits, whose largest signed value has 19 digits.
TEST(ContentPickerRules, TypedDimensions) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"+2560", 2560}, {"1440", 1440}, {"-1920", -1920}, {" 2560", std::nullopt},
        {"2560px", std::nullopt}, {"", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(content_picker::parsedDimension(QString::fromUtf8(text)), value);
    }
}

// Drives a real ContentPicker against the scripted host. A test first changes windows_ or
// decodesHevc_ if it needs to, then calls connectWithWindows, then open; the catalog is built from
// windows_ at the moment it is sent, so a later change to the list reaches the client only with
// another catalog.
class ContentPickerTest : public ScriptedHostFixture {
protected:
    void addDependencies(RemoteClient::Dependencies& d) override {
        // Captures the fixture and not the flag's value, so a test can set decodesHevc_ after the
        // client has been given this function.
        d.decodesHevc = [this] { return decodesHevc_; };
    }
    // Connected, with the host's windows known to the controller.
    void connectWithWindows(QStringList capabilities, std::optional<DesktopSizeLimits> limits = std::nullopt) {
        // An ASSERT in a helper leaves only the helper: the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(connectToHost().has_value());
        TolmMessage welcome = welcomeWith(std::move(capabilities));
        // The limits travel in the welcome, so they have to be set before it is sent. With nullopt
        // the host states none.
        welcome.desktopSizeLimits = limits;
        host_->send(welcome);
        // The catalog goes out only once the client counts as connected, so it cannot overtake the
        // handling of the welcome.
        ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
        sendCatalog();
    }
    // Sends windows alone. A test that needs displays too builds its own catalog message.
    void sendCatalog() {
        TolmMessage catalog{QString(tolm_types::kCatalog)};
        catalog.windows = windows_;
        host_->send(catalog);
        // Tests open the sheet straight after this and expect its rows, so the catalog has to be
        // taken in before returning.
        settle();
    }
    std::unique_ptr<ContentPicker> open() {
        // The callback counts calls in opened_, which lets a test tell a start under way from a
        // refused one. The picker refers to both the client and this fixture, so it must not
        // outlive the test body that holds it.
        auto picker = std::make_unique<ContentPicker>(*client_, [this] { ++opened_; });
        picker->show();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        return picker;
    }
    // The row counts from the top of the list as shown, sorted and filtered, and is not an index
    // into windows_: with the default windows row 0 is Browser, id 12, though Editor comes first
    // in the vector.
    void clickRow(ContentPicker& picker, int row) {
        auto* list = picker.findChild<QListView*>(QStringLiteral("appList"));
        // visualRect answers in viewport coordinates, so the click has to go to the viewport; sent
        // to the list itself it would be off by the frame.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Looks a label up by object name, so the names set in the sheet are part of what these tests
    // depend on.
    static QString text(ContentPicker& picker, const char* name) {
        return picker.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    void screenshot(ContentPicker& picker, const QString& name) {
        const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOTS");
        // Pictures are written only when BRIMVALE_SCREENSHOTS names a folder; an ordinary run
        // saves nothing here and checks nothing either.
        if (!folder.isEmpty()) {
            picker.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    // Five apps with a process each, so none are merged. They are deliberately not in name order:
    // the list shows 12, 15, 11, 13, 14, and a test that clicks rows 0 and 3 ticks Browser and
    // Mail.
    std::vector<RemoteWindow> windows_ = {
        window(11, 101, QStringLiteral("Editor"), QStringLiteral("notes.txt")),
        window(12, 102, QStringLiteral("Browser"), QStringLiteral("Start page")),
        window(13, 103, QStringLiteral("Mail"), QStringLiteral("Inbox")),
        window(14, 104, QStringLiteral("Terminal"), QStringLiteral("bash")),
        window(15, 105, QStringLiteral("Calendar"), QStringLiteral("December")),
    };
    // Raised by the picker's onOpen callback; still 0 after a refused start.
    int opened_ = 0;
    bool decodesHevc_ = false;
};

// Every word the sheet shows a person or a screen reader: its title, the labels and buttons shown,
// each choice of its menus, the fields' placeholders and the spoken names of what is shown.
QStringList wordsShown(const ContentPicker& picker) {
    // The title is added by hand because findChildren returns the widgets inside the picker and
    // not the picker itself.
    QStringList words{picker.windowTitle()};
    for (const QWidget* widget : picker.findChildren<QWidget*>()) {
        // isVisibleTo asks whether a widget would show along with the picker, so one scrolled out
        // of view still counts, while one hidden on purpose does not. Its words would otherwise be
        // reported as left in the wrong language.
        if (!widget->isVisibleTo(&picker)) {
            continue;
        }
        // Taken from every shown widget, before the type is looked at, as a plain container may
        // carry a spoken name too.
        words << widget->accessibleName() << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            words << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            words << button->text();
        } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            words << field->placeholderText();
        } else if (const auto* menu = qobject_cast<const QComboBox*>(widget)) {
            // Goes through the closed menu's entries as well as the current one, so an entry left
            // in the old language is found without opening the menu.
            for (int i = 0; i < menu->count(); ++i) {
                words << menu->itemText(i);
            }
        }
    }
    // Widgets with no spoken name or tooltip add empty strings; these are not words shown to
    // anyone.
    words.removeAll(QString());
    return words;
}

// A live switch of the app language, made as Settings makes it, says the stream settings again in
// place, with the sheet's own words, and keeps what the person chose: Custom quality, the details
// open, the app checked. Each word reads in the language of the moment and never in the other.
TEST_F(ContentPickerTest, ALiveLanguageSwitchSaysTheStreamSettingsAgainAndKeepsTheChoice) {
    AppLanguageModel language;
    // Set outright, so that the starting language does not depend on the machine or on an earlier
    // test.
    language.setLanguage(AppLanguage::english);
    // Runs on every way out, an ASSERT that returns early included, so Chinese does not stay set
    // after the test. It is declared after the model it uses and so is destroyed before it.
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    // The codec menu is among the words checked below, so both sides have to support HEVC: this
    // flag for the client, the "hevc" capability for the host.
    decodesHevc_ = true;
    connectWithWindows({"multiAppV1", "multiAppStreamingV1", "displayMirrorV1", "streamTuning", "hevc"});
    auto picker = open();
    // Ticks Browser, id 12. The table's "1 selected · 3 available slots" depends on this click.
    clickRow(*picker, 0);
    auto* controls = picker->findChild<StreamQualityControls*>(QStringLiteral("streamQualityControls"));
    ASSERT_NE(controls, nullptr);
    auto* quality = controls->findChild<QComboBox*>(QStringLiteral("qualityPicker"));
    quality->setFocus();
    // End moves a closed combo box to its last entry, which has to be Custom; the target bitrate
    // and video resolution words below belong to that choice.
    QTest::keyClick(quality, Qt::Key_End);
    ASSERT_EQ(controls->configuration().quality, VideoQuality::custom);
    QTest::mouseClick(controls->findChild<QToolButton*>(QStringLiteral("streamDetailsToggle")), Qt::LeftButton);
    ASSERT_TRUE(controls->detailsExpanded());
    // A precondition: were the codec menu hidden, wordsShown would skip it and its lines in the
    // table could not be found.
    ASSERT_TRUE(controls->findChild<QWidget*>(QStringLiteral("codecPicker"))->isVisibleTo(picker.get()));

    // English on the left, Chinese on the right. Each entry must equal one whole string that some
    // widget shows, since the list is searched for equal strings and not for parts: "Desktop" is
    // not found in "Desktop size".
    const std::pair<QString, QString> words[] = {
        {QStringLiteral("Quality"), QStringLiteral("画质")},
        {QStringLiteral("Economy"), QStringLiteral("节省带宽")},
        {QStringLiteral("Balanced"), QStringLiteral("均衡")},
        {QStringLiteral("Custom"), QStringLiteral("自定")},
        {QStringLiteral("Choose the target bitrate and video resolution without changing the desktop’s logical size."),
         QStringLiteral("选择目标码率和视频分辨率，桌面的逻辑尺寸保持不变。")},
        {QStringLiteral("Target bitrate"), QStringLiteral("目标码率")},
        {QStringLiteral("Target bitrate in Mbps"), QStringLiteral("目标码率（Mbps）")},
        {QStringLiteral("Video resolution"), QStringLiteral("视频分辨率")},
        {QStringLiteral("100% (full resolution)"), QStringLiteral("100%（全分辨率）")},
        {QStringLiteral("Stream details"), QStringLiteral("串流详情")},
        {QStringLiteral("Video codec"), QStringLiteral("视频编码")},
        {QStringLiteral("Prefer HEVC"), QStringLiteral("优先 HEVC")},
        {QStringLiteral("Compatible H.264"), QStringLiteral("兼容 H.264")},
        {QStringLiteral("Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates "
                        "depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. "
                        "Actual usage varies with content."),
         QStringLiteral("帧率越低，占用带宽越少。静止的画面几乎不耗流量。预设码率取决于画质、分辨率和帧率；"
                        "自定义码率保持你选择的目标值。实际用量因内容而异。")},
        {QStringLiteral("Remote content"), QStringLiteral("远程内容")},
        {QStringLiteral("Choose apps"), QStringLiteral("选择应用")},
        {QStringLiteral("Refresh windows"), QStringLiteral("刷新窗口")},
        {QStringLiteral("Search apps or windows"), QStringLiteral("搜索应用或窗口")},
        {QStringLiteral("Windows return to their original positions and sizes when control ends."),
         QStringLiteral("控制结束后，窗口会恢复到原来的位置和大小。")},
        {QStringLiteral("Capture mode"), QStringLiteral("捕获模式")},
        {QStringLiteral("Desktop"), QStringLiteral("桌面")},
        {QStringLiteral("App Windows"), QStringLiteral("应用窗口")},
        {QStringLiteral("Show each app’s windows and dialogs on a dedicated desktop."),
         QStringLiteral("在专用桌面上显示每个应用的窗口和对话框。")},
        {QStringLiteral("Desktop size"), QStringLiteral("桌面大小")},
        {QStringLiteral("Preset"), QStringLiteral("预设")},
        {QStringLiteral("Width"), QStringLiteral("宽度")},
        {QStringLiteral("Ultrawide"), QStringLiteral("超宽屏")},
        {QStringLiteral("2560 × 1664 · 13-inch MacBook Air"), QStringLiteral("2560 × 1664 · 13 英寸 MacBook Air")},
        {QStringLiteral("Quality and bandwidth"), QStringLiteral("画质和带宽")},
        {QStringLiteral("Frame rate"), QStringLiteral("帧率")},
        {QStringLiteral("30 fps"), QStringLiteral("30 帧/秒")},
        {QStringLiteral("1 selected · 3 available slots"), QStringLiteral("已选择 1 个 · 可用位置 3 个")},
        {QStringLiteral("Cancel"), QStringLiteral("取消")},
        {QStringLiteral("Add and open"), QStringLiteral("添加并打开")},
    };
    // Returns the expected words that are missing, or whose counterpart in the other language is
    // still on show. The second test catches a widget that was added anew beside an old one. An
    // empty result means the sheet reads wholly right, and anything else names the lines at fault
    // in the failure message.
    const auto misread = [&](bool chinese) {
        const QStringList shown = wordsShown(*picker);
        QStringList wrong;
        for (const auto& [inEnglish, inChinese] : words) {
            const QString& said = chinese ? inChinese : inEnglish;
            const QString& other = chinese ? inEnglish : inChinese;
            if (!shown.contains(said) || shown.contains(other)) {
                wrong << said;
            }
        }
        return wrong;
    };
    EXPECT_EQ(misread(false), QStringList());
    QApplication::processEvents();  // the layouts the clicks asked for
    EXPECT_EQ(testing::cutTexts(*picker), QStringList());
    testing::keepScreenshot(picker->grab().toImage(), QStringLiteral("content-picker-quality-en"));

    // Two switches: the way back shows that the sheet can be worded again from Chinese too, and
    // not just once from its first state.
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "to zh-Hans" : "back to English");
        language.setLanguage(chinese ? AppLanguage::simplifiedChinese : AppLanguage::english);
        // Polled, as the new words need not all be in place when setLanguage returns. The message
        // calls misread again to list what is wrong after the wait.
        EXPECT_TRUE(waitUntil([&] { return misread(chinese).isEmpty(); }))
            << misread(chinese).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(picker->findChild<StreamQualityControls*>(QStringLiteral("streamQualityControls")), controls)
            << "the controls were made anew";
        EXPECT_EQ(controls->configuration().quality, VideoQuality::custom);
        // Custom is the last of four entries. Wording a menu again can reset its current row, so
        // the row shown is checked apart from the quality held in the configuration.
        EXPECT_EQ(quality->currentIndex(), 3);
        EXPECT_TRUE(controls->detailsExpanded());
        EXPECT_TRUE(controls->findChild<QWidget*>(QStringLiteral("streamDetails"))->isVisibleTo(picker.get()));
        EXPECT_EQ(picker->selectedAppIDs(), (std::set<std::uint32_t>{12}));
        // The layouts the new words asked for may take more than one turn of a loaded machine.
        QStringList cut;
        // cut is captured by reference, so the message shows the texts still cut off at the last
        // try.
        EXPECT_TRUE(waitUntil([&] {
            cut = testing::cutTexts(*picker);
            return cut.isEmpty();
        })) << cut.join(QLatin1Char('\n')).toStdString();
        testing::keepScreenshot(picker->grab().toImage(), chinese ? QStringLiteral("content-picker-quality-zh-Hans")
                                                                  : QStringLiteral("content-picker-quality-en-again"));
        // The sections whole, the open details below the sheet's fold included.
        testing::keepScreenshot(picker->findChild<QScrollArea*>()->widget()->grab().toImage(),
                                chinese ? QStringLiteral("content-picker-quality-zh-Hans-sections")
                                        : QStringLiteral("content-picker-quality-en-sections"));
    }
}

// Filtering changes what the list shows and leaves the ticks alone, so an app ticked before a
// search is still ticked when its row is out of sight.
TEST_F(ContentPickerTest, SearchFiltersRowsAndKeepsTheSelection) {
    connectWithWindows({"multiAppV1", "multiAppStreamingV1", "streamTuning"});
    auto picker = open();
    EXPECT_TRUE(host_->next(QString(tolm_types::kCatalog)).has_value()) << "opening asks for fresh windows";
    // Name order: Browser, Calendar, Editor, Mail, Terminal.
    EXPECT_EQ(picker->listedWindowIDs(), (std::vector<std::uint32_t>{12, 15, 11, 13, 14}));
    clickRow(*picker, 0);
    EXPECT_EQ(picker->selectedAppIDs(), (std::set<std::uint32_t>{12}));
    // The slot count does not go down with ticks: one app is ticked and 3 slots are still named.
    EXPECT_EQ(text(*picker, "selectionCount"), QString::fromUtf8("1 selected \u00b7 3 available slots"));

    auto* search = picker->findChild<QLineEdit*>(QStringLiteral("appSearch"));
    // "inb" is in no app name; Mail is found through its window title, "Inbox".
    QTest::keyClicks(search, QStringLiteral("inb"));
    EXPECT_EQ(picker->listedWindowIDs(), (std::vector<std::uint32_t>{13}));
    EXPECT_EQ(picker->selectedAppIDs(), (std::set<std::uint32_t>{12})) << "hidden rows stay selected";
    // keyClicks adds to what the field holds, so without clearing, the next search would be
    // "inbzzz".
    search->clear();
    QTest::keyClicks(search, QStringLiteral("zzz"));
    EXPECT_TRUE(picker->listedWindowIDs().empty());
    screenshot(*picker, QStringLiteral("content-picker-no-match"));
    search->clear();
    screenshot(*picker, QStringLiteral("content-picker-apps"));
}

// A program that names no application (an X client that sets no class) is listed by its window's
// title, in its place by that name, rather than as an empty bold line.
TEST_F(ContentPickerTest, AWindowWhoseProgramNamesNoAppIsListedByItsTitle) {
    // Added before connecting, so that the first catalog already has it. Process 106 is its own,
    // which keeps it from being merged with another window.
    windows_.push_back(window(16, 106, QString(), QStringLiteral("Disk usage")));
    // The helper would leave the prefix "org.example." here; cleared, the window names no
    // application in any field.
    windows_.back().bundleID.clear();
    connectWithWindows({"multiAppV1", "multiAppStreamingV1", "streamTuning"});
    auto picker = open();
    // "Disk usage" sorts between Calendar and Editor, which puts id 16 third. Sorted by its empty
    // app name it would have come first.
    EXPECT_EQ(picker->listedWindowIDs(), (std::vector<std::uint32_t>{12, 15, 16, 11, 13, 14}));
    auto* list = picker->findChild<QListView*>(QStringLiteral("appList"));
    const QModelIndex row = list->model()->index(2, 0);
    EXPECT_EQ(row.data().toString(), QStringLiteral("Disk usage"));
    auto* search = picker->findChild<QLineEdit*>(QStringLiteral("appSearch"));
    // The title is searched even when there is no app name in front of it.
    QTest::keyClicks(search, QStringLiteral("disk"));
    EXPECT_EQ(picker->listedWindowIDs(), (std::vector<std::uint32_t>{16}));
    search->clear();
    screenshot(*picker, QStringLiteral("content-picker-untitled-app"));
}

// With no windows at all the list gives way to a label that says what to do next, and that label
// must not send the user to a permission.
TEST_F(ContentPickerTest, AnEmptyWindowListAsksNoPermissionThisDesktopDoesNotHave) {
    // Emptied before connecting, so the host sends a catalog whose window list is present but
    // empty.
    windows_.clear();
    connectWithWindows({"multiAppV1"});
    auto picker = open();
    auto* empty = picker->findChild<QLabel*>(QStringLiteral("emptyAppList"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    // The whole sentence is compared, so a change to its English wording has to be made here as
    // well.
    EXPECT_EQ(empty->text(), QStringLiteral("No windows available. Open an app on the remote computer and refresh."));
    EXPECT_FALSE(empty->text().contains(QStringLiteral("Screen Recording")));
}

TEST_F(ContentPickerTest, NoMoreAppsThanFreeSlotsCanBeChecked) {
    connectWithWindows({"multiAppV1"});
    auto picker = open();
    // Five clicks for three slots: Browser, Calendar and Editor are ticked, and the clicks on Mail
    // and Terminal do nothing.
    for (int row = 0; row < 5; ++row) {
        clickRow(*picker, row);
    }
    EXPECT_EQ(picker->selectedAppIDs().size(), 3u);
    EXPECT_EQ(text(*picker, "selectionCount"), QString::fromUtf8("3 selected \u00b7 3 available slots"));
    // A selected row can still be cleared; then another may be checked.
    clickRow(*picker, 0);
    // Clearing works while the slots are full because toggleSelection tries to remove an id before
    // it counts. That frees one slot, which the click on row 4, Terminal, then takes.
    EXPECT_EQ(picker->selectedAppIDs().size(), 2u);
    clickRow(*picker, 4);
    EXPECT_EQ(picker->selectedAppIDs().size(), 3u);

    // Without workspaces only one app at a time.
    host_ = std::make_unique<ScriptedHost>();
    SetUp();
    connectWithWindows({});
    auto single = open();
    clickRow(*single, 0);
    clickRow(*single, 1);
    // Only the number is checked, not which of the two clicked apps is the one left ticked.
    EXPECT_EQ(single->selectedAppIDs().size(), 1u);
    // The button's words follow the capabilities: it reads "Add and open" for a host that offers
    // multiAppV1 and multiAppStreamingV1, as other tests here check.
    EXPECT_EQ(single->findChild<QPushButton*>(QStringLiteral("startControl"))->text(), QStringLiteral("Start control"));
}

// The limits from the welcome have to reach the menu, and a choice in the menu has to reach the
// typed fields and the draft.
TEST_F(ContentPickerTest, ThePresetMenuFollowsTheHostsLimits) {
    connectWithWindows({"multiAppV1", "streamTuning"}, DesktopSizeLimits{1920, 1440, 2764800, true});
    auto picker = open();
    auto* preset = picker->findChild<QComboBox*>(QStringLiteral("desktopPreset"));
    QStringList items;
    for (int i = 0; i < preset->count(); ++i) {
        items << preset->itemText(i);
    }
    // Group titles take up entries of their own, at 0 and 2, so the presets are at 1 and 3. The
    // draft's size, 800 × 640, is no preset and gets the custom entry at 4.
    EXPECT_EQ(items, (QStringList{QStringLiteral("16:9"), QString::fromUtf8("1920 \u00d7 1080"),
                                  QStringLiteral("16:10"), QString::fromUtf8("1920 \u00d7 1200"),
                                  QString::fromUtf8("Custom \u00b7 800 \u00d7 640")}));
    EXPECT_EQ(preset->currentIndex(), 4) << "the current size is shown as chosen";
    // Emits the signal a user's choice emits; setCurrentIndex would not emit activated. Entry 1 is
    // 1920 × 1080, as entry 0 is a title.
    preset->activated(1);
    EXPECT_EQ(picker->findChild<QLineEdit*>(QStringLiteral("desktopWidth"))->text(), QStringLiteral("1920"));
    EXPECT_EQ(picker->findChild<QLineEdit*>(QStringLiteral("desktopHeight"))->text(), QStringLiteral("1080"));
    // The draft follows at once, without waiting for the start button.
    EXPECT_EQ(picker->draft().size, (DesktopSize{1920, 1080}));
    screenshot(*picker, QStringLiteral("content-picker-limits"));
}

// Switching between Desktop and App Windows keeps the sheet's size and the mode buttons where they
// are: under a window manager a sheet of another height is placed anew, and the buttons jump.
TEST_F(ContentPickerTest, SwitchingBetweenDesktopAndAppWindowsMovesNothing) {
    // displayMirrorV1 is what makes the Desktop choice worth offering; the check that its button
    // is visible stands on it.
    connectWithWindows({"multiAppV1", "multiAppStreamingV1", "displayMirrorV1"});
    TolmMessage catalog{QString(tolm_types::kCatalog)};
    catalog.windows = windows_;
    // The displays need a message of their own, since sendCatalog carries windows only. The
    // windows are repeated in it beside the one display.
    catalog.displays = std::vector<RemoteDisplay>{{QStringLiteral("1"), QStringLiteral("Display 1"), 1280, 800}};
    host_->send(catalog);
    settle();
    auto picker = open();
    auto* desktop = picker->findChild<QToolButton*>(QStringLiteral("captureModeDisplay"));
    auto* apps = picker->findChild<QToolButton*>(QStringLiteral("captureModeApplication"));
    auto* start = picker->findChild<QPushButton*>(QStringLiteral("startControl"));
    ASSERT_TRUE(desktop && apps && start);
    ASSERT_TRUE(desktop->isVisible());
    // Writes the sheet's size and the places of the Desktop and start buttons as one string, so a
    // mismatch prints both layouts in full. mapTo measures from the sheet's corner, so a sheet
    // moved on the screen does not count as a jump.
    const auto place = [&] {
        return QStringList{QStringLiteral("%1x%2").arg(picker->width()).arg(picker->height()),
                           QStringLiteral("desktop at %1,%2").arg(desktop->mapTo(picker.get(), QPoint()).x())
                               .arg(desktop->mapTo(picker.get(), QPoint()).y()),
                           QStringLiteral("start at %1,%2").arg(start->mapTo(picker.get(), QPoint()).x())
                               .arg(start->mapTo(picker.get(), QPoint()).y())}
            .join(QStringLiteral(", "));
    };
    const QString before = place();
    // Desktop, apps, desktop: whichever mode the sheet opens in, this order makes a switch in both
    // directions.
    for (QToolButton* mode : {desktop, apps, desktop}) {
        QTest::mouseClick(mode, Qt::LeftButton);
        // A changed layout is applied when events are processed; measured before that, the old
        // places would pass even if the buttons were about to move.
        QApplication::processEvents();
        EXPECT_TRUE(mode->isChecked());
        EXPECT_EQ(place(), before) << mode->objectName().toStdString();
    }
    screenshot(*picker, QStringLiteral("content-picker-desktop"));
    const QStringList cut = testing::cutTexts(*picker);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// Goes through a refused start for each kind of mistake and then an accepted one on the same
// sheet, so it also shows that an earlier error does not stand in the way of a later start.
TEST_F(ContentPickerTest, StartControlChecksTheChoiceThenHandsItOver) {
    connectWithWindows({"multiAppV1", "multiAppStreamingV1", "streamTuning"},
                       DesktopSizeLimits{3840, 2160, 8294400, true});
    auto picker = open();
    auto* start = picker->findChild<QPushButton*>(QStringLiteral("startControl"));
    EXPECT_FALSE(start->isEnabled()) << "nothing chosen";
    EXPECT_EQ(start->text(), QStringLiteral("Add and open"));
    // Ticked in the reverse of name order on purpose: the end of the test expects Browser to go
    // first all the same, so the order of the clicks must not matter.
    clickRow(*picker, 3);  // Mail, id 13
    clickRow(*picker, 0);  // Browser, id 12
    ASSERT_TRUE(start->isEnabled());

    struct Case {
        const char* width;
        const char* height;
        QString error;
    };
    // The mistakes are caught in steps. "2560px" and an empty field are not numbers; -1920 is one
    // but lies below 480; 1921 is within 480–5120 and within this host's widths, yet it is odd, so
    // the host's own limits refuse it.
    const Case cases[] = {
        {"2560px", "1440", QStringLiteral("Enter a valid desktop width and height.")},
        {"", "1440", QStringLiteral("Enter a valid desktop width and height.")},
        {"-1920", "1080", QString::fromUtf8("Desktop width and height must be 480\u20135120.")},
        {"1921", "1080",
         QString::fromUtf8("This computer supports widths of 480\u20133840, heights of 480\u20132160, and up to "
                           "8294400 pixels. Width and height must be even numbers.")},
    };
    auto* width = picker->findChild<QLineEdit*>(QStringLiteral("desktopWidth"));
    auto* height = picker->findChild<QLineEdit*>(QStringLiteral("desktopHeight"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        width->setText(QString::fromUtf8(c.width));
        height->setText(QString::fromUtf8(c.height));
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_EQ(picker->validationError(), c.error);
        EXPECT_EQ(text(*picker, "pickerError"), c.error);
        // A refused start leaves the sheet open with its message, and the callback is not run.
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(opened_, 0);
    }
    screenshot(*picker, QStringLiteral("content-picker-error"));

    // A plus sign is accepted as part of the number. 2560 × 1440 is 3686400 pixels, well within
    // the host's 8294400, and both sides are even.
    width->setText(QStringLiteral("+2560"));
    height->setText(QStringLiteral("1440"));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(opened_, 1);
    EXPECT_FALSE(picker->isVisible());
    // The sheet closes as accepted, which tells a start apart from Cancel or a lost connection.
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    // The first app in name order goes first; the other waits for its stream.
    const std::optional<TolmMessage> create = host_->next(QString(tolm_types::kWorkspace));
    ASSERT_TRUE(create.has_value());
    EXPECT_EQ(create->workspace->op, QStringLiteral("create"));
    // Browser, though Mail was ticked first. The size sent is the one typed, so the text fields
    // had been read into the draft by then.
    EXPECT_EQ(create->workspace->configuration->windowID, 12u);
    EXPECT_EQ(create->workspace->configuration->size, (DesktopSize{2560, 1440}));
}

// A chooser's keys: the sheet opens with the keyboard on its list, on a row; Space ticks the row
// the keyboard is on, Return picks (the row the keyboard is on when none is ticked, else the ticked
// ones) and Escape cancels. Each key goes to the control that has the keyboard, as a person's.
struct PickerKeys {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // has to differ from row to row.
    const char* what;
    // Sent in this order, each one after the effects of the one before.
    std::vector<Qt::Key> keys;
    // The windows picked, the first of them asked for first; none when the sheet was cancelled.
    std::vector<std::uint32_t> picked;
};

// Joins the connected fixture with a table row, so each key sequence gets a fresh client, host and
// sheet.
class ContentPickerKeysTest : public ContentPickerTest, public ::testing::WithParamInterface<PickerKeys> {};

TEST_P(ContentPickerKeysTest, ReturnPicksAndEscapeCancels) {
    const PickerKeys& c = GetParam();
    connectWithWindows({"multiAppV1", "multiAppStreamingV1", "streamTuning"});
    auto picker = open();
    auto* list = picker->findChild<QListView*>(QStringLiteral("appList"));
    // focusWidget() is null while none of the application's windows is active, so the sheet has to
    // be activated before the keyboard's place can be checked.
    picker->activateWindow();
    // Activation comes through the window system and may take a while, so this waits. The message
    // names the widget that has the keyboard instead.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list; }))
        << "the keyboard is on "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    EXPECT_TRUE(list->currentIndex().isValid()) << "no row to pick";
    for (const Qt::Key key : c.keys) {
        // Asked again for each key, since the key before may have moved the keyboard to another
        // control.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    }
    EXPECT_FALSE(picker->isVisible()) << "the sheet stays open";
    // No picks stand for a cancelled sheet. The request is looked for only after settle(), because
    // straight after the key a message wrongly sent might not have arrived yet.
    if (c.picked.empty()) {
        EXPECT_EQ(picker->result(), QDialog::Rejected);
        settle();
        EXPECT_TRUE(host_->receivedOf(QString(tolm_types::kWorkspace)).empty()) << "a cancelled sheet asked for an app";
        return;
    }
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    // A set, so the order in the table does not matter here; the order is checked by the last
    // line, where the first id in the row must be the first app asked for.
    EXPECT_EQ(picker->selectedAppIDs(), std::set<std::uint32_t>(c.picked.begin(), c.picked.end()));
    const std::optional<TolmMessage> create = host_->next(QString(tolm_types::kWorkspace));
    ASSERT_TRUE(create.has_value());
    EXPECT_EQ(create->workspace->op, QStringLiteral("create"));
    EXPECT_EQ(create->workspace->configuration->windowID, c.picked.front());
}

// Rows in name order: Browser 12, Calendar 15, Editor 11, Mail 13, Terminal 14.
INSTANTIATE_TEST_SUITE_P(
    Keys, ContentPickerKeysTest,
    ::testing::Values(
        PickerKeys{"ReturnAtOnce", {Qt::Key_Return}, {12}},
        PickerKeys{"EnterTwoRowsDown", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, {11}},
        PickerKeys{"SpaceOnTwoRowsThenReturn", {Qt::Key_Space, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return}, {12, 15}},
        PickerKeys{"ReturnAwayFromTheTickedRow", {Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Return}, {15}},
        PickerKeys{"SpaceTwiceThenReturn", {Qt::Key_Space, Qt::Key_Space, Qt::Key_Return}, {12}},
        PickerKeys{"Escape", {Qt::Key_Down, Qt::Key_Escape}, {}}),
    [](const ::testing::TestParamInfo<PickerKeys>& row) { return std::string(row.param.what); });

// Without a connection there is nothing left to start, so an open sheet has to go away by itself.
TEST_F(ContentPickerTest, TheSheetClosesWhenTheConnectionEnds) {
    connectWithWindows({"multiAppV1"});
    auto picker = open();
    client_->disconnect();
    // Checked with no wait in between, so the sheet has to be closed by the time disconnect()
    // returns.
    EXPECT_FALSE(picker->isVisible());
}

}  // namespace
}  // namespace brimvale
