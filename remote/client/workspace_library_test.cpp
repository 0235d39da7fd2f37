/*
 * Runs WorkspaceLibrary against in-memory stores and a clock the tests move by hand. A test either
 * seeds the store with a document or builds one through the library's own calls, then checks the
 * list in memory. Several tests make a second library over the same stores to see what a later run
 * would read. Together they cover order and trimming, filtering on load, identifiers, task limits
 * and the setting aside of a damaged document.
 */
#include "remote/client/workspace_library.h"

#include "account/session/memory_data_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brimvale {
namespace {

// The default code is six digits, a form that loads as usable, so a test passes a code only when
// the code is what it varies.
SavedMacConnection addressConnection(const QString& host, const QString& code = QStringLiteral("123456")) {
    return SavedMacConnection{SavedMacEndpoint::address(host), code, QStringLiteral("Studio"), std::nullopt};
}

class WorkspaceLibraryTest : public ::testing::Test {
protected:
    // The clock reads now_ through the fixture at each call, so a test can move now_ after the
    // library is made and the next change sees the new time.
    WorkspaceLibrary make() {
        return WorkspaceLibrary(storage_, setAside_, [this] { return now_; });
    }
    // Writes a document of the given computers as a library of an earlier run would.
    void store(const std::vector<SavedComputer>& computers) {
        nlohmann::ordered_json document = nlohmann::ordered_json::array();
        for (const SavedComputer& computer : computers) {
            nlohmann::ordered_json encoded;
            to_json(encoded, computer);
            document.push_back(encoded);
        }
        storage_->write(QByteArray::fromStdString(document.dump()));
    }
    // A higher index means more recently used: index 1 was used 999 seconds before now_ and index
    // 60 was used 940 seconds before. Tests rely on this to predict the order after a save.
    SavedComputer computer(int index, bool favorite = false) {
        const SavedMacConnection connection = addressConnection(QStringLiteral("10.0.0.%1").arg(index));
        return SavedComputer{SavedComputer::identifier(connection), connection, favorite,
                             now_.addSecs(-1000 + index), {}};
    }

    // Shared with every library that make() returns, so a second library reads what the first one
    // wrote.
    std::shared_ptr<MemoryDataStore> storage_ = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> setAside_ = std::make_shared<MemoryDataStore>();
    // A fixed time on a whole second, which keeps comparisons of usedAt exact after a trip through
    // the stored seconds.
    QDateTime now_ = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
};

TEST_F(WorkspaceLibraryTest, LoadsTheFirstFiftyAndSavesFavouritesThenNewestFirst) {
    std::vector<SavedComputer> stored;
    for (int i = 1; i <= 60; ++i) {
        // Only number 55 is a favourite, and it lies beyond the first fifty. Its absence after the
        // load shows that the cut follows the stored order and does not look for favourites first.
        stored.push_back(computer(i, i == 55));
    }
    store(stored);
    WorkspaceLibrary library = make();
    library.load();
    ASSERT_EQ(library.computers().size(), 50u);
    EXPECT_EQ(library.computers().front().id, QStringLiteral("ip:10.0.0.1")) << "stored order on load";
    EXPECT_EQ(library.computers().back().id, QStringLiteral("ip:10.0.0.50"));

    // The 51st entry is stamped with now_, later than all the others, so it sorts first. Number 50
    // follows as the newest of the rest, and number 1 lands last and is trimmed.
    library.recordConnection(addressConnection(QStringLiteral("10.0.1.1")));
    ASSERT_EQ(library.computers().size(), 50u);
    EXPECT_EQ(library.computers()[0].id, QStringLiteral("ip:10.0.1.1")) << "just used";
    EXPECT_EQ(library.computers()[1].id, QStringLiteral("ip:10.0.0.50"));
    EXPECT_EQ(library.computers().back().id, QStringLiteral("ip:10.0.0.2")) << "the oldest went";

    // A favourite leads whatever its date.
    store({computer(1), computer(2, true), computer(3)});
    WorkspaceLibrary again = make();
    again.load();
    // Loading does not sort, so a change is needed to bring the favourite to the front. Forgetting
    // number 3 causes that save and leaves 2 before 1.
    again.forget(QStringLiteral("ip:10.0.0.3"));
    ASSERT_EQ(again.computers().size(), 2u);
    EXPECT_EQ(again.computers()[0].id, QStringLiteral("ip:10.0.0.2"));
}

TEST_F(WorkspaceLibraryTest, UnusableEntriesAreDroppedOnLoad) {
    struct Case {
        const char* name;
        SavedMacConnection connection;
    };
    // Each case breaks one part of the connection: the code's length or characters, the address,
    // or a part of the service.
    const Case cases[] = {
        {"five digits", addressConnection(QStringLiteral("10.0.0.1"), QStringLiteral("12345"))},
        {"seven digits", addressConnection(QStringLiteral("10.0.0.1"), QStringLiteral("1234567"))},
        {"a letter", addressConnection(QStringLiteral("10.0.0.1"), QStringLiteral("12345a"))},
        {"an empty address", addressConnection(QString())},
        {"a leading blank", addressConnection(QStringLiteral(" 10.0.0.1"))},
        {"another service type",
         SavedMacConnection{SavedMacEndpoint::service("Studio", "_other._tcp", "local."), "123456", "Studio", {}}},
        {"an empty service name",
         SavedMacConnection{SavedMacEndpoint::service("", "_lattenmoor._tcp", "local."), "123456", "Studio", {}}},
        {"an empty domain",
         SavedMacConnection{SavedMacEndpoint::service("Studio", "_lattenmoor._tcp", ""), "123456", "Studio", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad entry comes first and a good one follows, which shows that an unusable computer
        // is skipped without failing the document or hiding those after it.
        store({SavedComputer{QStringLiteral("x"), c.connection, false, now_, {}}, computer(9)});
        WorkspaceLibrary library = make();
        library.load();
        ASSERT_EQ(library.computers().size(), 1u);
        EXPECT_EQ(library.computers().front().id, QStringLiteral("ip:10.0.0.9"));
    }
}

TEST_F(WorkspaceLibraryTest, IdentifiersFollowTheEndpointOnly) {
    // The host is lowercased, so different spellings of one name give one computer.
    EXPECT_EQ(SavedComputer::identifier(addressConnection(QStringLiteral("Studio.Local"))),
              QStringLiteral("ip:studio.local"));
    // An IPv6 address gives the same identifier with or without brackets.
    EXPECT_EQ(SavedComputer::identifier(addressConnection(QStringLiteral("[fe80::1]"))),
              SavedComputer::identifier(addressConnection(QStringLiteral("fe80::1"))));
    // A service keeps its case, and its name, type and domain are joined with a bar.
    EXPECT_EQ(SavedComputer::identifier(SavedMacConnection{
                  SavedMacEndpoint::service("Studio", "_lattenmoor._tcp", "local."), "123456", "Studio", {}}),
              QStringLiteral("service:Studio|_lattenmoor._tcp|local."));
}

TEST_F(WorkspaceLibraryTest, ANewCodeRefreshesTheSameComputerAndKeepsItsTasks) {
    WorkspaceLibrary library = make();
    library.recordConnection(addressConnection(QStringLiteral("10.0.0.1")));
    SessionConfiguration desktop;
    desktop.selection = CaptureSelection::desktop;
    library.recordTask(QStringLiteral("ip:10.0.0.1"), desktop, std::nullopt);
    // The clock moves so that the usedAt check below can tell a refreshed entry from one left at
    // its first time.
    now_ = now_.addSecs(60);
    library.recordConnection(addressConnection(QStringLiteral("10.0.0.1"), QStringLiteral("654321")));
    ASSERT_EQ(library.computers().size(), 1u);
    EXPECT_EQ(library.computers().front().connection.code, QStringLiteral("654321"));
    EXPECT_EQ(library.computers().front().usedAt, now_);
    EXPECT_EQ(library.computers().front().tasks.size(), 1u);
    library.recordTask(QStringLiteral("ip:10.9.9.9"), desktop, std::nullopt);  // unknown: nothing

    // Read back as written.
    WorkspaceLibrary reread = make();
    reread.load();
    // Compares whole computers, so the connection, the time and the tasks all have to survive the
    // encoding.
    EXPECT_EQ(reread.computers(), library.computers());
}

TEST_F(WorkspaceLibraryTest, AThirteenthAppTaskDropsTheOldestAppTaskOnly) {
    WorkspaceLibrary library = make();
    library.recordConnection(addressConnection(QStringLiteral("10.0.0.1")));
    SessionConfiguration display;
    display.selection = CaptureSelection::display;
    // Recorded before any app, this is the oldest task of all. Its survival below shows that the
    // limit of twelve counts app tasks alone.
    library.recordTask(QStringLiteral("ip:10.0.0.1"), display, std::nullopt);
    for (std::uint32_t i = 1; i <= 13; ++i) {
        // Each task gets its own second, so app 1 is plainly the oldest app and app 13 the newest.
        now_ = now_.addSecs(1);
        RemoteWindow window;
        window.id = i;
        window.appName = QStringLiteral("App %1").arg(i);
        window.bundleID = QStringLiteral("org.example.app%1").arg(i);
        SessionConfiguration app;
        app.windowID = i;
        library.recordTask(QStringLiteral("ip:10.0.0.1"), app, window);
    }
    const std::vector<SavedTask>& tasks = library.computers().front().tasks;
    // Fourteen tasks were recorded, one display and thirteen apps, and only app 1 is dropped.
    ASSERT_EQ(tasks.size(), 13u) << "twelve apps and the display";
    EXPECT_EQ(tasks.front().bundleID, QStringLiteral("org.example.app13"));
    EXPECT_TRUE(std::none_of(tasks.begin(), tasks.end(), [](const SavedTask& task) {
        return task.bundleID == QStringLiteral("org.example.app1");
    }));
}

TEST_F(WorkspaceLibraryTest, ADocumentThatDoesNotDecodeIsSetAsideBeforeItIsReplaced) {
    // The text stops right after a key, so the parser itself fails before any computer is decoded.
    const QByteArray damaged("[{\"id\":\"ip:10.0.0.1\",\"connection\":");
    storage_->write(damaged);
    WorkspaceLibrary library = make();
    EXPECT_ANY_THROW(library.load());
    EXPECT_TRUE(library.computers().empty());
    EXPECT_EQ(storage_->read(), damaged) << "loading alone changes nothing";
    // The damaged bytes are only held in memory at this point. Setting them aside is left to the
    // save that would overwrite them.
    EXPECT_FALSE(setAside_->read().has_value());

    // The first save after the failed load writes the damaged bytes to setAside_ and then puts a
    // list of one computer in their place.
    library.recordConnection(addressConnection(QStringLiteral("10.0.0.2")));
    EXPECT_EQ(setAside_->read(), damaged);
    WorkspaceLibrary reread = make();
    reread.load();
    ASSERT_EQ(reread.computers().size(), 1u);
    EXPECT_EQ(reread.computers().front().id, QStringLiteral("ip:10.0.0.2"));
}

}  // namespace
}  // namespace brimvale
