/*
 * Runs AccountHostMemory on real SystemKeychainDataStore objects over a FakeKeychain. The fixture
 * hands the same keychain to every store it makes, so a new instance from memory() sees what an
 * earlier one wrote. Tests place raw bytes with store() and check raw bytes with stored(), which
 * keeps the stored format itself under test. Failures are set on the fake by operation and item
 * name.
 */
#include "foundation/account_data/account_host_memory.h"

#include "core/dates.h"
#include "core/json.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "link/wire/tolm_error.h"
#include "platform/keychain/fake_keychain.h"
#include "platform/keychain/keychain_status.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Op = FakeKeychain::Operation;
namespace status = keychain_status;

const QString kHostMemoryService = QStringLiteral("com.brimvale.tests");
const QString kHostCodesItem = QStringLiteral("account-host-codes-v1-production");
const QString kAside = QStringLiteral("corrupt-account-host-codes-v1-production");
const QString kU1 = QStringLiteral("u1");
const QString kH1 = QStringLiteral("h1");

// Compared byte for byte with written items, so the field order and the lack of spaces matter. The
// leading zeros in the code would be lost if it were ever handled as a number.
const QByteArray kStudioConnection =
    R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"004711","computerName":"Studio"})";

// With the default code this equals kStudioConnection. The last field is unset and is therefore
// missing from the JSON.
SavedMacConnection studio(const QString& code = QStringLiteral("004711")) {
    return {SavedMacEndpoint::address(QStringLiteral("192.168.1.20")), code, QStringLiteral("Studio"),
            std::nullopt};
}

// Counts from a fixed instant, so tests can order tasks by small offsets and do not depend on the
// clock.
QDateTime at(int seconds) {
    return dates::fromReferenceSeconds(800'000'000 + seconds);
}

SessionConfiguration configuration(CaptureSelection selection) {
    SessionConfiguration result;
    result.selection = selection;
    return result;
}

// Every field differs with n. The bundle ID ends up in the task id, so app(2) as an application
// gives "application:com.example.app2".
RemoteWindow app(int n) {
    RemoteWindow window;
    window.id = static_cast<std::uint32_t>(n);
    window.appName = QStringLiteral("App %1").arg(n);
    window.title = QStringLiteral("Window %1").arg(n);
    window.bundleID = QStringLiteral("com.example.app%1").arg(n);
    return window;
}

QStringList ids(const std::vector<SavedTask>& tasks) {
    QStringList result;
    for (const SavedTask& task : tasks) {
        result << task.id;
    }
    return result;
}

class AccountHostMemoryTest : public ::testing::Test {
protected:
    SecureItems items() {
        // The shared pointer is captured by value, so a store goes on using the keychain that was
        // current when items() was called, even if the test replaces keychain_ afterwards.
        return [keychain = keychain_](const QString& name) -> std::unique_ptr<SecureDataStore> {
            return std::make_unique<SystemKeychainDataStore>(kHostMemoryService, name, QStringLiteral("Brimvale"),
                                                             keychain);
        };
    }
    // A new instance each time, so a value seen through a second call must have come from the
    // keychain and not from the object.
    AccountHostMemory memory() { return AccountHostMemory(items(), kHostCodesItem); }

    void store(const QByteArray& data, const QString& name = kHostCodesItem) {
        keychain_->putItem(kHostMemoryService, name, QStringLiteral("Brimvale"), data);
    }
    // Looks into the fake directly instead of through a data store, so set failures do not get in
    // the way of checking the contents.
    std::optional<QByteArray> stored(const QString& name = kHostCodesItem) const {
        const auto item = keychain_->item(kHostMemoryService, name);
        return item ? std::optional(item->data) : std::nullopt;
    }
    // Decodes without load(), so damaged data throws in the test instead of being moved aside. A
    // missing item counts as an empty object.
    AccountHostMemory::Hosts storedHosts() const {
        return AccountHostMemory::decode(stored().value_or("{}"));
    }

    std::shared_ptr<FakeKeychain> keychain_ = std::make_shared<FakeKeychain>();
};

TEST_F(AccountHostMemoryTest, WithoutAnItemThereAreNoHosts) {
    EXPECT_EQ(memory().savedCode(kU1, kH1), std::nullopt);
    EXPECT_TRUE(memory().savedTasks(kU1, kH1).empty());
    // Forgetting an account with no stored item ends in a removal of that missing item, which must
    // not be an error.
    EXPECT_NO_THROW(memory().forgetAccount(kU1));
    EXPECT_EQ(stored(), std::nullopt);

    memory().rememberCode(QStringLiteral("004711"), kU1, kH1);
    EXPECT_EQ(stored(), QByteArray(R"({"u1/h1":{"code":"004711"}})"));
    EXPECT_EQ(memory().savedCode(kU1, kH1), QStringLiteral("004711"));
    EXPECT_EQ(memory().savedCode(kU1, QStringLiteral("h2")), std::nullopt);
    // An empty host still adds the slash, giving "u1/h1/", which must not match the stored
    // "u1/h1".
    EXPECT_EQ(memory().savedCode(QStringLiteral("u1/h1"), QString()), std::nullopt)
        << "the key is account, slash, host";
}

// Covers input that encode() would not write itself: explicit nulls, an unknown field, fields in
// another order and codes of the wrong form. All of it must decode, since one failing record would
// empty the whole history.
TEST_F(AccountHostMemoryTest, ReadsHandWrittenRecords) {
    store(R"({
        "u2/h1": {"code": "654321", "connection": null, "tasks": null, "note": "ignored"},
        "u1/h1": {"tasks": [{"id": "display:desktop", "name": "Desktop", "usedAt": 10.5,
                             "configuration": {"size": {"width": 800, "height": 640},
                                               "selection": "display", "framesPerSecond": 30}}],
                  "connection": )" +
          kStudioConnection + R"(, "code": "123456"},
        "u1/h2": {"code": "abcdef"},
        "u1/h3": {"code": "12345"}
    })");
    AccountHostMemory hosts = memory();
    // The record's own code counts, not the 004711 inside its connection.
    EXPECT_EQ(hosts.savedCode(kU1, kH1), QStringLiteral("123456"));
    EXPECT_EQ(hosts.savedCode(QStringLiteral("u2"), kH1), QStringLiteral("654321"));
    EXPECT_EQ(hosts.savedCode(kU1, QStringLiteral("h2")), std::nullopt) << "six letters are no code";
    EXPECT_EQ(hosts.savedCode(kU1, QStringLiteral("h3")), std::nullopt);

    const std::vector<SavedTask> tasks = hosts.savedTasks(kU1, kH1);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].id, QStringLiteral("display:desktop"));
    EXPECT_EQ(tasks[0].usedAt, dates::fromReferenceSeconds(10.5));
    // A null task list reads like an absent one.
    EXPECT_TRUE(hosts.savedTasks(QStringLiteral("u2"), kH1).empty());

    const AccountHostMemory::Hosts decoded = storedHosts();
    // The connection keeps its own code, although the record around it says 123456.
    EXPECT_EQ(decoded.at(QStringLiteral("u1/h1")).connection, studio(QStringLiteral("004711")));
    EXPECT_EQ(decoded.at(QStringLiteral("u2/h1")).connection, std::nullopt);
}

TEST_F(AccountHostMemoryTest, WritesRecordsLeavingOutWhatIsAbsent) {
    AccountHostMemory hosts = memory();
    hosts.rememberConnection(studio(), kU1, kH1);
    // No tasks key appears, because no task has been remembered yet.
    EXPECT_EQ(stored(), QByteArray(R"({"u1/h1":{"code":"004711","connection":)" + kStudioConnection + "}}"));

    hosts.rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1, kH1, at(0));
    const nlohmann::json written = json::parse(*stored());
    EXPECT_EQ(written.size(), 1u);
    // The three fields are code, connection and tasks: adding a task must not drop the other two.
    EXPECT_EQ(written["u1/h1"].size(), 3u);
    EXPECT_EQ(written["u1/h1"]["tasks"][0]["id"], "desktop:desktop");
    EXPECT_EQ(written["u1/h1"]["tasks"][0]["usedAt"], 800'000'000) << "seconds since 2001";
}

TEST_F(AccountHostMemoryTest, InvalidCodesAndConnectionsAreIgnoredWithoutTouchingTheItem) {
    // The item is deliberately unreadable. Any load() would move it aside, so finding it
    // unchanged, with no keychain calls recorded, shows that the input is checked before the store
    // is used.
    store("unreadable");
    keychain_->clearCalls();
    // One code too short, one too long, one with a letter, one with a space, one of six full-width
    // digits and one empty. The full-width ones are digits in Unicode but not in ASCII, so a
    // general digit test would let them in.
    const QString codes[] = {QStringLiteral("12345"),
                             QStringLiteral("1234567"),
                             QStringLiteral("12a456"),
                             QStringLiteral("12 456"),
                             QStringLiteral("\uff11\uff12\uff13\uff14\uff15\uff16"),
                             QString()};
    for (const QString& code : codes) {
        EXPECT_NO_THROW(memory().rememberCode(code, kU1, kH1)) << code.toStdString();
        // The endpoint is good here, so only the code can be the reason for ignoring the
        // connection.
        SavedMacConnection connection = studio(code);
        EXPECT_NO_THROW(memory().rememberConnection(connection, kU1, kH1)) << code.toStdString();
    }
    // The reverse case: the code is good and the service endpoint is the reason.
    SavedMacConnection badEndpoint = studio();
    badEndpoint.endpoint = SavedMacEndpoint::service(QStringLiteral("Studio"), QStringLiteral("_ssh._tcp"),
                                                     QStringLiteral("local."));
    memory().rememberConnection(badEndpoint, kU1, kH1);
    EXPECT_TRUE(keychain_->calls().empty());
    EXPECT_EQ(stored(), QByteArray("unreadable"));
}

TEST_F(AccountHostMemoryTest, EachChangeKeepsWhatItDoesNotReplace) {
    AccountHostMemory hosts = memory();
    hosts.rememberConnection(studio(QStringLiteral("111111")), kU1, kH1);
    hosts.rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1, kH1, at(0));

    hosts.rememberCode(QStringLiteral("222222"), kU1, kH1);
    AccountHostMemory::Host host = storedHosts().at(QStringLiteral("u1/h1"));
    EXPECT_EQ(host.code, QStringLiteral("222222"));
    // rememberCode() changes the record's code only, so the connection still carries 111111 while
    // the host has 222222.
    EXPECT_EQ(host.connection, studio(QStringLiteral("111111")));
    EXPECT_EQ(ids(*host.tasks), QStringList{QStringLiteral("desktop:desktop")});

    hosts.rememberConnection(studio(QStringLiteral("333333")), kU1, kH1);
    host = storedHosts().at(QStringLiteral("u1/h1"));
    EXPECT_EQ(host.code, QStringLiteral("333333")) << "the connection's code becomes the host's code";
    EXPECT_EQ(host.connection, studio(QStringLiteral("333333")));
    EXPECT_EQ(ids(*host.tasks), QStringList{QStringLiteral("desktop:desktop")});

    hosts.rememberTask(configuration(CaptureSelection::display), std::nullopt, kU1, kH1, at(1));
    host = storedHosts().at(QStringLiteral("u1/h1"));
    EXPECT_EQ(host.code, QStringLiteral("333333"));
    // Adding a second task leaves the code and the connection from the previous step alone.
    EXPECT_EQ(host.connection, studio(QStringLiteral("333333")));
}

TEST_F(AccountHostMemoryTest, ATaskNeedsAKnownHost) {
    store(R"({"u1/h1":{"code":"004711"}})");
    keychain_->clearCalls();
    try {
        memory().rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1,
                              QStringLiteral("h2"));
        FAIL() << "no error";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The connected computer could not be found in local history."));
    }
    EXPECT_EQ(stored(), QByteArray(R"({"u1/h1":{"code":"004711"}})"));
    // The exception must come before save(), so nothing but reads may have reached the keychain.
    for (const FakeKeychain::Call& call : keychain_->calls()) {
        EXPECT_EQ(call.operation, Op::Read);
    }
}

TEST_F(AccountHostMemoryTest, KeepsTheNewestTwelveApplicationTasksAndTwelveOthersApart) {
    AccountHostMemory hosts = memory();
    hosts.rememberCode(QStringLiteral("004711"), kU1, kH1);
    // Thirteen applications are one more than the list keeps, so app 1, the oldest, has to go.
    for (int n = 1; n <= 13; ++n) {
        hosts.rememberTask(configuration(CaptureSelection::application), app(n), kU1, kH1, at(n));
    }
    // A window task for the same app has its own id and counts among the other tasks. It neither
    // brings application 1 back nor pushes application 2 out.
    hosts.rememberTask(configuration(CaptureSelection::window), app(1), kU1, kH1, at(20));
    hosts.rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1, kH1, at(21));

    const std::vector<SavedTask> tasks = hosts.savedTasks(kU1, kH1);
    QStringList expected = {QStringLiteral("desktop:desktop"),
                            QStringLiteral("window:com.example.app1:Window 1")};
    // Newest first, from 13 down to 2, which makes the twelve application tasks that remain.
    for (int n = 13; n >= 2; --n) {
        expected << QStringLiteral("application:com.example.app%1").arg(n);
    }
    EXPECT_EQ(ids(tasks), expected);
}

TEST_F(AccountHostMemoryTest, RememberingATaskAgainMovesItToTheFront) {
    AccountHostMemory hosts = memory();
    hosts.rememberCode(QStringLiteral("004711"), kU1, kH1);
    hosts.rememberTask(configuration(CaptureSelection::application), app(1), kU1, kH1, at(1));
    hosts.rememberTask(configuration(CaptureSelection::application), app(2), kU1, kH1, at(2));
    // The same id as the first task but a later time: the list must still hold two entries, with
    // app 1 in front and its time updated.
    hosts.rememberTask(configuration(CaptureSelection::application), app(1), kU1, kH1, at(3));
    std::vector<SavedTask> tasks = hosts.savedTasks(kU1, kH1);
    ASSERT_EQ(ids(tasks), (QStringList{QStringLiteral("application:com.example.app1"),
                                       QStringLiteral("application:com.example.app2")}));
    EXPECT_EQ(tasks[0].usedAt, at(3));

    // Recorded in the same instant, the one just remembered still comes first.
    hosts.rememberTask(configuration(CaptureSelection::application), app(2), kU1, kH1, at(3));
    EXPECT_EQ(ids(hosts.savedTasks(kU1, kH1)).front(), QStringLiteral("application:com.example.app2"));
}

TEST_F(AccountHostMemoryTest, ForgettingAnAccountSparesAccountsThatOnlyShareItsBeginning) {
    store(R"({"u1/h1":{"code":"111111"},"u1/h2":{"code":"222222"},"u10/h1":{"code":"333333"},)"
          R"("u1-x/h1":{"code":"444444"}})");
    memory().forgetAccount(kU1);
    // The two remaining accounts begin with "u1" but not with "u1/". They come out in key order,
    // and "-" sorts before "0", so "u1-x" is written ahead of "u10".
    EXPECT_EQ(stored(), QByteArray(R"({"u1-x/h1":{"code":"444444"},"u10/h1":{"code":"333333"}})"));

    memory().forgetAccount(QStringLiteral("u10"));
    // This takes away the last record, so the item itself must go.
    memory().forgetAccount(QStringLiteral("u1-x"));
    EXPECT_EQ(stored(), std::nullopt) << "deleted rather than written empty";
}

TEST_F(AccountHostMemoryTest, ReadsTheOlderFormAndKeepsItsConnectionsWhenRewritten) {
    store(
        R"({"u1/h1":)" + kStudioConnection +
        R"(,"u1/h2":{"endpoint":{"service":{"name":"Mini",)"
        R"("type":"_lattenmoor._tcp","domain":"local."}},"code":"000777","computerName":"Mini","accountDeviceID":"h2"}})");
    AccountHostMemory hosts = memory();
    EXPECT_EQ(hosts.savedCode(kU1, kH1), QStringLiteral("004711"));
    EXPECT_EQ(hosts.savedCode(kU1, QStringLiteral("h2")), QStringLiteral("000777"));
    EXPECT_TRUE(hosts.savedTasks(kU1, kH1).empty());

    // A single change rewrites the whole item in the current form, including h2, which the call
    // does not touch.
    hosts.rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1, kH1, at(0));
    const nlohmann::json written = json::parse(*stored());
    // The code now stands twice, once in the record and once in the connection nested in it.
    EXPECT_EQ(written["u1/h2"],
              json::parse(R"({"code":"000777","connection":{"endpoint":{"service":{"name":"Mini",)"
                          R"("type":"_lattenmoor._tcp","domain":"local."}},"code":"000777",)"
                          R"("computerName":"Mini","accountDeviceID":"h2"}})"));
    EXPECT_EQ(written["u1/h1"]["connection"], json::parse(kStudioConnection));
    EXPECT_EQ(written["u1/h1"]["code"], "004711");
    EXPECT_EQ(written["u1/h1"]["tasks"].size(), 1u);
}

TEST_F(AccountHostMemoryTest, AnUnreadableItemIsMovedAsideAndReadsAsEmpty) {
    // In order: text that is not JSON, an array at the top, a record that is not an object, a
    // record without a code, an incomplete task, and a byte that is not valid UTF-8.
    const QByteArray damaged[] = {
        "not json",
        R"([{"code":"123456"}])",
        R"({"u1/h1":"123456"})",
        R"({"u1/h1":{"connection":null}})",
        R"({"u1/h1":{"code":"123456","tasks":[{"id":"x"}]}})",
        "\xff",
    };
    for (const QByteArray& data : damaged) {
        SCOPED_TRACE(data.toStdString());
        // A new keychain for each round leaves the first aside name free; with a shared one, the
        // second round's data would land under "corrupt-2-".
        keychain_ = std::make_shared<FakeKeychain>();
        store(data);
        EXPECT_EQ(memory().savedCode(kU1, kH1), std::nullopt);
        EXPECT_EQ(stored(), std::nullopt);
        EXPECT_EQ(stored(kAside), data);
    }
}

// Five calls each meet fresh damage, and each must carry on as if the item had been empty while
// its damaged data gets a name of its own.
TEST_F(AccountHostMemoryTest, EveryOperationGoesOnAfterDamageWithoutLosingEarlierCopies) {
    store("first damage");
    memory().rememberCode(QStringLiteral("004711"), kU1, kH1);
    EXPECT_EQ(stored(), QByteArray(R"({"u1/h1":{"code":"004711"}})"));

    store("second damage");
    EXPECT_TRUE(memory().savedTasks(kU1, kH1).empty());
    store("third damage");
    EXPECT_NO_THROW(memory().forgetAccount(kU1));
    EXPECT_EQ(stored(), std::nullopt);
    store("fourth damage");
    memory().rememberConnection(studio(), kU1, kH1);
    EXPECT_EQ(storedHosts().at(QStringLiteral("u1/h1")).connection, studio());
    store("fifth damage");
    // After the damage there are no known hosts, so the caller gets the error for an unknown host
    // and not one about JSON.
    EXPECT_THROW(memory().rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1, kH1),
                 TolmError);

    EXPECT_EQ(stored(kAside), QByteArray("first damage"));
    // The first copy has no number, so counting starts at 2 for the second.
    EXPECT_EQ(stored(QStringLiteral("corrupt-2-") + kHostCodesItem), QByteArray("second damage"));
    EXPECT_EQ(stored(QStringLiteral("corrupt-3-") + kHostCodesItem), QByteArray("third damage"));
    EXPECT_EQ(stored(QStringLiteral("corrupt-4-") + kHostCodesItem), QByteArray("fourth damage"));
    EXPECT_EQ(stored(QStringLiteral("corrupt-5-") + kHostCodesItem), QByteArray("fifth damage"));
}

TEST_F(AccountHostMemoryTest, DamageThatCannotBeMovedAsideStillReadsAsEmpty) {
    store("damaged");
    // Only writes to the aside name fail. Because the copy is written first, the damaged original
    // is not removed by the lookup that follows.
    keychain_->failAlways(Op::Update, status::kInternal, kAside);
    EXPECT_EQ(memory().savedCode(kU1, kH1), std::nullopt);
    EXPECT_EQ(stored(kAside), std::nullopt);
    // The map is empty after the failed move, so forgetting the account removes the damaged
    // original itself.
    EXPECT_NO_THROW(memory().forgetAccount(kU1)) << "an account clean-up can finish";
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(AccountHostMemoryTest, StoreErrorsPassThroughAndLeaveTheItemAsItWas) {
    const QByteArray before = R"({"u1/h1":{"code":"004711"}})";
    store(before);
    // One row per call and the keychain operation that fails in it; the text names the call in
    // failure messages.
    struct Case {
        Op operation;
        std::function<void(AccountHostMemory&)> call;
        const char* what;
    };
    // forgetAccount() appears twice because it can fail at two points: while loading, and while
    // removing the item once its only record is gone. The rows failing on update get through their
    // read first, so they test the write itself.
    const Case cases[] = {
        {Op::Read, [](AccountHostMemory& m) { m.savedCode(kU1, kH1); }, "savedCode"},
        {Op::Read, [](AccountHostMemory& m) { m.savedTasks(kU1, kH1); }, "savedTasks"},
        {Op::Read, [](AccountHostMemory& m) { m.forgetAccount(kU1); }, "forgetAccount"},
        {Op::Update, [](AccountHostMemory& m) { m.rememberCode(QStringLiteral("999999"), kU1, kH1); },
         "rememberCode"},
        {Op::Update, [](AccountHostMemory& m) { m.rememberConnection(studio(), kU1, QStringLiteral("h2")); },
         "rememberConnection"},
        {Op::Update,
         [](AccountHostMemory& m) {
             m.rememberTask(configuration(CaptureSelection::desktop), std::nullopt, kU1, kH1);
         },
         "rememberTask"},
        {Op::Remove, [](AccountHostMemory& m) { m.forgetAccount(kU1); }, "forgetAccount"},
    };
    for (const Case& c : cases) {
        // Set for the main item only, so a move aside would succeed and be noticed below.
        keychain_->failNext(c.operation, status::kInteractionNotAllowed, kHostCodesItem);
        AccountHostMemory hosts = memory();
        try {
            c.call(hosts);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SecureStorageError& error) {
            EXPECT_EQ(error.status(), status::kInteractionNotAllowed) << c.what;
        }
        // Cleared after each row so that a failure a call did not use up cannot reach the next
        // row.
        keychain_->clearFailures();
        EXPECT_EQ(stored(), before) << c.what;
        // A failed read must not be treated as damage, so no copy may appear.
        EXPECT_EQ(stored(kAside), std::nullopt) << c.what;
    }
}

TEST(AccountHostMemoryNames, OneItemPerEnvironment) {
    // Saved data is found again by this exact name; a changed name would leave existing items
    // unread.
    EXPECT_EQ(AccountHostMemory::itemName(QStringLiteral("production")),
              QStringLiteral("account-host-codes-v1-production"));
}

}  // namespace
}  // namespace brimvale
