/*
 * Checks how saved tasks are made, normalised, listed, resolved to a window and carried through
 * JSON. Small builders supply windows, configurations and tasks with fixed values, so that a case
 * spells out only what matters to it. Most rules are tested by tables whose rows run through one
 * loop, with a label or input text printed on failure to tell the rows apart. Times derive from
 * one fixed moment, except where the default time stamp or the JSON form of a date is the subject.
 */
#include "link/wire/saved_task.h"

#include "core/dates.h"
#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

// A namespace of its own: in a unity batch, the files after this one must not see its
// CaptureSelection names unqualified.
namespace brimvale::saved_task_test {
namespace {

// The quarter of a second is a whole 250 milliseconds, so the moment has a fraction yet loses
// nothing when held to the millisecond.
const QDateTime kTaskNow = dates::fromReferenceSeconds(800000000.25);

// The 60LL makes the product 64 bits wide before it reaches addSecs.
QDateTime minutesAfterNow(int minutes) {
    return kTaskNow.addSecs(60LL * minutes);
}

// The numbers other than the id are the same for each window, so windows differ only by id, app
// name, title and bundle identifier.
RemoteWindow makeWindow(std::uint32_t id, const char* appName, const char* title, const char* bundleID) {
    return RemoteWindow{
        id, 300, QString::fromUtf8(appName), QString::fromUtf8(title), QString::fromUtf8(bundleID), 800, 600};
}

// The window id is set on purpose: make() must store the configuration as given, even when the
// window passed along has another id.
SessionConfiguration configurationFor(CaptureSelection selection) {
    SessionConfiguration configuration;
    configuration.selection = selection;
    configuration.framesPerSecond = 60;
    configuration.windowID = 77;
    return configuration;
}

// The bundle identifier is never empty here, which keeps normalized() from replacing the short id.
// Tests of lists can therefore expect "a" or "app3" to come back unchanged.
SavedTask task(const char* id, CaptureSelection selection, QDateTime usedAt) {
    SavedTask result;
    result.id = QString::fromUtf8(id);
    result.name = result.id;
    result.bundleID = QStringLiteral("com.example.") + result.id;
    result.configuration = configurationFor(selection);
    result.usedAt = std::move(usedAt);
    return result;
}

QStringList idsOf(const std::vector<SavedTask>& tasks) {
    QStringList ids;
    for (const SavedTask& t : tasks) {
        ids.append(t.id);
    }
    return ids;
}

TEST(SavedTask, MakeNamesAndIdentifiesTheTaskByItsSelectionAndWindow) {
    using enum CaptureSelection;
    // Four degrees of knowledge about a window: complete, without a title, without a bundle
    // identifier, and without any text. They lead make() through its fallbacks one by one.
    const RemoteWindow mail = makeWindow(42, "Mail", "Inbox", "com.apple.mail");
    const RemoteWindow untitled = makeWindow(43, "Mail", "", "com.apple.mail");
    const RemoteWindow noBundle = makeWindow(44, "Mail", "Inbox", "");
    const RemoteWindow nothingKnown = makeWindow(45, "", "", "");
    using Text = std::optional<QString>;
    const Text none;
    struct Case {
        CaptureSelection selection;
        std::optional<RemoteWindow> window;
        QString id;
        QString name;
        Text bundleID;
        Text appName;
        Text windowTitle;
    };
    // The expected values are those after normalising. An application task without a window starts
    // as "application:desktop" named "Remote content"; it then takes that name as its app name and
    // ends as "application:app-name:remote content". A window task without a window does not
    // borrow its name, so it keeps "window:desktop:" with an empty title at the end.
    const Case cases[] = {
        {desktop, std::nullopt, "desktop:desktop", "Virtual desktop", none, none, none},
        {display, std::nullopt, "display:desktop", "Desktop", none, none, none},
        {application, std::nullopt, "application:app-name:remote content", "Remote content", none,
         QStringLiteral("Remote content"), none},
        {window, std::nullopt, "window:desktop:", "Remote content", none, none, none},
        {appPanels, std::nullopt, "appPanels:desktop", "Remote content", none, none, none},
        {desktop, mail, "desktop:com.apple.mail", "Virtual desktop", "com.apple.mail", "Mail", "Inbox"},
        {display, mail, "display:com.apple.mail", "Desktop", "com.apple.mail", "Mail", "Inbox"},
        {application, mail, "application:com.apple.mail", "Mail", "com.apple.mail", "Mail", "Inbox"},
        {window, mail, "window:com.apple.mail:Inbox", "Inbox", "com.apple.mail", "Mail", "Inbox"},
        {appPanels, mail, "appPanels:com.apple.mail", "Inbox", "com.apple.mail", "Mail", "Inbox"},
        {window, untitled, "window:com.apple.mail:", "Mail", "com.apple.mail", "Mail", ""},
        {appPanels, untitled, "appPanels:com.apple.mail", "Mail", "com.apple.mail", "Mail", ""},
        {window, noBundle, "window:app-name:mail:Inbox", "Inbox", none, "Mail", "Inbox"},
        {application, noBundle, "application:app-name:mail", "Mail", none, "Mail", "Inbox"},
        {application, nothingKnown, "application:", "", none, "", ""},
    };
    for (const Case& c : cases) {
        const SessionConfiguration configuration = configurationFor(c.selection);
        const SavedTask made = SavedTask::make(configuration, c.window, kTaskNow);
        // Several rows share a selection, so the label adds the window's title and bundle
        // identifier.
        const std::string label =
            rawValue(c.selection).toStdString() + " with " +
            (c.window ? c.window->title.toStdString() + "/" + c.window->bundleID.toStdString()
                      : std::string("no window"));
        EXPECT_EQ(made.id, c.id) << label;
        EXPECT_EQ(made.name, c.name) << label;
        EXPECT_EQ(made.bundleID, c.bundleID) << label;
        EXPECT_EQ(made.appName, c.appName) << label;
        EXPECT_EQ(made.windowTitle, c.windowTitle) << label;
        // The stored window id is still 77, not the 42 to 45 of the windows in the table.
        EXPECT_EQ(made.configuration, configuration) << label;
        EXPECT_EQ(made.usedAt, kTaskNow) << label;
    }
}

// For the application both ids are "application:com.apple.mail"; for the windows they end in
// ":Inbox" and ":Drafts". A list would therefore merge the first pair and keep both of the second.
TEST(SavedTask, TwoWindowsOfOneAppAreOneApplicationTaskButTwoWindowTasks) {
    using enum CaptureSelection;
    const RemoteWindow inbox = makeWindow(42, "Mail", "Inbox", "com.apple.mail");
    const RemoteWindow drafts = makeWindow(43, "Mail", "Drafts", "com.apple.mail");
    const auto id = [](CaptureSelection selection, const RemoteWindow& window) {
        return SavedTask::make(configurationFor(selection), window, kTaskNow).id;
    };
    EXPECT_EQ(id(application, inbox), id(application, drafts));
    EXPECT_NE(id(window, inbox), id(window, drafts));
}

TEST(SavedTask, MakeWithoutATimeStampsTheCurrentTime) {
    using enum CaptureSelection;
    // Reading the clock on both sides brackets the default time stamp without a fixed tolerance.
    // The comparisons allow equality because all three readings can fall in the same millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const SavedTask made = SavedTask::make(configurationFor(desktop), std::nullopt);
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_LE(before, made.usedAt);
    EXPECT_LE(made.usedAt, after);
}

TEST(SavedTask, NormalizedRepairsTasksOfOtherWritersOnceAndForAll) {
    using enum CaptureSelection;
    using Text = std::optional<QString>;
    const Text none;
    struct Case {
        CaptureSelection selection;
        QString id;
        QString name;
        Text bundleID;
        Text appName;
        Text windowTitle;
        QString expectedID;
        Text expectedBundleID;
        Text expectedAppName;
    };
    // The app name is lowered in the id, also beyond ASCII, but the stored app name and the title
    // keep their case: "Mäil App" with "Doc One" gives "window:app-name:mäil app:Doc One". Only
    // window rows end with the title, and an absent title still leaves the closing colon, as in
    // "window:app-name:mail:".
    const Case cases[] = {
        // Already sound: left as it is.
        {window, "window:b:T", "T", "b", "App", "T", "window:b:T", "b", "App"},
        {desktop, "desktop:desktop", "Virtual desktop", none, none, none, "desktop:desktop", none, none},
        // An empty bundle identifier is none; the app name then identifies the task.
        {window, "window::T", "T", "", "Mäil App", "Doc One", "window:app-name:mäil app:Doc One", none,
         "Mäil App"},
        {window, "window::", "x", "", "Mail", none, "window:app-name:mail:", none, "Mail"},
        {appPanels, "appPanels:", "x", "", "MAIL", "Doc", "appPanels:app-name:mail", none, "MAIL"},
        {display, "display:", "Desktop", "", "Mail", none, "display:app-name:mail", none, "Mail"},
        // An application task takes its name as app name.
        {application, "old", "Ślęża Notes", none, none, none, "application:app-name:ślęża notes", none,
         "Ślęża Notes"},
        {application, "application:b", "Notes", "b", none, none, "application:b", "b", "Notes"},
        // Other selections do not borrow the name.
        {window, "window:desktop:", "Remote content", none, none, none, "window:desktop:", none, none},
        // An empty app name identifies nothing.
        {application, "application:", "", none, "", none, "application:", none, ""},
        {window, "w", "n", "", "", "T", "w", none, ""},
    };
    for (const Case& c : cases) {
        // The task is filled field by field rather than through make(), which would already have
        // normalised it and hidden the state under test.
        SavedTask input;
        input.id = c.id;
        input.name = c.name;
        input.bundleID = c.bundleID;
        input.appName = c.appName;
        input.windowTitle = c.windowTitle;
        input.configuration = configurationFor(c.selection);
        input.usedAt = kTaskNow;

        const SavedTask once = input.normalized();
        EXPECT_EQ(once.id, c.expectedID) << c.id.toStdString();
        EXPECT_EQ(once.bundleID, c.expectedBundleID) << c.id.toStdString();
        EXPECT_EQ(once.appName, c.expectedAppName) << c.id.toStdString();
        // Name, title, configuration and time are no part of the repair and must come through
        // untouched.
        EXPECT_EQ(once.name, input.name);
        EXPECT_EQ(once.windowTitle, input.windowTitle);
        EXPECT_EQ(once.configuration, input.configuration);
        EXPECT_EQ(once.usedAt, input.usedAt);
        // A second pass rebuilds the same id, because the app name and title it is built from are
        // not altered by the first.
        EXPECT_EQ(once.normalized(), once) << c.id.toStdString();
    }
}

// Sorting gives b at minute 3 and d at minute 2, then a, c and e, which all share minute 1 and
// stay in input order. A sort that is not stable could shuffle those three.
TEST(SavedTask, ListIsNewestFirstAndKeepsTheOrderOfEqualTimes) {
    using enum CaptureSelection;
    const std::vector<SavedTask> tasks{
        task("a", window, minutesAfterNow(1)), task("b", window, minutesAfterNow(3)),
        task("c", window, minutesAfterNow(1)), task("d", window, minutesAfterNow(2)),
        task("e", window, minutesAfterNow(1))};
    EXPECT_EQ(idsOf(SavedTask::normalizedList(tasks)), (QStringList{"b", "d", "a", "c", "e"}));
}

// The two tasks start with different ids and become equal only by normalising. Removing duplicates
// before that step would leave three tasks instead of two.
TEST(SavedTask, ListKeepsOnlyTheNewestTaskOfEachIdAfterNormalizing) {
    using enum CaptureSelection;
    SavedTask older = task("window:app-name:mail:Inbox", window, minutesAfterNow(1));
    older.bundleID = QString();  // normalises to the same id as `newer`
    older.appName = QStringLiteral("Mail");
    older.windowTitle = QStringLiteral("Inbox");
    older.name = QStringLiteral("older");
    SavedTask newer = older;
    // An absent bundle identifier and the empty one of `older` must lead to the same id,
    // "window:app-name:mail:Inbox".
    newer.bundleID.reset();
    newer.id = QStringLiteral("stale id");
    newer.name = QStringLiteral("newer");
    newer.usedAt = minutesAfterNow(5);

    // The newest task comes last in the input, so keeping the first one met without sorting would
    // keep `older`.
    const std::vector<SavedTask> kept =
        SavedTask::normalizedList({older, task("x", window, minutesAfterNow(3)), newer});
    // Stops the test here if the size is wrong, since the lines below index both elements.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, QStringLiteral("newer"));
    EXPECT_EQ(kept[0].id, QStringLiteral("window:app-name:mail:Inbox"));
    EXPECT_EQ(kept[1].id, QStringLiteral("x"));
}

TEST(SavedTask, ListKeepsTwelveApplicationTasksAndTwelveOthers) {
    using enum CaptureSelection;
    std::vector<SavedTask> tasks;
    // 13 of each group, oldest first, the groups interleaved; the other group mixes every
    // selection that is not an application, and duplicates must not use up places.
    const CaptureSelection others[] = {window, desktop, display, appPanels};
    // App i is used at minute 2i and other i at minute 2i + 1, so newest first they alternate:
    // other12 at 25, app12 at 24, other11 at 23. The copy of app12 is 10 seconds older than app12
    // and sorts between app12 and other11. If such copies counted, the twelve application places
    // would be full after app12 to app7.
    for (int i = 0; i < 13; ++i) {
        tasks.push_back(
            task(qPrintable(QStringLiteral("app%1").arg(i)), application, minutesAfterNow(2 * i)));
        tasks.push_back(
            task(qPrintable(QStringLiteral("other%1").arg(i)), others[i % 4], minutesAfterNow(2 * i + 1)));
        // An older copy that sorts among the kept tasks and must be dropped without counting.
        tasks.push_back(task(qPrintable(QStringLiteral("app%1").arg(i)), application,
                             minutesAfterNow(2 * i).addSecs(-10)));
    }
    const std::vector<SavedTask> kept = SavedTask::normalizedList(tasks);

    // Lists 12 down to 1 from both groups, 24 ids in all, with the other task before the
    // application task of the same number.
    QStringList expected;
    for (int i = 12; i >= 1; --i) {
        expected << QStringLiteral("other%1").arg(i) << QStringLiteral("app%1").arg(i);
    }
    EXPECT_EQ(idsOf(kept), expected);  // app0 and other0, the oldest of each group, are gone
}

TEST(SavedTask, ResolvesTheWindowToStreamAmongTheHostsWindowsNow) {
    using enum CaptureSelection;
    // The order matters, because the first match wins. Windows 2 and 5 have the same app and
    // title, windows 3 and 4 have app names that differ only in case, and window 4 has no bundle
    // identifier.
    const std::vector<RemoteWindow> windows{
        makeWindow(1, "Mail", "Inbox", "com.apple.mail"), makeWindow(2, "Mail", "Drafts", "com.apple.mail"),
        makeWindow(3, "notes", "List", "com.other.notes"), makeWindow(4, "Notes", "Todo", ""),
        makeWindow(5, "Mail", "Drafts", "com.apple.mail")};
    using Text = std::optional<QString>;
    const Text none;
    struct Case {
        CaptureSelection selection;
        QString name;
        Text bundleID;
        Text appName;
        Text windowTitle;
        std::optional<std::optional<std::uint32_t>> windowID;  // outer nullopt: cannot be started
        const char* why;
    };
    // Tells two results apart: this value fills the outer optional with an empty window id,
    // meaning the task starts without a window. A plain std::nullopt in a row leaves the outer one
    // empty, meaning it cannot start.
    const std::optional<std::uint32_t> cleared;
    const Case cases[] = {
        {desktop, "Virtual desktop", none, none, none, cleared, "desktop without an app clears the window"},
        {display, "Desktop", "", "Mail", "Inbox", cleared, "an empty bundle identifier counts as none"},
        {window, "Drafts", "com.apple.mail", "Mail", "Drafts", 2, "the first window of that title"},
        {window, "Gone", "com.apple.mail", "Mail", "Gone", std::nullopt, "a window that is gone"},
        {window, "Mail", "com.apple.mail", "Mail", none, std::nullopt, "a window task needs its title"},
        {window, "List", "com.apple.mail", "Mail", "List", std::nullopt, "the title of another app's window"},
        {application, "Mail", "com.apple.mail", "Mail", "Gone", 1, "an app whose titles changed"},
        {application, "Mail", "com.apple.mail", "Mail", none, 1, "an app without a title"},
        {appPanels, "Mail", "com.apple.mail", "Mail", "Drafts", 2, "panels prefer the same title"},
        {appPanels, "Mail", "com.apple.mail", "Mail", none, 1, "panels take the first window"},
        {application, "Mail", "COM.APPLE.MAIL", "Mail", none, std::nullopt,
         "bundle identifiers match exactly"},
        {application, "x", "com.missing", "Mail", none, std::nullopt, "an app that is not running"},
        {desktop, "Virtual desktop", "com.apple.mail", "Mail", "Drafts", 2, "a desktop task of an app"},
        {desktop, "Virtual desktop", "com.apple.mail", "Mail", none, std::nullopt,
         "a desktop task needs a title"},
        {application, "x", none, "NOTES", none, 3, "app names match ignoring case"},
        {window, "Todo", none, "notes", "Todo", 4, "by app name and title"},
        {application, "Notes", none, none, none, 3, "an application task looks for its name"},
        {window, "Notes", none, none, none, std::nullopt, "other tasks have no name to look for"},
        {application, "Notes", none, "", none, std::nullopt, "an empty app name finds nothing"},
    };
    for (const Case& c : cases) {
        // The task is passed without normalising, so resolving must itself cope with an empty
        // bundle identifier and with an application task that has no app name.
        SavedTask saved;
        saved.id = QStringLiteral("t");
        saved.name = c.name;
        saved.bundleID = c.bundleID;
        saved.appName = c.appName;
        saved.windowTitle = c.windowTitle;
        saved.configuration = configurationFor(c.selection);
        // None of the windows has this id, so a result that kept the old id cannot pass for a
        // right one.
        saved.configuration.windowID = 99;
        saved.usedAt = kTaskNow;

        // Starts from the saved configuration and changes just the window id, so the comparison
        // also shows that the other settings were carried over.
        std::optional<SessionConfiguration> expected;
        if (c.windowID) {
            expected = saved.configuration;
            expected->windowID = *c.windowID;
        }
        EXPECT_EQ(saved.resolvedConfiguration(windows), expected) << c.why;
    }
}

// The ordered JSON keeps keys in the order they were written, so comparing the text fixes that
// order as well as the values.
TEST(SavedTask, TravelsWithItsTimeInSecondsSinceTwoThousandOne) {
    using enum CaptureSelection;
    SavedTask saved;
    saved.id = QStringLiteral("window:com.apple.mail:Inbox");
    saved.name = QStringLiteral("Inbox");
    saved.configuration = configurationFor(desktop);
    saved.configuration.windowID.reset();
    // One and a half seconds after the reference date, hence "usedAt":1.5 in the text.
    saved.usedAt = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC);
    const nlohmann::ordered_json bare = saved;
    EXPECT_EQ(json::dump(bare),
              R"({"id":"window:com.apple.mail:Inbox","name":"Inbox","configuration":{"size":{"width":800,)"
              R"("height":640},"selection":"desktop","framesPerSecond":60,"quality":"balanced",)"
              R"("customBitRateMbps":4.0,"videoScale":"full","preferHEVC":true},"usedAt":1.5})");

    saved.bundleID = QStringLiteral("com.apple.mail");
    saved.appName = QStringLiteral("Mail");
    // Present but empty, unlike the absent title above: it must be written as "" and read back as
    // present. QString treats null and empty strings as equal, so the final comparison holds for
    // either.
    saved.windowTitle = QString();
    // At this size a double still has steps far below a millisecond, so .678 survives the way to
    // text and back.
    saved.usedAt = dates::fromReferenceSeconds(789012345.678);
    const nlohmann::ordered_json full = saved;
    const QByteArray text = json::dump(full);
    EXPECT_TRUE(
        text.contains(R"("name":"Inbox","bundleID":"com.apple.mail","appName":"Mail","windowTitle":"",)"
                      R"("configuration":)"))
        << text.constData();
    EXPECT_TRUE(text.endsWith(R"(,"usedAt":789012345.678})")) << text.constData();
    EXPECT_EQ(json::read<SavedTask>(json::parse(text), {}), saved);

    // The plain JSON type goes through the other to_json overload and sorts its keys, so here only
    // the round trip is compared, not the text.
    const nlohmann::json plain = saved;
    EXPECT_EQ(json::read<SavedTask>(json::parse(json::dump(plain)), {}), saved);
}

// The bundle identifier and title are null and the app name is missing altogether; all three must
// decode alike. The unknown key "later" is ignored.
TEST(SavedTask, DecodesAbsentOrNullOptionalTextsAsAbsent) {
    using enum CaptureSelection;
    const SavedTask decoded = json::read<SavedTask>(
        json::parse(
            R"({"id":"i","name":"n","bundleID":null,"windowTitle":null,"usedAt":-86400,"later":true,)"
            R"("configuration":{"size":{"width":480,"height":480},"selection":"display","framesPerSecond":10}})"),
        {});
    EXPECT_EQ(decoded.bundleID, std::nullopt);
    EXPECT_EQ(decoded.appName, std::nullopt);
    EXPECT_EQ(decoded.windowTitle, std::nullopt);
    // A negative time is valid: -86400 seconds is one day before the reference date.
    EXPECT_EQ(decoded.usedAt, QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(decoded.configuration.videoScale, VideoScale::full);
}

// Compares the whole error message, so changing its wording or the path to a nested member breaks
// these rows.
TEST(SavedTask, RefusesToDecodeWithoutItsRequiredKeys) {
    using enum CaptureSelection;
    const QByteArray configuration =
        R"("configuration":{"size":{"width":800,"height":640},"selection":"desktop","framesPerSecond":30})";
    struct Case {
        QByteArray text;
        QString error;
    };
    // A null time is refused, unlike a null optional text. 1e300 is a proper JSON number, so it
    // passes the type check and fails only as a date.
    const Case cases[] = {
        {R"({"name":"n","usedAt":0,)" + configuration + "}", R"(The member "id" is missing.)"},
        {R"({"id":"i","usedAt":0,)" + configuration + "}", R"(The member "name" is missing.)"},
        {R"({"id":"i","name":"n",)" + configuration + "}", R"(The member "usedAt" is missing.)"},
        {R"({"id":"i","name":"n","usedAt":null,)" + configuration + "}",
         R"(The member "usedAt" must be a number.)"},
        {R"({"id":"i","name":"n","usedAt":"2026-01-01T00:00:00Z",)" + configuration + "}",
         R"(The member "usedAt" must be a number.)"},
        {R"({"id":"i","name":"n","usedAt":1e300,)" + configuration + "}",
         R"(The member "usedAt" must be a valid date.)"},
        {R"({"id":"i","name":"n","usedAt":0})", R"(The member "configuration" is missing.)"},
        {R"({"id":"i","name":"n","usedAt":0,"appName":7,)" + configuration + "}",
         R"(The member "appName" must be a string.)"},
        {R"({"id":"i","name":"n","usedAt":0,"configuration":{"size":{"width":800,"height":640},"selection":"tab",)"
         R"("framesPerSecond":30}})",
         R"(The member "configuration.selection" must be one of "desktop", "application", "window", "display" or "appPanels".)"},
    };
    for (const Case& c : cases) {
        try {
            (void)json::read<SavedTask>(json::parse(c.text), {});
            // Reached only if decoding did not throw. The failure is recorded without ending the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

}  // namespace
}  // namespace brimvale::saved_task_test
