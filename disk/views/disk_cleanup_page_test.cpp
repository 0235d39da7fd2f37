/*
 * Checks the clean-up page from the outside: the tests find widgets by object name, press them,
 * and read back labels, model state and the files on disk. The fixture builds a real model and
 * page around a scan operation given by the test, so each test decides what a scan reports and
 * when it ends. Page changes arrive through the event loop, so most checks poll until a widget
 * exists or is gone. The page replaces its widgets when it is rebuilt; pointers kept across a
 * change are therefore guarded or looked up again. The smaller tests before the fixture cover size
 * texts, rule texts and the three-state checkbox without a page.
 */
#include "disk/views/disk_cleanup_page.h"

#include "disk/cleanup/cleanup_catalogue.h"
#include "disk/cleanup/cleanup_rule_state.h"
#include "disk/views/cleanup_rule_texts.h"
#include "disk/views/cleanup_checkbox.h"
#include "disk/views/cleanup_widgets.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/disk_cleanup_home.h"
#include "disk/views/disk_cleanup_review.h"
#include "disk/views/disk_volume_label.h"
#include "disk/zizuzozar/zizuz_ozar_model.h"
#include "foundation/localization/localization_bundle.h"
#include "platform/files/item_revealer.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <set>

namespace brimvale {
namespace {

// Saves a picture of the widget only when the environment variable names a directory; unset or
// empty, the call does nothing. The directory must already exist, because saving a pixmap does not
// create it.
void saveShot(QWidget& widget, const char* name) {
    if (const QByteArray dir = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        widget.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
}

// Total and used are optional separately, so a test can describe a volume whose size is known but
// whose use is not. The second field is left unset for every volume made here.
ZizuzOzarVolume testVolume(const char* id, const char* name, const char* url, DiskCleanupVolume::Kind kind,
                           std::optional<std::int64_t> total, std::optional<std::int64_t> used) {
    return {QString::fromLatin1(id), std::nullopt, QString::fromLatin1(name), QString::fromLatin1(url), total, used,
            kind};
}

TEST(DiskCleanupTexts, SizesAndCapacities) {
    // The two size functions differ at zero: the clean-up text says "0 KB", the explorer's "0
    // bytes". For 12'000 both give the same text.
    EXPECT_EQ(cleanupSizeText(0), QStringLiteral("0 KB"));
    EXPECT_EQ(cleanupSizeText(532), QStringLiteral("532 bytes"));
    EXPECT_EQ(zizuzOzarSizeText(0), QStringLiteral("0 bytes"));
    EXPECT_EQ(zizuzOzarSizeText(12'000), QStringLiteral("12 KB"));
    EXPECT_EQ(cleanupSizeText(12'000), QStringLiteral("12 KB"));
    // Units are steps of 1000, and the number of decimals grows with the unit: 3'450'000 is 3.45
    // MB and shows one decimal, while 1'250'000'000 keeps two. Trailing zeros are dropped, as
    // 2'000'000 shows.
    EXPECT_EQ(cleanupSizeText(3'450'000), QStringLiteral("3.5 MB"));
    EXPECT_EQ(cleanupSizeText(2'000'000), QStringLiteral("2 MB"));
    // 999'999 is 999.999 KB, which would round to 1000 KB; the text has to move up to the next
    // unit instead.
    EXPECT_EQ(cleanupSizeText(999'999), QStringLiteral("1 MB"));
    EXPECT_EQ(cleanupSizeText(1'250'000'000), QStringLiteral("1.25 GB"));

    using K = DiskCleanupVolume::Kind;
    // A known used size does not help without a total: there is nothing to set the 5 bytes
    // against.
    const auto none = capacityText(testVolume("a", "A", "/a", K::other, std::nullopt, 5));
    EXPECT_EQ(none.text, QStringLiteral("Capacity unavailable"));
    EXPECT_TRUE(none.toolTip.isEmpty());
    // A total of zero counts as no total, even though the value is present.
    EXPECT_EQ(capacityText(testVolume("a", "A", "/a", K::other, 0, 0)).text, QStringLiteral("Capacity unavailable"));
    // With a total but no used size the text keeps the total, puts a dash for the missing half and
    // explains itself in a tool tip.
    const auto unknownUsed = capacityText(testVolume("a", "A", "/a", K::other, 2'000'000, std::nullopt));
    EXPECT_EQ(unknownUsed.text, QStringLiteral("— / 2 MB"));
    EXPECT_FALSE(unknownUsed.toolTip.isEmpty());
    // A used size of zero is a real value and must not fall into the dash case above.
    EXPECT_EQ(capacityText(testVolume("a", "A", "/a", K::other, 2'000'000, 0)).text, QStringLiteral("0 KB / 2 MB"));

    // "Data" and "DATA" count as the same name, so the comparison ignores case. Both volumes are
    // reported, not just the later one.
    const std::vector<ZizuzOzarVolume> volumes{testVolume("1", "Data", "/a", K::other, 1, 1),
                                               testVolume("2", "DATA", "/b", K::other, 1, 1),
                                               testVolume("3", "Other", "/c", K::other, 1, 1)};
    EXPECT_TRUE(hasDuplicateName(volumes[0], volumes));
    EXPECT_TRUE(hasDuplicateName(volumes[1], volumes));
    EXPECT_FALSE(hasDuplicateName(volumes[2], volumes));
    // The list holds the same volume twice. An entry with the volume's own identity is not a rival
    // for its name, so this is no duplicate.
    EXPECT_FALSE(hasDuplicateName(volumes[0], {volumes[0], volumes[0]}));
}

// A rule whose title or detail is missing here would show in English in every language.
TEST(DiskCleanupTexts, EveryRuleTextIsInTheStringTables) {
    // Every optional input is filled in: an extra volume, a user cache directory and a custom
    // derived data location. Rules that depend on one of them could otherwise be absent from the
    // catalogue and go unchecked.
    CleanupCatalogueInputs inputs;
    inputs.home = QStringLiteral("/home/ann");
    inputs.extraVolumes = {QStringLiteral("/media/ann/Backup")};
    inputs.userCacheDirectory = QStringLiteral("/private/var/folders/ab/cd/C");
    inputs.customDerivedData = CustomDerivedDataLocation::directory(QStringLiteral("/home/ann/Build"));
    std::set<QString> known;
    // The texts are compared as whole strings, so a rule's title or detail must match its entry
    // character for character; a changed comma is enough to fail.
    for (const char* text : cleanupRuleTexts()) {
        known.insert(QString::fromUtf8(text));
    }
    for (const auto& rule : buildCleanupRules(inputs)) {
        EXPECT_TRUE(known.count(rule.title)) << rule.title.toStdString();
        EXPECT_TRUE(known.count(rule.detail)) << rule.detail.toStdString();
    }
}

// On this desktop the rules offered are those whose places can exist here, and what they say in
// English names nothing of the other platform.
TEST(DiskCleanupTexts, TheRulesOfThisDesktopReadInItsWords) {
    // Takes the inputs of the desktop the test runs on, unlike the test above, which fills them by
    // hand.
    const CleanupCatalogueInputs inputs = currentCatalogueInputs(QStringLiteral("/home/ann"), {}, std::nullopt);
    // Word boundaries keep longer words out: "Mac" and "Macs" match, "Machine" does not. The match
    // is case-sensitive, so "macOS" needs its own alternative.
    const QRegularExpression otherPlatform(
        QStringLiteral(R"(\bmacOS\b|\bMacs?\b|\bFinder\b|\bXcode\b|\biPhone\b|\bSafari\b)"));
    const LocalizationBundle& bundle = LocalizationBundle::main();
    const auto rules = buildCleanupRules(inputs);
    // An upper bound, not an exact count: rules may be added or removed freely while there are at
    // most 29.
    EXPECT_LT(rules.size(), 30u);
    for (const auto& rule : rules) {
        EXPECT_FALSE(isOtherPlatformOnlyRule(rule.id)) << rule.id.toStdString();
        for (const QString& text : {rule.title, rule.detail}) {
            // The rule's own text serves as the lookup key, so the words to check are those the
            // English table returns for it, not the key.
            const QString english = bundle.string(text, "en");
            EXPECT_FALSE(otherPlatform.match(english).hasMatch()) << rule.id.toStdString() << ": " << english.toStdString();
        }
    }
}

// Of three values, 1 on is mixed and a click asks for on, 3 on asks for off, and 0 on asks for on.
// The connection is direct, so each answer is recorded before click() returns.
TEST(DiskCleanupCheckbox, AMixedBoxAsksToTurnOn) {
    CleanupCheckbox box;
    std::vector<bool> asked;
    QObject::connect(&box, &CleanupCheckbox::chosen, [&](bool on) { asked.push_back(on); });
    box.showValues(1, 3);
    box.click();
    box.showValues(3, 3);
    box.click();
    box.showValues(0, 3);
    box.click();
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true}));
    // The box shows what it is told, not what was clicked.
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
}

// Makes a rule with an empty set of directories. That is enough here, because the tests put
// findings into the results themselves rather than having the rule searched for.
DiskCleanupRule rule(const char* id, DiskCleanupGroup group, DiskCleanupRisk risk, const char* title) {
    return DiskCleanupRule{QString::fromLatin1(id), group, QString::fromLatin1(title),
                           QStringLiteral("Caches apps rebuild as needed."), risk, DiskCleanupRule::Directories{}};
}

// Holds a page over a real model, with real files in a temporary directory. A test first creates
// its files and sets the access flag if needed, then calls makePage, which must come before any
// use of model_ or page_.
class DiskCleanupPageTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Creates the parent directories as needed and returns the full path. The default content is
    // 6000 bytes; writing to a path again gives it new content, which the deletion test uses to
    // change a file after it was measured.
    QString file(const QString& relative, const QByteArray& content = QByteArray(6000, 'c')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    // Measures the item with the same rule state the clean-up code uses, so the finding describes
    // the files as they are at this moment. The files must exist before the call. A path written
    // by hand would not do for items that are later deleted, since deletion refuses files that
    // differ from what was found.
    DiskCleanupFinding measured(const QString& relative) {
        CleanupRuleState state(rule("t", DiskCleanupGroup::apps, DiskCleanupRisk::review, "t"), 0, {}, {}, {},
                               CancellationToken());
        state.measureItem(path(relative), false, std::nullopt);
        EXPECT_EQ(state.findings.size(), 1u);
        // The check above does not stop the function, so an empty list is caught here before
        // front() would be called on it.
        return state.findings.empty() ? DiskCleanupFinding{} : state.findings.front();
    }
    // Looks the widget up afresh on each poll, because a rebuild may replace it between two polls,
    // and waits until it is visible, not merely present. On a timeout the check fails but the
    // function still returns, and the pointer may then be null or that of a hidden widget.
    template <typename T>
    T* waitFor(const QString& name) {
        T* found = nullptr;
        EXPECT_TRUE(testing::waitUntil([&] {
            found = page_->findChild<T*>(name);
            return found != nullptr && found->isVisible();
        })) << name.toStdString();
        return found;
    }
    QLabel* waitForLabel(const QString& name) { return waitFor<QLabel>(name); }

    // Builds the model, then the page over it, and returns once the window is exposed. The scan
    // operation runs only when a test starts a scan.
    void makePage(DiskCleanupModel::ScanOperation scan) {
        // The lambda shares the flag instead of copying its value, so a test can grant access
        // after the page is up by writing to *access_.
        model_ = std::make_unique<DiskCleanupModel>([access = access_] { return *access; }, std::move(scan));
        // Counts each read of the volumes, so that a test can tell a new read from the list
        // already shown. The counter is atomic and shared, so it holds whichever thread reads and
        // however long the lister lives.
        const auto lister = [reads = volumeReads_] {
            ++*reads;
            using K = DiskCleanupVolume::Kind;
            // The three volumes cover the cases of the home screen: a startup disk, one with
            // nothing used, and one of unknown size. "Backup" and "backup" differ only in case, so
            // both have to show their paths.
            return std::vector<ZizuzOzarVolume>{
                testVolume("u/1:2", "brimvale-host", "/", K::startup, 256'000'000'000, 120'400'000'000),
                testVolume("/3:4", "Backup", "/media/ann/Backup", K::external, 2'000'000'000'000, 0),
                testVolume("/5:6", "backup", "/data/backup", K::other, std::nullopt, std::nullopt)};
        };
        const auto explorer = [this, lister] {
            return std::make_unique<ZizuzOzarModel>(
                [](const ZizuzOzarVolume&, const ZizuzOzarModel::Progress&, const CancellationToken&) -> ZizuzOzarScanResult {
                    // The page needs this model for its volume list only. A scan started through
                    // it by mistake ends in an error instead of reading the disk.
                    throw Error(QStringLiteral("not scanned here"));
                },
                lister, [this] {
                    // The explorer's model owns the watcher; the fixture keeps only a guarded
                    // pointer, through which a test can send mount signals. It turns null when the
                    // model goes.
                    auto watcher = std::make_unique<MountWatcher>();
                    watcher_ = watcher.get();
                    return watcher;
                });
        };
        // Requests for disk access are only counted, so nothing of the system is opened. The
        // explorer factory runs when the page first needs the volumes.
        page_ = std::make_unique<DiskCleanupPage>(*model_, [this] { ++accessRequests_; }, revealer_, nullptr,
                                                  explorer);
        page_->resize(980, 760);
        page_->show();
        // ASSERT needs a function that returns void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }

    // The page holds a reference to the model, so it has to go first. Both are gone before the
    // temporary directory is removed with the fixture.
    void TearDown() override {
        page_.reset();
        model_.reset();
    }

    QTemporaryDir dir_;
    // Starts as refused: a test that wants to scan must set it to true.
    std::shared_ptr<bool> access_ = std::make_shared<bool>(false);
    std::shared_ptr<FakeItemRevealer> revealer_ = std::make_shared<FakeItemRevealer>();
    std::unique_ptr<DiskCleanupModel> model_;
    std::unique_ptr<DiskCleanupPage> page_;
    int accessRequests_ = 0;
    std::shared_ptr<std::atomic<int>> volumeReads_ = std::make_shared<std::atomic<int>>(0);
    QPointer<MountWatcher> watcher_;
};

// Follows one clean-up through every screen in order. Each stage relies on the state left by the
// one before, so steps cannot be moved or dropped alone.
TEST_F(DiskCleanupPageTest, FromHomeThroughScanReviewAndDeletionToTheSummary) {
    file(QStringLiteral("Caches/app/a"));
    file(QStringLiteral("Caches/app/b"));
    const QString replaced = file(QStringLiteral("Caches/app/c"));
    file(QStringLiteral("Caches/web/w"));
    file(QStringLiteral("Logs/old.log"));
    // The only rule in its group, with two findings that hold four files between them: three in
    // app and one in web. The counts checked later, 2 selected and 4 to delete, come from here.
    DiskCleanupResult caches{rule("caches", DiskCleanupGroup::apps, DiskCleanupRisk::recommended, "User Caches"),
                             {measured(QStringLiteral("Caches/app")), measured(QStringLiteral("Caches/web"))},
                             {},
                             1,
                             false,
                             {}};
    // Carries a read issue beside its finding, which is what makes the notice about unread places
    // appear. It is not selected later, so its file must survive.
    DiskCleanupResult logs{rule("logs", DiskCleanupGroup::system, DiskCleanupRisk::review, "User Logs"),
                           {measured(QStringLiteral("Logs"))},
                           {{path(QStringLiteral("Logs/private")), DiskCleanupReadIssue::Reason::accessDenied}},
                           0,
                           false,
                           {}};
    // A kept rule is shown but cannot be selected. Its path is written by hand because nothing
    // here measures or deletes it.
    DiskCleanupResult kept{rule("mail", DiskCleanupGroup::personal, DiskCleanupRisk::kept, "Mail Downloads"),
                           {DiskCleanupFinding{QStringLiteral("/home/ann/Mail"), 40'000, std::nullopt, false, {}}},
                           {},
                           0,
                           false,
                           {}};
    DiskCleanupResult empty{rule("trash", DiskCleanupGroup::personal, DiskCleanupRisk::review, "Trash"), {}, {}, 0, false, {}};
    // The second volume has no results at all and must still get its tile.
    const std::vector<DiskCleanupVolumeResult> results{
        {DiskCleanupVolume{QStringLiteral("/"), QStringLiteral("brimvale-host"), DiskCleanupVolume::Kind::startup},
         {logs, caches, kept, empty}},
        {DiskCleanupVolume{QStringLiteral("/media/ann/Backup"), QStringLiteral("Backup"), DiskCleanupVolume::Kind::external},
         {}}};
    // Starts at zero, so the scan blocks after reporting progress and the progress screen stays up
    // until the test has looked at it. It is shared because the scan operation holds its own copy
    // of the pointer.
    auto gate = std::make_shared<std::binary_semaphore>(0);
    makePage([results, gate](const DiskCleanupModel::ScanProgress& progress, const CancellationToken&) {
        progress(3, 10, rule("x", DiskCleanupGroup::apps, DiskCleanupRisk::review, "Browser Caches"));
        gate->acquire();
        return results;
    });

    // Home: the volumes, and the scan card asking for access first.
    auto* capacity = waitForLabel(QStringLiteral("diskVolumeCapacity"));
    ASSERT_TRUE(capacity);
    // The rows appear once the volumes have been read, which may be after the page is shown, so
    // the count is polled.
    EXPECT_TRUE(testing::waitUntil([&] { return page_->findChildren<QWidget*>(QStringLiteral("diskVolumeRow")).size() == 3; }));
    ASSERT_TRUE(waitForLabel(QStringLiteral("diskCleanupAccessWarning")));
    const auto paths = page_->findChildren<QLabel*>(QStringLiteral("diskVolumePath"));
    EXPECT_EQ(paths.size(), 2);  // "Backup" and "backup" show their paths
    saveShot(*page_, "disk-cleanup-home.png");
    auto* scanCard = waitFor<DiskCleanupCard>(QStringLiteral("diskCleanupScanButton"));
    // Assistive tools read the card as a button, and press it as one.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(scanCard);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Button) << "the scan card reads as role " << read->role();
    ASSERT_NE(read->actionInterface(), nullptr);
    // Access is still refused, so the press must lead to one request for access and to no scan.
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(accessRequests_, 1);
    EXPECT_FALSE(model_->isScanning());

    // Scan: progress with the rule being scanned.
    *access_ = true;
    // The same card, now with access granted, starts the scan. The page asks for access again at
    // each press rather than remembering the first answer.
    QTest::mouseClick(scanCard, Qt::LeftButton);
    auto* detail = waitForLabel(QStringLiteral("diskCleanupProgressDetail"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->text(), QStringLiteral("Browser Caches"));
    saveShot(*page_, "disk-cleanup-scanning.png");
    // Lets the scan operation return its results, which turns the page to the results screen.
    gate->release();

    // Results: two tiles, the unread notice, group cards.
    ASSERT_TRUE(waitFor<QWidget>(QStringLiteral("diskCleanupGroup./:apps")));
    EXPECT_TRUE(page_->findChild<QWidget*>(QStringLiteral("diskCleanupVolumeSummary./media/ann/Backup")));
    EXPECT_TRUE(page_->findChild<QLabel*>(QStringLiteral("diskCleanupReadNotice")));
    // A group gets a select box only if something in it can be selected; here one rule is kept and
    // the other found nothing.
    EXPECT_FALSE(page_->findChild<QWidget*>(QStringLiteral("diskCleanupSelectGroup./:personal")));  // kept + empty
    auto* clean = page_->findChild<QPushButton*>(QStringLiteral("diskCleanupCleanButton"));
    ASSERT_TRUE(clean);
    EXPECT_FALSE(clean->isEnabled());

    // One press of the group box selects the whole group.
    auto* groupBox = waitFor<CleanupCheckbox>(QStringLiteral("diskCleanupSelectGroup./:apps"));
    QTest::mouseClick(groupBox, Qt::LeftButton);
    // The selection counts findings, not files: app and web make 2.
    ASSERT_TRUE(testing::waitUntil([&] { return model_->selection().size() == 2; }));
    auto* count = waitForLabel(QStringLiteral("diskCleanupSelectedCount"));
    // The label is looked up in each poll because a change of selection rebuilds the page and the
    // earlier pointer may no longer be valid.
    EXPECT_TRUE(testing::waitUntil([&] {
        count = page_->findChild<QLabel*>(QStringLiteral("diskCleanupSelectedCount"));
        return count && count->text() == QStringLiteral("Selected on this volume · 2");
    }));
    // Opening the rule shows its findings, each with its own box.
    auto* arrow = waitFor<DisclosureArrow>(QStringLiteral("diskCleanupRuleDisclosure./:caches"));
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_TRUE(testing::waitUntil([&] {
        return page_->findChildren<CleanupCheckbox*>(QStringLiteral("diskCleanupFinding")).size() == 2;
    }));
    // Closing the logs card leaves the other cards open.
    auto* logsArrow = waitFor<DisclosureArrow>(QStringLiteral("diskCleanupGroupDisclosure./:system"));
    QTest::mouseClick(logsArrow, Qt::LeftButton);
    // A collapsed group is remembered under the volume and the group together, so closing it on
    // one volume says nothing about another.
    EXPECT_TRUE(testing::waitUntil([&] { return page_->listState().collapsedGroups.count(QStringLiteral("/:system")); }));
    saveShot(*page_, "disk-cleanup-results.png");

    // Review: the totals and the files; a file replaced meanwhile is refused at deletion.
    clean = waitFor<QPushButton>(QStringLiteral("diskCleanupCleanButton"));
    ASSERT_TRUE(testing::waitUntil([&] { return clean->isEnabled(); }));
    QTest::mouseClick(clean, Qt::LeftButton);
    DiskCleanupReviewSheet* sheet = nullptr;
    ASSERT_TRUE(testing::waitUntil([&] {
        sheet = page_->findChild<DiskCleanupReviewSheet*>();
        return sheet && sheet->isVisible();
    }));
    auto* totals = sheet->findChild<QLabel*>(QStringLiteral("diskCleanupReviewTotals"));
    ASSERT_TRUE(totals);
    // Only the start is compared: the four files are a, b, c and w, and the size that follows is
    // left open.
    EXPECT_TRUE(totals->text().startsWith(QStringLiteral("Files to delete · 4 · "))) << totals->text().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    saveShot(*sheet, "disk-cleanup-review.png");
    // The path stays the same but the file is a new one with other content, put there after the
    // measurement and before the confirmation.
    QFile::remove(replaced);
    file(QStringLiteral("Caches/app/c"), "replaced");
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("diskCleanupConfirmButton")), Qt::LeftButton);

    // Summary: removed files and the one that changed.
    auto* failures = waitForLabel(QStringLiteral("diskCleanupFailureCount"));
    ASSERT_TRUE(failures);
    // Three of the four files are removed; the replaced one is the single failure and must still
    // be on disk, as must the log that was not selected.
    EXPECT_EQ(failures->text(), QStringLiteral("Could not remove · 1"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Caches/app/a"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Caches/web/w"))));
    EXPECT_TRUE(QFile::exists(replaced));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Logs/old.log"))));
    // Hidden entries are listed too, since the working names start with a dot. None may remain,
    // even in the directory where one file was refused.
    EXPECT_TRUE(QDir(path(QStringLiteral("Caches/app"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral(".brimvale-cleanup-"))
                    .isEmpty());
    saveShot(*page_, "disk-cleanup-summary.png");

    // Back: home again, with the summary above it.
    QTest::mouseClick(waitFor<QPushButton>(QStringLiteral("diskCleanupBackButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor<QWidget>(QStringLiteral("diskCleanupOverview")));
    EXPECT_TRUE(waitFor<QWidget>(QStringLiteral("diskCleanupCleanupSummary")));
    EXPECT_EQ(page_->selectedVolumeID(), QStringLiteral("/"));
    saveShot(*page_, "disk-cleanup-home-after.png");
}

// Every change of the model rebuilds the page; a keyboard user keeps the control they were on.
TEST_F(DiskCleanupPageTest, TheFocusedControlKeepsTheFocusWhenThePageIsRebuilt) {
    makePage([](const DiskCleanupModel::ScanProgress&, const CancellationToken&) {
        return std::vector<DiskCleanupVolumeResult>{};
    });
    // Waits for the volume list to settle first, so that the widgets taken next are not replaced
    // by its late arrival.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page_->findChildren<QWidget*>(QStringLiteral("diskVolumeRow")).size() == 3; }));
    // The guarded pointer turns null when the card is destroyed, and that is how the test knows
    // the rebuild has happened.
    QPointer<DiskCleanupCard> before = waitFor<DiskCleanupCard>(QStringLiteral("zizuzOzarOpenButton"));
    ASSERT_TRUE(before);
    before->setFocus(Qt::TabFocusReason);
    // Asks the page, not the application, for its focus widget, so the check does not depend on
    // the window being the active one.
    ASSERT_EQ(page_->focusWidget(), before.data());

    // Sends the signal without changing anything in the model: the rebuild alone must not cost the
    // user their place.
    Q_EMIT model_->changed();
    ASSERT_TRUE(testing::waitUntil([&] { return before.isNull(); })) << "the page was not rebuilt";
    // A different object with the same name, and the focus has to have moved to it.
    auto* after = page_->findChild<DiskCleanupCard*>(QStringLiteral("zizuzOzarOpenButton"));
    ASSERT_TRUE(after);
    EXPECT_EQ(page_->focusWidget(), after);
}

// The volumes are read again on every mount anywhere in the system: only their panel is shown
// anew, and the cards, the keyboard on one, stay.
TEST_F(DiskCleanupPageTest, VolumesReadAgainLeaveTheCardsAndTheKeyboardWhereTheyAre) {
    makePage([](const DiskCleanupModel::ScanProgress&, const CancellationToken&) {
        return std::vector<DiskCleanupVolumeResult>{};
    });
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page_->findChildren<QWidget*>(QStringLiteral("diskVolumeRow")).size() == 3; }));
    QPointer<DiskCleanupCard> scan = waitFor<DiskCleanupCard>(QStringLiteral("diskCleanupScanButton"));
    QPointer<DiskCleanupCard> lens = waitFor<DiskCleanupCard>(QStringLiteral("zizuzOzarOpenButton"));
    // The watcher exists only once the explorer's model has made it, so a null here means there is
    // nothing to send the mount through.
    ASSERT_TRUE(scan && lens && watcher_);
    lens->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(page_->focusWidget(), lens.data());
    QPointer<QWidget> row = page_->findChild<QWidget*>(QStringLiteral("diskVolumeRow"));

    const int reads = *volumeReads_;
    // The mounted path is none of the listed volumes; a mount anywhere is enough to read them
    // again.
    Q_EMIT watcher_->mounted(QStringLiteral("/media/elsewhere"));
    // The new read shown: the panel's rows are made anew.
    ASSERT_TRUE(testing::waitUntil([&] {
        // All three are needed: the count shows a new read, the vanished row shows the old panel
        // is gone, and three rows show the new one is filled.
        return *volumeReads_ > reads && row.isNull() &&
               page_->findChildren<QWidget*>(QStringLiteral("diskVolumeRow")).size() == 3;
    })) << "the volumes were not read again";
    // Gives a rebuild that may still be queued the chance to run, so that replaced cards would be
    // noticed below.
    QApplication::processEvents();
    EXPECT_TRUE(scan && lens) << "the cards were made anew";
    EXPECT_EQ(page_->focusWidget(), lens.data());
}

// The page is also rebuilt while another page is shown (the volumes read late, a change of
// language): the keyboard stays where the user has it, not in the page nobody sees.
TEST_F(DiskCleanupPageTest, APageRebuiltBehindAnotherLeavesTheFocusWhereItIs) {
    makePage([](const DiskCleanupModel::ScanProgress&, const CancellationToken&) {
        return std::vector<DiskCleanupVolumeResult>{};
    });
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page_->findChildren<QWidget*>(QStringLiteral("diskVolumeRow")).size() == 3; }));
    QWidget window;
    auto* stack = new QStackedWidget(&window);
    auto* other = new QPushButton(QStringLiteral("Elsewhere"));
    // Adding the page to the stack makes the window its parent, while page_ still owns it. This
    // takes the page back before the window deletes its children, which would otherwise delete it
    // twice. It is declared after the window, so it runs first, also when an ASSERT leaves the
    // test early.
    struct GiveThePageBack {
        std::unique_ptr<DiskCleanupPage>& page;
        ~GiveThePageBack() { page->setParent(nullptr); }
    } giveBack{page_};
    stack->addWidget(page_.get());
    stack->addWidget(other);
    (new QVBoxLayout(&window))->addWidget(stack);
    window.resize(980, 760);
    window.show();
    window.activateWindow();
    // The application has a focus widget only in its active window, so the checks below need this
    // window to be active, not just visible.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    stack->setCurrentWidget(page_.get());
    QPointer<DiskCleanupCard> card = waitFor<DiskCleanupCard>(QStringLiteral("diskCleanupScanButton"));
    ASSERT_TRUE(card);
    card->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::focusWidget() == card.data(); }));

    stack->setCurrentWidget(other);
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::focusWidget() == other; }));
    // The page is hidden behind the other widget when the model changes. The card must still be
    // replaced, or the focus check would prove nothing.
    Q_EMIT model_->changed();
    ASSERT_TRUE(testing::waitUntil([&] { return card.isNull(); })) << "the page was not rebuilt";
    // Lets any focus change still waiting in the event loop take place before the focus is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), other)
        << "the focus went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(DiskCleanupPageTest, StopScanTurnsToStoppingAndReturnsHome) {
    auto gate = std::make_shared<std::binary_semaphore>(0);
    *access_ = true;
    makePage([gate](const DiskCleanupModel::ScanProgress& progress, const CancellationToken& cancel) {
        progress(0, 5, rule("x", DiskCleanupGroup::apps, DiskCleanupRisk::review, "User Caches"));
        // Nothing else releases the gate in this test, so without this the scan would go on
        // waiting after it was cancelled.
        auto wake = cancel.onCancel([gate] { gate->release(); });
        gate->acquire();
        // Leaves by an exception once cancelled, so the empty list below is not handed over as the
        // result of a finished scan.
        cancel.throwIfCancelled();
        return std::vector<DiskCleanupVolumeResult>{};
    });
    QTest::mouseClick(waitFor<DiskCleanupCard>(QStringLiteral("diskCleanupScanButton")), Qt::LeftButton);
    auto* stop = waitFor<QPushButton>(QStringLiteral("diskCleanupStopScanButton"));
    ASSERT_TRUE(stop);
    ASSERT_TRUE(waitForLabel(QStringLiteral("diskCleanupProgressDetail")));
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(waitFor<QWidget>(QStringLiteral("diskCleanupOverview")));
    // A stopped scan leaves no results behind, not even empty ones, which is why the page is back
    // at the home screen.
    EXPECT_FALSE(model_->isScanning());
    EXPECT_FALSE(model_->results());
}

}  // namespace
}  // namespace brimvale
