/*
 * Runs UtilitiesSettings against real INI files in a temporary folder and checks what it loads,
 * what it replaces by defaults, what it writes and when it signals. A test writes a file body,
 * load() puts a UserDefaults on that file and a UtilitiesSettings on top, and the test then
 * compares getters, signal counts, stored keys or the raw bytes of the file. The fixture keeps the
 * UserDefaults, so a test can look at the store beneath the settings object. The order matters:
 * the file has to be written before load(), and a further write needs another load() to be seen.
 */
#include "utilities/settings/utilities_settings.h"

#include "core/error.h"
#include "core/user_defaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace brimvale {
namespace {

// The JSON cases below spell this mask as the plain number 6400, and their expected maps use the
// constant, so the two have to stay equal.
constexpr std::uint32_t kSettingsControlOptionCommand =
    UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand;

// Key code and digit are passed as a pair because the codes do not follow the digits: 25 goes with
// "9" and 26 with "7".
UtilityShortcut settingsDigit(std::uint32_t keyCode, const char* key, bool enabled = true) {
    return {keyCode, QString::fromLatin1(key), kSettingsControlOptionCommand, enabled};
}

// Settings over an INI file the test writes by hand, as a user or an older build left it.
class UtilitiesSettingsTest : public ::testing::Test {
protected:
    // A new file for every write: QSettings keeps a parsed file per path in the process and may
    // not notice a rewrite of the same size within the file system's time resolution.
    QString iniPath() const { return dir_.filePath(QStringLiteral("Brimvale-%1.conf").arg(writes_)); }
    // Passed to the settings in place of the real home directory, so the default storage root
    // falls inside the temporary folder. The fixture never creates it.
    QString home() const { return dir_.filePath(QStringLiteral("home")); }

    // The counter goes up before the path is built, so the first write lands in Brimvale-1.conf
    // and iniPath() keeps naming that file until the next write. Keys under [General] are the ones
    // QSettings reads without a group prefix. The body brings its own line ends. A failed ASSERT
    // leaves just this helper, and the calling test runs on.
    void writeIni(const QByteArray& body) {
        ++writes_;
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\n" + body);
    }
    // A file that cannot be opened reads as empty, so a before and after comparison also works for
    // a file that is absent.
    QByteArray iniBytes() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The new UserDefaults replaces the one of an earlier load(), so settings from that earlier
    // call must not be used afterwards. Without a preceding writeIni() the path names a file that
    // does not exist, which is how the tests get a first start.
    std::unique_ptr<UtilitiesSettings> load() {
        defaults_ = std::make_unique<UserDefaults>(iniPath());
        return std::make_unique<UtilitiesSettings>(*defaults_, home());
    }
    // The stored form written as QSettings writes byte arrays: bytes above ASCII as \x escapes.
    static QByteArray shortcutsLine(const QByteArray& json) {
        // The JSON ends up inside a quoted INI value, so {"key":"4"} becomes {\"key\":\"4\"} and
        // the byte 0xff becomes the four characters \xff. QSettings reads hex digits after \x for
        // as long as they come, so the character after such a byte must not be a hex digit; in the
        // invalid UTF-8 case it is an escaped quote.
        QByteArray escaped;
        for (const char byte : json) {
            // Where char is signed, 0xff would compare as -1 and miss the branch for bytes from
            // 0x80 up.
            const auto value = static_cast<unsigned char>(byte);
            if (byte == '\\' || byte == '"') {
                escaped += '\\';
                escaped += byte;
            } else if (value >= 0x80) {
                escaped += "\\x" + QByteArray::number(value, 16);
            } else {
                escaped += byte;
            }
        }
        // The @ByteArray( ) wrapper makes QSettings return bytes instead of text, and the quotes
        // around it keep the commas of the JSON from splitting the value into a list.
        return "utilities.v1.shortcuts=\"@ByteArray(" + escaped + ")\"\n";
    }

    // Declared before defaults_ so that it is destroyed after it: the UserDefaults is gone by the
    // time the folder holding its file is removed.
    QTemporaryDir dir_;
    std::unique_ptr<UserDefaults> defaults_;
    int writes_ = 0;
};

// Starting point for the expected maps, with an entry for every action in kUtilityShortcutActions.
// It asks defaultShortcut() itself, so a changed default moves the expectations along with it.
UtilityShortcutMap defaultSettingsShortcuts() {
    UtilityShortcutMap map;
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        map[action] = defaultShortcut(action);
    }
    return map;
}

TEST_F(UtilitiesSettingsTest, FirstStartGivesTheDefaultsAndWritesNothing) {
    const auto settings = load();
    EXPECT_EQ(settings->screenshotFormat(), UtilityImageFormat::png);
    EXPECT_EQ(settings->screenshotDelay(), 0);
    EXPECT_FALSE(settings->screenshotShowsCursor());
    EXPECT_EQ(settings->recordingDelay(), 3);
    EXPECT_TRUE(settings->recordingShowsCursor());
    EXPECT_TRUE(settings->recordingSystemAudio());
    EXPECT_FALSE(settings->recordingMicrophone());
    EXPECT_EQ(settings->microphoneID(), QString());
    EXPECT_EQ(settings->recordingResolution(), RecordingResolution::fullHD);
    EXPECT_EQ(settings->storageRoot(), QDir(home()).filePath(QStringLiteral("Documents/Brimvale")));
    EXPECT_EQ(settings->shortcuts(), defaultSettingsShortcuts());
    // Working out the default root must not create it; the folders are made when a root is set.
    EXPECT_FALSE(QDir(settings->storageRoot()).exists());
    EXPECT_TRUE(defaults_->allKeys().isEmpty());
}

// Without a sound server "System audio" starts off, and on again once one answers; a choice the
// user made stays whatever is found, and nothing found is written.
TEST_F(UtilitiesSettingsTest, SystemAudioFollowsTheSoundServerUntilTheUserChooses) {
    auto settings = load();
    QSignalSpy changed(settings.get(), &UtilitiesSettings::recordingSystemAudioChanged);
    settings->setSoundServerAnswers(false);
    EXPECT_FALSE(settings->recordingSystemAudio());
    EXPECT_EQ(changed.count(), 1);
    settings->setSoundServerAnswers(false);
    EXPECT_EQ(changed.count(), 1) << "told again without a change";
    settings->setSoundServerAnswers(true);
    EXPECT_TRUE(settings->recordingSystemAudio());
    EXPECT_TRUE(defaults_->allKeys().isEmpty()) << "what was found is not the user's choice";

    // The value is already true here, so this call changes nothing visible. It still has to count
    // as a choice, or the next line would switch the audio off.
    settings->setRecordingSystemAudio(true);
    settings->setSoundServerAnswers(false);
    EXPECT_TRUE(settings->recordingSystemAudio()) << "the user's choice gave way to what was found";
    // This goes to a new file, so the choice made above is not carried over and the stored false
    // is the sole input.
    writeIni("utilities.v1.systemAudio=false\n");
    settings = load();
    settings->setSoundServerAnswers(true);
    EXPECT_FALSE(settings->recordingSystemAudio()) << "a stored choice gave way to what was found";
}

// A bad value costs just its own key, which falls back to its default: 0 and 3 for the delays,
// false and true for the cursors, png and fullHD for the rest. The file itself is left as it was.
TEST_F(UtilitiesSettingsTest, StoredScalarsAreCheckedKeyByKey) {
    struct Case {
        const char* line;
        int screenshotDelay;
        int recordingDelay;
        bool screenshotCursor;
        bool recordingCursor;
        UtilityImageFormat format;
        RecordingResolution resolution;
    };
    const auto png = UtilityImageFormat::png;
    const auto jpeg = UtilityImageFormat::jpeg;
    const auto fullHD = RecordingResolution::fullHD;
    const auto native = RecordingResolution::native;
    // Delays of 5 and 0 are taken, while 10 is a valid number and still refused, so being numeric
    // is not enough. "3.0" and "5x" show that the whole text has to be an integer. Format and
    // resolution names must match exactly, including case: "jpeg" loads, "JPEG" and "jpg" give
    // png.
    const Case cases[] = {
        {"utilities.v1.imageDelay=5\nutilities.v1.videoDelay=0\n", 5, 0, false, true, png, fullHD},
        {"utilities.v1.imageDelay=10\nutilities.v1.videoDelay=10\n", 0, 3, false, true, png, fullHD},
        {"utilities.v1.imageDelay=abc\nutilities.v1.videoDelay=-3\n", 0, 3, false, true, png, fullHD},
        {"utilities.v1.imageDelay=3.0\nutilities.v1.videoDelay=5x\n", 0, 3, false, true, png, fullHD},
        {"utilities.v1.imageCursor=yes\nutilities.v1.videoCursor=abc\n", 0, 3, false, true, png, fullHD},
        {"utilities.v1.imageCursor=true\nutilities.v1.videoCursor=false\n", 0, 3, true, false, png, fullHD},
        {"utilities.v1.imageFormat=jpeg\nutilities.v1.resolution=native\n", 0, 3, false, true, jpeg, native},
        {"utilities.v1.imageFormat=JPEG\nutilities.v1.resolution=Native\n", 0, 3, false, true, png, fullHD},
        {"utilities.v1.imageFormat=jpg\nutilities.v1.resolution=4k\n", 0, 3, false, true, png, fullHD},
    };
    for (const Case& c : cases) {
        writeIni(c.line);
        const QByteArray before = iniBytes();
        const auto settings = load();
        EXPECT_EQ(settings->screenshotDelay(), c.screenshotDelay) << c.line;
        EXPECT_EQ(settings->recordingDelay(), c.recordingDelay) << c.line;
        EXPECT_EQ(settings->screenshotShowsCursor(), c.screenshotCursor) << c.line;
        EXPECT_EQ(settings->recordingShowsCursor(), c.recordingCursor) << c.line;
        EXPECT_EQ(settings->screenshotFormat(), c.format) << c.line;
        EXPECT_EQ(settings->recordingResolution(), c.resolution) << c.line;
        EXPECT_EQ(iniBytes(), before) << "loading rewrote the file for " << c.line;
    }
}

// Two outcomes are told apart. A well-formed list that names some actions is completed with
// defaults for the others, whereas one malformed element discards the whole list, including
// entries that were fine.
TEST_F(UtilitiesSettingsTest, StoredShortcutsLoadCompletedOrAsTheDefaults) {
    UtilityShortcutMap areaOnly = defaultSettingsShortcuts();
    areaOnly[UtilityShortcutAction::screenshotArea] = settingsDigit(21, "4");
    UtilityShortcutMap toggleOnSix = defaultSettingsShortcuts();
    // With 6 held by the enabled toggle, the window shortcut that is not in the file is expected
    // on the next digit, 7.
    toggleOnSix[UtilityShortcutAction::recordingToggle] = settingsDigit(22, "6");
    toggleOnSix[UtilityShortcutAction::screenshotWindow] = settingsDigit(26, "7");
    UtilityShortcutMap disabledToggleOnSix = defaultSettingsShortcuts();
    // The same toggle switched off leaves 6 free, so the window shortcut keeps its default.
    disabledToggleOnSix[UtilityShortcutAction::recordingToggle] = settingsDigit(22, "6", false);
    UtilityShortcutMap windowDisabled = defaultSettingsShortcuts();
    windowDisabled[UtilityShortcutAction::screenshotWindow] = settingsDigit(28, "8", false);
    // The digits 6, 7, 8 and 9 are held by the four other actions, so the search for the window
    // shortcut has to reach 0.
    UtilityShortcutMap allDigitsTaken = defaultSettingsShortcuts();
    allDigitsTaken[UtilityShortcutAction::screenshotArea] = settingsDigit(22, "6");
    allDigitsTaken[UtilityShortcutAction::screenshotDisplay] = settingsDigit(26, "7");
    allDigitsTaken[UtilityShortcutAction::recordingToggle] = settingsDigit(28, "8");
    allDigitsTaken[UtilityShortcutAction::recordingPauseResume] = settingsDigit(25, "9");
    allDigitsTaken[UtilityShortcutAction::screenshotWindow] = settingsDigit(29, "0");

    struct Case {
        const char* name;
        std::string json;
        UtilityShortcutMap expected;
    };
    // The stored form is a flat array that alternates action name and object, so an odd length
    // cannot be valid. The second case lists the object's fields in another order, which must make
    // no difference. A window shortcut without a key is replaced even though it is enabled, while
    // a disabled one with a key is kept. The invalid UTF-8 case is an ordinary literal because a
    // raw string would not turn \xff into a byte.
    const Case cases[] = {
        {"only the area", R"(["screenshotArea",{"keyCode":21,"key":"4","modifiers":6400,"enabled":true}])",
         areaOnly},
        {"toggle on 6, no window",
         R"(["recordingToggle",{"enabled":true,"modifiers":6400,"key":"6","keyCode":22}])", toggleOnSix},
        {"disabled toggle on 6 does not block",
         R"(["recordingToggle",{"keyCode":22,"key":"6","modifiers":6400,"enabled":false}])",
         disabledToggleOnSix},
        {"window without a key is replaced",
         R"(["screenshotWindow",{"keyCode":0,"key":"","modifiers":6400,"enabled":true}])",
         defaultSettingsShortcuts()},
        {"disabled window stays",
         R"(["screenshotWindow",{"keyCode":28,"key":"8","modifiers":6400,"enabled":false}])", windowDisabled},
        {"four digits taken",
         R"(["screenshotArea",{"keyCode":22,"key":"6","modifiers":6400,"enabled":true},)"
         R"("screenshotDisplay",{"keyCode":26,"key":"7","modifiers":6400,"enabled":true},)"
         R"("recordingToggle",{"keyCode":28,"key":"8","modifiers":6400,"enabled":true},)"
         R"("recordingPauseResume",{"keyCode":25,"key":"9","modifiers":6400,"enabled":true}])",
         allDigitsTaken},
        {"last object lacks enabled",
         R"(["screenshotArea",{"keyCode":18,"key":"1","modifiers":6400,"enabled":true},)"
         R"("screenshotDisplay",{"keyCode":19,"key":"2","modifiers":6400}])",
         defaultSettingsShortcuts()},
        {"not an array", R"({"screenshotArea":{"keyCode":18,"key":"1","modifiers":6400,"enabled":true}})",
         defaultSettingsShortcuts()},
        {"odd length",
         R"(["screenshotArea",{"keyCode":18,"key":"1","modifiers":6400,"enabled":true},"screenshotDisplay"])",
         defaultSettingsShortcuts()},
        {"unknown action",
         R"(["screenshotEverything",{"keyCode":18,"key":"1","modifiers":6400,"enabled":true}])",
         defaultSettingsShortcuts()},
        {"key code as text",
         R"(["screenshotArea",{"keyCode":"18","key":"1","modifiers":6400,"enabled":true}])",
         defaultSettingsShortcuts()},
        {"negative modifiers", R"(["screenshotArea",{"keyCode":18,"key":"1","modifiers":-1,"enabled":true}])",
         defaultSettingsShortcuts()},
        {"enabled as a number", R"(["screenshotArea",{"keyCode":18,"key":"1","modifiers":6400,"enabled":1}])",
         defaultSettingsShortcuts()},
        {"action as a number", R"([0,{"keyCode":18,"key":"1","modifiers":6400,"enabled":true}])",
         defaultSettingsShortcuts()},
        {"invalid UTF-8",
         "[\"screenshotArea\",{\"keyCode\":18,\"key\":\"\xff\",\"modifiers\":6400,\"enabled\":true}]",
         defaultSettingsShortcuts()},
        {"truncated", R"(["screenshotArea",{"keyCode":18)", defaultSettingsShortcuts()},
        {"empty", "", defaultSettingsShortcuts()},
    };
    for (const Case& c : cases) {
        writeIni(shortcutsLine(QByteArray::fromStdString(c.json)));
        const QByteArray before = iniBytes();
        const auto settings = load();
        // Many cases expect the defaults, which a wrongly escaped line would also produce.
        // Comparing the bytes read back with the JSON proves that the intended input reached the
        // loader.
        EXPECT_EQ(defaults_->dataValue(QStringLiteral("utilities.v1.shortcuts")),
                  QByteArray::fromStdString(c.json))
            << c.name << ": the test wrote the stored form wrongly";
        EXPECT_EQ(settings->shortcuts(), c.expected) << c.name;
        // Shortcuts that were completed or replaced while loading exist in memory and are not
        // written back.
        EXPECT_EQ(iniBytes(), before) << c.name;
    }
}

// The value has the usual shape but lacks the @ByteArray wrapper, so QSettings returns it as a
// string. The type alone is enough for it to be passed over.
TEST_F(UtilitiesSettingsTest, ShortcutsStoredAsTextInsteadOfDataGiveTheDefaults) {
    writeIni(
        R"(utilities.v1.shortcuts="[\"screenshotArea\",{\"keyCode\":18,\"key\":\"1\",\"modifiers\":6400,\"enabled\":true}]")"
        "\n");
    EXPECT_EQ(load()->shortcuts(), defaultSettingsShortcuts());
}

TEST_F(UtilitiesSettingsTest, ChangesAreWrittenAtOnceAndReadBackByTheNextStart) {
    auto settings = load();
    QSignalSpy shortcutsChanged(settings.get(), &UtilitiesSettings::shortcutsChanged);
    settings->setScreenshotFormat(UtilityImageFormat::jpeg);
    settings->setScreenshotDelay(5);
    settings->setRecordingDelay(10);  // written unchecked, replaced at the next load
    settings->setScreenshotShowsCursor(true);
    settings->setRecordingMicrophone(true);
    settings->setMicrophoneID(QStringLiteral("alsa_input.usb-mic"));
    settings->setRecordingResolution(RecordingResolution::native);
    settings->setShortcut(settingsDigit(18, "1"), UtilityShortcutAction::recordingPauseResume);
    EXPECT_EQ(shortcutsChanged.count(), 1);

    const nlohmann::json stored =
        nlohmann::json::parse(defaults_->dataValue(QStringLiteral("utilities.v1.shortcuts")).toStdString());
    ASSERT_TRUE(stored.is_array());
    // One shortcut was changed, yet the full set is stored: five actions, each as a name and an
    // object, make 10 elements.
    EXPECT_EQ(stored.size(), 10U);
    EXPECT_EQ(defaults_->stringValue(QStringLiteral("utilities.v1.imageFormat")), QStringLiteral("jpeg"));
    EXPECT_EQ(defaults_->integerValue(QStringLiteral("utilities.v1.videoDelay")), 10);

    // Taken before reset(), since the settings object is gone when the comparison is made.
    const UtilityShortcutMap expectedShortcuts = settings->shortcuts();
    settings.reset();
    const QString copy = dir_.filePath(QStringLiteral("next-start.conf"));
    // defaults_ is still alive at this point, so the copy holds just what has already reached the
    // disk, not what a destructor might flush later. The new path also keeps QSettings from
    // answering out of its parsed copy of the old file.
    ASSERT_TRUE(QFile::copy(iniPath(), copy));
    UserDefaults reread(copy);
    const UtilitiesSettings next(reread, home());
    EXPECT_EQ(next.screenshotFormat(), UtilityImageFormat::jpeg);
    EXPECT_EQ(next.screenshotDelay(), 5);
    EXPECT_EQ(next.recordingDelay(), 3);
    EXPECT_TRUE(next.screenshotShowsCursor());
    EXPECT_TRUE(next.recordingMicrophone());
    EXPECT_EQ(next.microphoneID(), QStringLiteral("alsa_input.usb-mic"));
    EXPECT_EQ(next.recordingResolution(), RecordingResolution::native);
    EXPECT_EQ(next.shortcuts(), expectedShortcuts);
    EXPECT_EQ(next.shortcuts().at(UtilityShortcutAction::recordingPauseResume), settingsDigit(18, "1"));
}

TEST_F(UtilitiesSettingsTest, StorageRootComesFromTheStoredPathElseTheDocumentsDefault) {
    // The stored path is used as it stands, although the folder does not have to exist.
    writeIni("utilities.v1.storageRootPath=/srv/captures/gone\n");
    EXPECT_EQ(load()->storageRoot(), QStringLiteral("/srv/captures/gone"));
    // This is a different key, storageRoot instead of storageRootPath, and it holds data. It is
    // not taken as a path, so the default root applies.
    writeIni("utilities.v1.storageRoot=@ByteArray(bookmark)\n");
    EXPECT_EQ(load()->storageRoot(), QDir(home()).filePath(QStringLiteral("Documents/Brimvale")));
}

TEST_F(UtilitiesSettingsTest, SettingTheStorageRootMakesTheFoldersAndStoresOnlyThePath) {
    auto settings = load();
    QSignalSpy changed(settings.get(), &UtilitiesSettings::storageRootChanged);
    // Neither "chosen" nor "root" exists yet, so setting the root has to create the parent as
    // well.
    const QString root = dir_.filePath(QStringLiteral("chosen/root"));
    // The trailing slash must be dropped, both in the value returned and in the one stored.
    settings->setStorageRoot(root + QStringLiteral("/"));
    EXPECT_EQ(settings->storageRoot(), root);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QDir(root).exists(QStringLiteral("Powerpoint")));
    EXPECT_TRUE(QDir(root).exists(QStringLiteral("PDF")));
    // Comparing the complete key list also shows that setting the root does not write the other
    // settings along with it.
    EXPECT_EQ(defaults_->allKeys(), QStringList{QStringLiteral("utilities.v1.storageRootPath")});
    EXPECT_EQ(defaults_->stringValue(QStringLiteral("utilities.v1.storageRootPath")), root);
}

// The folders have to be made before the new root is taken over, stored and signalled; otherwise a
// failure would leave the settings pointing at an incomplete root.
TEST_F(UtilitiesSettingsTest, AStorageRootWhoseFoldersCannotBeMadeLeavesTheOldOne) {
    auto settings = load();
    const QString before = settings->storageRoot();
    const QString root = dir_.filePath(QStringLiteral("blocked"));
    // The root itself must exist first so that the blocking file can be placed in it.
    ASSERT_TRUE(QDir().mkpath(root));
    QFile blocker(QDir(root).filePath(QStringLiteral("PDF")));  // a file where the last folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy changed(settings.get(), &UtilitiesSettings::storageRootChanged);
    EXPECT_THROW(settings->setStorageRoot(root), Error);
    EXPECT_EQ(settings->storageRoot(), before);
    EXPECT_EQ(changed.count(), 0);
    // A folder made before the failure stays on disk. This also shows that the call got as far as
    // creating folders and did not fail at the outset.
    EXPECT_TRUE(QDir(root).exists(QStringLiteral("Whiteboard")));
    EXPECT_FALSE(defaults_->contains(QStringLiteral("utilities.v1.storageRootPath")));
}

}  // namespace
}  // namespace brimvale
