/*
 * Drives the workspace model through its public methods and checks the library, tabs, notice and
 * files that result. The fixture hands models a temporary folder and in-memory secret records, so
 * an owner name decides whether a store exists and which file it uses. Edits go in through a tab's
 * setters or its history callback, the model carries them into the library, and the write counter
 * or a second store opened on the same folder shows what was saved. Tests about delayed writing
 * wait on the pending-save flag, while those about flushing look at the disk at once.
 */
#include "apidebugger/workspace/api_debugger_model.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "platform/http/http_transfer.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Counts the library's writes: every save of a store with a secret record touches it once.
class CountingSecrets : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data; }
    void write(const QByteArray& bytes) override {
        data = bytes;
        ++writes;
    }
    // Removal counts like a write, so a save that ends with no secrets to keep still shows up in
    // the tally.
    void remove() override {
        data.reset();
        ++writes;
    }
    // Stays empty until the first write, which a reader sees as no record at all.
    std::optional<QByteArray> data;
    int writes = 0;
};

// Both members outlive the models, which are locals of the test bodies, so a flush in a model's
// destructor still finds its folder and its secret record.
class ApiDebuggerModelTest : public ::testing::Test {
protected:
    // Without an account, the owner argument alone decides what the first load opens; passing
    // nullopt gives a model that has no store and keeps its library in memory.
    std::unique_ptr<ApiDebuggerModel> makeModel(std::optional<QString> owner = QStringLiteral("owner-1")) {
        ApiDebuggerModel::Options options;
        options.root = dir_.path();
        options.configuration = ApiSessionConfiguration{makeHttpClient()};
        options.secrets = [this](const QString& name) {
            // The map lookup inserts a null pointer for a new owner, and the reference lets it be
            // filled in place. Later requests for that owner get the same record, so its count and
            // data carry over between models.
            auto& record = secrets_[name];
            if (!record) {
                record = std::make_shared<CountingSecrets>();
            }
            return record;
        };
        options.saveDelay = std::chrono::milliseconds(350);
        return std::make_unique<ApiDebuggerModel>(nullptr, std::move(owner), std::move(options));
    }

    QString libraryPath(const QString& owner) const {
        // The path comes from a store built for the same folder and owner, so the tests don't
        // repeat its naming scheme.
        return ApiDebuggerStore(dir_.path(), owner, nullptr).path();
    }

    static ApiRequest named(const QString& name) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        request.name = name;
        return request;
    }

    QTemporaryDir dir_;
    std::map<QString, std::shared_ptr<CountingSecrets>> secrets_;
};

TEST_F(ApiDebuggerModelTest, ClosingATabSelectsItsRightNeighbourOrTheNewLast) {
    struct Case {
        int tabs;
        int selected;
        int closed;
        int expected;  // index in the list before closing, -1 for none
    };
    // With five tabs, closing selected tab 2 selects the former tab 3; closing selected tab 4,
    // which has no right neighbour, falls back to 3. Closing tab 3 while 1 is selected leaves 1
    // selected, and closing the sole tab leaves no selection.
    const Case cases[] = {
        {5, 2, 2, 3}, {5, 4, 4, 3}, {1, 0, 0, -1}, {5, 1, 3, 1}, {3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        auto model = makeModel(std::nullopt);
        for (int i = 0; i < c.tabs; ++i) {
            model->openTab(named(QString::number(i)));
        }
        // A copy, because the model's own list shrinks on closing while the expected index counts
        // positions before it. The expected tab is never the closed one, so its pointer is still
        // good to read afterwards.
        std::vector<ApiRequestSession*> before = model->sessions();
        model->selectTab(before[c.selected]->id());
        model->closeTab(before[c.closed]);
        EXPECT_EQ(model->sessions().size(), static_cast<std::size_t>(c.tabs - 1));
        if (c.expected < 0) {
            EXPECT_FALSE(model->selectedSessionID()) << c.tabs;
        } else {
            ASSERT_TRUE(model->selectedSessionID());
            EXPECT_EQ(*model->selectedSessionID(), before[c.expected]->id())
                << c.tabs << " " << c.selected << " " << c.closed;
        }
        // Opening, selecting and closing tabs don't change the library, so they must not start the
        // save timer.
        EXPECT_FALSE(model->hasPendingSave());
    }
}

TEST_F(ApiDebuggerModelTest, HistoryKeepsTheNewestHundred) {
    auto model = makeModel(std::nullopt);
    model->openTab(named("a"));
    ApiRequestSession* tab = model->sessions().front();
    // Entries 0 to 100 are one more than the limit: the newest goes to the front, so 100 stands
    // first, 0 drops off and 1 is last.
    for (int i = 0; i < 101; ++i) {
        ApiHistoryEntry entry;
        entry.summary = QString::number(i);
        tab->onHistory(entry);
    }
    ASSERT_EQ(model->library().history.size(), 100u);
    EXPECT_EQ(model->library().history.front().summary, "100");
    EXPECT_EQ(model->library().history.back().summary, "1");

    // An entry told again (a connection that failed after connecting) changes where it stands.
    ApiHistoryEntry again = model->library().history[3];
    // The copy keeps the identity of the entry at index 3 (summary 97), so telling it again
    // replaces that entry instead of adding one at the front and pushing out the oldest.
    again.summary = QStringLiteral("Connection failed");
    tab->onHistory(again);
    ASSERT_EQ(model->library().history.size(), 100u);
    EXPECT_EQ(model->library().history[3].summary, "Connection failed");
    EXPECT_EQ(model->library().history.front().summary, "100");
}

TEST_F(ApiDebuggerModelTest, TenEditsOfASavedTabGiveOneWriteAfterThePause) {
    auto model = makeModel();
    model->openTab(named("Login"));
    ApiRequestSession* tab = model->sessions().front();
    model->saveRequest(tab, QStringLiteral("  Login  "));
    // Lets the write caused by saving the tab finish first; otherwise it would merge with the
    // edits below and the baseline count would be wrong.
    ASSERT_TRUE(waitUntil([&] { return !model->hasPendingSave(); }));
    auto& secrets = *secrets_.at(QStringLiteral("owner-1"));
    const int writesBefore = secrets.writes;
    // The loop never returns to the event loop, so the save timer cannot fire between edits and
    // the count must still be unchanged right after it.
    for (int i = 0; i < 10; ++i) {
        tab->setURL(QStringLiteral("http://127.0.0.1/%1").arg(i));
    }
    EXPECT_TRUE(model->hasPendingSave());
    EXPECT_EQ(secrets.writes, writesBefore);
    ASSERT_TRUE(waitUntil([&] { return !model->hasPendingSave(); }));
    EXPECT_EQ(secrets.writes, writesBefore + 1);
    EXPECT_EQ(model->library().requests.front().url, "http://127.0.0.1/9");
    EXPECT_EQ(model->library().requests.front().name, "Login");

    // A separate store reads the file back, proving that the last edit reached the disk and not
    // just the model's memory.
    ApiDebuggerStore store(dir_.path(), QStringLiteral("owner-1"), nullptr);
    EXPECT_EQ(store.load().library.requests.front().url, "http://127.0.0.1/9");
    // The saved file must not be readable by group or others.
    EXPECT_EQ(QFile(store.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(ApiDebuggerModelTest, PendingEditsAreWrittenOnQuitAccountSwitchAndDestruction) {
    enum class Flush { quit, accountSwitch, destruction };
    for (Flush flush : {Flush::quit, Flush::accountSwitch, Flush::destruction}) {
        QTemporaryDir dir;
        // Gives each round an empty folder, so a file left by the previous round cannot satisfy
        // the check. The old folder now belongs to the local, which is declared before the model
        // and so removed after it.
        dir_.swap(dir);
        auto model = makeModel();
        model->openTab(named("Saved"));
        model->saveRequest(model->sessions().front(), QStringLiteral("Saved"));
        // The change must still be waiting here, or the round would pass without any flush.
        ASSERT_TRUE(model->hasPendingSave());
        switch (flush) {
            case Flush::quit:
                model->prepareForTermination();
                EXPECT_EQ(model->sessions().size(), 1u);
                break;
            case Flush::accountSwitch:
                // The pending change belongs to the first owner and has to be written to that
                // owner's file before the library is replaced by the second owner's empty one.
                model->loadLibrary(QStringLiteral("owner-2"));
                EXPECT_TRUE(model->sessions().empty());
                EXPECT_TRUE(model->library().requests.empty());
                break;
            case Flush::destruction:
                model.reset();
                break;
        }
        // Read with no waiting in between, so a write left to the timer would fail here.
        ApiDebuggerStore store(dir_.path(), QStringLiteral("owner-1"), nullptr);
        ASSERT_TRUE(QFile::exists(store.path())) << static_cast<int>(flush);
        EXPECT_EQ(store.load().library.requests.size(), 1u);
    }
}

TEST_F(ApiDebuggerModelTest, SignedOutAndEmptyOwnersWriteNothing) {
    // No owner and an owner with an empty name behave alike: requests can be saved to the library
    // in memory, yet even an explicit save creates nothing in the folder.
    for (const std::optional<QString>& owner : {std::optional<QString>(), std::optional<QString>(QString())}) {
        auto model = makeModel(owner);
        model->openTab(named("x"));
        model->saveRequest(model->sessions().front(), QStringLiteral("x"));
        model->saveNow();
        EXPECT_FALSE(model->hasStore());
        EXPECT_EQ(model->library().requests.size(), 1u);
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(ApiDebuggerModelTest, UnreadableAndDamagedFilesGiveTheirOwnNotices) {
    const QString path = libraryPath(QStringLiteral("owner-1"));
    // No store has saved yet, so the parent folder has to be made before the damaged file can be
    // planted.
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    {
        auto model = makeModel();
        EXPECT_TRUE(model->hasStore());
        EXPECT_TRUE(model->library().requests.empty());
        const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.corrupt-*.json")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(model->storageNotice(),
                  QStringLiteral("Saved API Debugger data was damaged and has been set aside. "
                                 "The damaged copy is kept as “%1”.")
                      .arg(QDir(QFileInfo(path).path()).filePath(aside.front())));
        model->dismissStorageNotice();
        EXPECT_FALSE(model->storageNotice());
    }
    // A folder where the file should be cannot be read: no store, so it is never written over.
    QFile::remove(path);
    // A folder now occupies the library's path, so the load fails as unreadable rather than
    // damaged, and the explicit save below must leave that folder in place.
    ASSERT_TRUE(QDir().mkpath(path));
    auto model = makeModel();
    EXPECT_EQ(model->storageNotice(), "API Debugger data couldn't be loaded.");
    EXPECT_FALSE(model->hasStore());
    model->openTab(named("x"));
    model->saveRequest(model->sessions().front(), QStringLiteral("x"));
    model->saveNow();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(ApiDebuggerModelTest, SaveRenameDuplicateAndDelete) {
    auto model = makeModel(std::nullopt);
    ApiRequest blank = ApiRequest::make(ApiProtocolKind::http);
    model->openTab(blank);
    ApiRequestSession* tab = model->sessions().front();
    // A name of blanks falls back to the default title, which is given to both the library entry
    // and the open tab.
    model->saveRequest(tab, QStringLiteral("   "));
    ASSERT_EQ(model->library().requests.size(), 1u);
    EXPECT_EQ(model->library().requests[0].name, "Untitled Request");
    EXPECT_EQ(tab->request().name, "Untitled Request");

    const QUuid id = tab->request().id;
    // Unlike saving, renaming to blanks keeps the current name, and an unknown id changes nothing.
    model->renameRequest(id, QStringLiteral(" \n "));
    EXPECT_EQ(model->library().requests[0].name, "Untitled Request");
    model->renameRequest(QUuid::createUuid(), QStringLiteral("Other"));
    model->renameRequest(id, QStringLiteral(" Login "));
    EXPECT_EQ(model->library().requests[0].name, "Login");
    EXPECT_EQ(tab->request().name, "Login");

    // The copy carries the tab's unsaved edits and sits right after its source.
    model->openTab(named("Other"));
    model->saveRequest(model->sessions().back(), QStringLiteral("Other"));
    tab->setURL(QStringLiteral("http://127.0.0.1/edited"));
    model->duplicateRequest(id);
    ASSERT_EQ(model->library().requests.size(), 3u);
    EXPECT_EQ(model->library().requests[1].name, "Login Copy");
    EXPECT_EQ(model->library().requests[1].url, "http://127.0.0.1/edited");
    EXPECT_NE(model->library().requests[1].id, id);
    EXPECT_EQ(model->selectedTab()->request().id, model->library().requests[1].id);
    model->duplicateRequest(QUuid::createUuid());
    EXPECT_EQ(model->library().requests.size(), 3u);

    // Deleting keeps the tab, whose later edits no longer reach the library.
    model->deleteRequest(id);
    EXPECT_FALSE(model->isSaved(id));
    tab->setURL(QStringLiteral("http://127.0.0.1/later"));
    EXPECT_EQ(model->library().requests.size(), 2u);
    EXPECT_EQ(model->sessions().size(), 3u);

    // Opening a saved request selects the tab already showing it.
    const QUuid other = model->library().requests[1].id;
    const std::size_t tabs = model->sessions().size();
    model->openSavedRequest(other);
    EXPECT_EQ(model->sessions().size(), tabs);
    EXPECT_EQ(model->selectedTab()->request().id, other);
}

TEST_F(ApiDebuggerModelTest, EnvironmentsResolveAndSaveOnlyWhenChanged) {
    auto model = makeModel(std::nullopt);
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = QStringLiteral("{{base}}/users");
    model->openTab(request);
    ApiRequestSession* tab = model->sessions().front();
    EXPECT_EQ(tab->unresolvedVariables(), QStringList{"base"});

    ApiEnvironment first = model->addEnvironment(QStringLiteral("Local"));
    EXPECT_EQ(model->library().activeEnvironmentID, first.id);
    ApiEnvironment second = model->addEnvironment(QStringLiteral("Staging"));
    // The first environment added becomes active by itself; a later one doesn't take over.
    EXPECT_EQ(model->library().activeEnvironmentID, first.id);

    first.variables.front().key = QStringLiteral("base");
    first.variables.front().value = QStringLiteral("http://127.0.0.1:1");
    // The returned environment is a copy, so its edits count only once handed back; the tab's
    // unresolved list is then recomputed.
    model->updateEnvironment(first);
    EXPECT_TRUE(tab->unresolvedVariables().isEmpty());

    // Clears the pending save, so the timer would show if any of the three calls below, none of
    // which changes a value, scheduled a new one.
    model->saveNow();
    model->updateEnvironment(first);
    model->selectEnvironment(first.id);
    model->refreshUnresolvedVariables();
    EXPECT_FALSE(model->hasPendingSave());

    // An unknown id clears the active environment instead of keeping the old one, which makes the
    // variable unresolved again.
    model->selectEnvironment(QUuid::createUuid());
    EXPECT_FALSE(model->library().activeEnvironmentID);
    EXPECT_EQ(tab->unresolvedVariables(), QStringList{"base"});
    model->selectEnvironment(second.id);
    // Deleting the active environment leaves none active; the remaining one is not chosen in its
    // place.
    model->deleteEnvironment(second.id);
    EXPECT_FALSE(model->library().activeEnvironmentID);
    EXPECT_EQ(model->library().environments.size(), 1u);
}

}  // namespace
}  // namespace brimvale
