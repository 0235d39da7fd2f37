// SecretServiceKeychain against a real gnome-keyring-daemon on a private session bus, started
// by the "keyring" CTest fixture (testing/fixtures/keyring.cmake). What the keychain wrote is
// checked through libsecret directly, as another Secret Service client would see it.
#include "platform/keychain/keychain_status.h"
#include "platform/keychain/secret_service_keychain.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>

namespace brimvale {
namespace {

using namespace keychain_status;

// Must equal the schema name the keychain writes: libsecret stores it with each item as the
// "xdg:schema" attribute and matches on it, so with another name the direct searches would find
// none of the keychain's items.
constexpr char kOurSchemaName[] = "com.brimvale.GenericPassword";

// Drops one GObject reference. unique_ptr skips its deleter for null, so the result of a failed
// libsecret call can be wrapped before it is checked.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// Releases the list nodes and the reference held on each item. A null GList is simply the empty
// list.
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
// SecretValue is reference counted but is not a GObject, so g_object_unref must not be used on it.
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;
using CollectionPtr = std::unique_ptr<SecretCollection, ObjectUnref>;
using ItemList = std::unique_ptr<GList, ItemListFree>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// Builds a schema with the two attributes the tests search by; the entry with the null name ends
// the table. SECRET_SCHEMA_NONE leaves matching on the schema name switched on, which keeps items
// of different schemas apart even when service and account are equal. The struct stores the name
// pointer itself, so the string must outlive the schema.
SecretSchema schemaNamed(const char* name) {
    return {name,
            SECRET_SCHEMA_NONE,
            {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
             {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
             {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
}

// Consumes the error: g_clear_error frees it but resets just this function's copy of the pointer,
// so the caller must not touch its own afterwards. In the checks below it runs after a failure,
// because gtest evaluates a streamed message only then.
std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "no error";
    g_clear_error(&error);
    return message;
}

// A private proxy, not libsecret's shared one, so the checks neither depend on nor disturb
// the state the keychain under test keeps.
ServicePtr openService() {
    GError* error = nullptr;
    // SECRET_SERVICE_OPEN_SESSION sets up the session through which secrets are transferred, which
    // the searches and creations below need.
    ServicePtr service(secret_service_open_sync(secret_service_get_type(), nullptr,
                                                SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
    // gtest's ASSERT macros need a function returning void, so this records the failure and
    // returns null; callers must test the pointer.
    EXPECT_TRUE(service) << takeMessage(error);
    return service;
}

// Plain copies of what the service holds, so the result stays valid after the proxy and its items
// are released.
struct StoredItem {
    std::string label;
    QByteArray secret;
    std::map<std::string, std::string> attributes;
};

// Every unlocked item of `schemaName` with these attributes, read without the keychain.
std::vector<StoredItem> storedItems(const char* schemaName, const QString& service, const QString& account) {
    const ServicePtr secrets = openService();
    if (!secrets) {
        return {};
    }
    const SecretSchema schema = schemaNamed(schemaName);
    // The toUtf8() temporaries live until the end of this statement, which is enough because the
    // table gets its own copies of the strings. The typed null ends the variable argument list.
    GHashTable* attributes =
        secret_attributes_build(&schema, "service", service.toUtf8().constData(), "account",
                                account.toUtf8().constData(), static_cast<const char*>(nullptr));
    GError* error = nullptr;
    // Without SECRET_SEARCH_ALL the search stops at one match, which would hide the duplicates
    // that several tests count. SECRET_SEARCH_LOAD_SECRETS fetches the secrets too; otherwise the
    // items would come back without them.
    const ItemList items(secret_service_search_sync(
        secrets.get(), &schema, attributes,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error));
    g_hash_table_unref(attributes);
    EXPECT_EQ(error, nullptr) << takeMessage(error);

    std::vector<StoredItem> found;
    for (GList* node = items.get(); node; node = node->next) {
        auto* item = static_cast<SecretItem*>(node->data);
        StoredItem stored;
        gchar* label = secret_item_get_label(item);
        stored.label = label;
        g_free(label);
        // An item whose secret was not loaded gives null here and keeps an empty secret in the
        // result.
        if (const ValuePtr value{secret_item_get_secret(item)}) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value.get(), &length);
            // The explicit length keeps zero bytes inside the secret, where a C string would end
            // at the first one.
            stored.secret = QByteArray(bytes, static_cast<qsizetype>(length));
        }
        GHashTable* itemAttributes = secret_item_get_attributes(item);
        GHashTableIter iter;
        gpointer key = nullptr;
        gpointer value = nullptr;
        g_hash_table_iter_init(&iter, itemAttributes);
        while (g_hash_table_iter_next(&iter, &key, &value)) {
            // Copies key and value, since the strings belong to the table released after the loop.
            // The "xdg:schema" entry is kept along with service and account.
            stored.attributes[static_cast<const char*>(key)] = static_cast<const char*>(value);
        }
        g_hash_table_unref(itemAttributes);
        found.push_back(std::move(stored));
    }
    return found;
}

// Creates an item in the default collection as another application would, without replacing
// one that has the same attributes.
void createItemDirectly(const char* schemaName, const QString& service, const QString& account,
                        const char* label, const QByteArray& data) {
    const ServicePtr secrets = openService();
    // A failed ASSERT marks the test as failed but returns from this helper only; the calling test
    // goes on.
    ASSERT_TRUE(secrets);
    GError* error = nullptr;
    const CollectionPtr collection(secret_collection_for_alias_sync(secrets.get(), SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error));
    ASSERT_TRUE(collection) << takeMessage(error);
    const SecretSchema schema = schemaNamed(schemaName);
    GHashTable* attributes =
        secret_attributes_build(&schema, "service", service.toUtf8().constData(), "account",
                                account.toUtf8().constData(), static_cast<const char*>(nullptr));
    const ValuePtr value(secret_value_new(data.constData(), data.size(), "text/plain"));
    // The update and remove tests rely on this to get two items with equal attributes, which the
    // keychain's own add() refuses as a duplicate.
    std::unique_ptr<SecretItem, ObjectUnref> item(secret_item_create_sync(
        collection.get(), &schema, attributes, label, value.get(), SECRET_ITEM_CREATE_NONE, nullptr, &error));
    g_hash_table_unref(attributes);
    ASSERT_TRUE(item) << takeMessage(error);
}

// Deletes every item of `schemaName` whose "service" is `service`, whatever its account.
void clearDirectly(const char* schemaName, const QString& service) {
    const ServicePtr secrets = openService();
    ASSERT_TRUE(secrets);
    const SecretSchema schema = schemaNamed(schemaName);
    // Leaving "account" out of the attributes is what makes the match cover all accounts of the
    // service.
    GHashTable* attributes = secret_attributes_build(&schema, "service", service.toUtf8().constData(),
                                                     static_cast<const char*>(nullptr));
    GError* error = nullptr;
    secret_service_clear_sync(secrets.get(), &schema, attributes, nullptr, &error);
    g_hash_table_unref(attributes);
    // The error is checked rather than the return value, because clearing a service that has no
    // items also returns false, and that is the normal case in SetUp.
    ASSERT_EQ(error, nullptr) << takeMessage(error);
}

void lockDefaultCollection() {
    const ServicePtr secrets = openService();
    ASSERT_TRUE(secrets);
    GError* error = nullptr;
    const CollectionPtr collection(secret_collection_for_alias_sync(secrets.get(), SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error));
    ASSERT_TRUE(collection) << takeMessage(error);
    // The list borrows the pointer from `collection`, so it is freed without dropping references.
    // The `locked` list returned by the call owns its references and needs the full release.
    GList* objects = g_list_append(nullptr, collection.get());
    GList* locked = nullptr;
    const gint count = secret_service_lock_sync(secrets.get(), objects, nullptr, &locked, &error);
    g_list_free(objects);
    g_list_free_full(locked, g_object_unref);
    // One object was passed in, so a count of 1 means the collection was really locked. A count of
    // 0 without an error fails here too, with "no error" as its message.
    ASSERT_EQ(count, 1) << takeMessage(error);
}

// An unset variable becomes an empty string, which SetUp rejects.
std::string fixtureDir() {
    const char* dir = std::getenv("BRIMVALE_KEYRING_DIR");
    return dir ? dir : "";
}

// A new gnome-keyring-daemon on the same bus; it opens the login keyring unlocked.
void restartDaemon() {
    // The quotes pass a directory with spaces as one argument. std::system waits for the script to
    // end, so a caller continues after it has reported success.
    const std::string command =
        std::string(BRIMVALE_KEYRING_SCRIPTS) + "/restart-daemon.sh '" + fixtureDir() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// gtest builds a new fixture object for each test, so each starts with its own keychain_. The
// service name carries the test's name, as in
// "brimvale.itest.KeepsWorkingAfterTheServiceRestarts", which keeps the items of different tests
// apart.
class SecretServiceKeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(fixtureDir().empty())
            << "run through ctest: the keyring fixture provides the private bus and keyring daemon";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        service_ = QStringLiteral("brimvale.itest.%1").arg(QString::fromUtf8(info->name()));
        // The keyring outlives one run of this program (ctest --repeat, other executables
        // sharing the fixture), so each test starts from and leaves an empty service.
        clearItems();
    }

    // Runs even when an ASSERT ended the body early, so the remove() calls at the end of the tests
    // are checks in their own right and not the cleanup.
    void TearDown() override { clearItems(); }

    // Covers the combinations of schema and service the tests write. A test that uses another one
    // must add it here, or its items stay in the keyring for the next run.
    void clearItems() {
        clearDirectly(kOurSchemaName, service_);
        clearDirectly(kOtherSchemaName, service_);
        clearDirectly(kOurSchemaName, service_ + kOtherSuffix);
    }

    static constexpr char kOtherSchemaName[] = "org.example.OtherApp";
    static constexpr char kOtherSuffix[] = ".other";

    SecretServiceKeychain keychain_;
    QString service_;
};

TEST_F(SecretServiceKeychainTest, MissingItemIsReportedAsNotFound) {
    const auto result = keychain_.read(service_, QStringLiteral("nobody"));
    EXPECT_EQ(result.status, kItemNotFound);
    EXPECT_FALSE(result.data);
    // The order matters: had update() created the item it did not find, the remove() that follows
    // would succeed instead of reporting it missing.
    EXPECT_EQ(keychain_.update(service_, QStringLiteral("nobody"), "x"), kItemNotFound);
    EXPECT_EQ(keychain_.remove(service_, QStringLiteral("nobody")), kItemNotFound);
}

TEST_F(SecretServiceKeychainTest, AddedBytesComeBackExactly) {
    struct Case {
        QByteArray data;
        const char* why;
    };
    // Holds the 256 values 0 to 255 in order, so a conversion through text anywhere on the way
    // would change or cut it.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i) {
        everyByte.append(static_cast<char>(i));
    }
    // The first entry needs its explicit length of 6: built from the bare literal, the array would
    // end at the leading zero byte and be empty.
    const Case cases[] = {
        {QByteArray("\0a\0\0b\0", 6), "zero bytes inside and at both ends"},
        {everyByte, "every byte value, invalid UTF-8 included"},
        {QByteArray(), "nothing"},
        {QByteArray(64 * 1024, '\xA5'), "64 KiB"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case has its own account, "bytes-0" to "bytes-3", so an item left by a failed case
        // cannot turn the next add into a duplicate.
        const QString account = QStringLiteral("bytes-%1").arg(index++);
        ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("Label"), c.data), kSuccess) << c.why;
        const auto result = keychain_.read(service_, account);
        EXPECT_EQ(result.status, kSuccess) << c.why;
        // Guards the dereference below and also sets a rule: for the empty secret, read() must
        // return data that is present but empty, unlike the absent data of a missing item.
        ASSERT_TRUE(result.data) << c.why;
        EXPECT_EQ(*result.data, c.data) << c.why;
        EXPECT_EQ(keychain_.remove(service_, account), kSuccess) << c.why;
    }
}

TEST_F(SecretServiceKeychainTest, AddedItemIsVisibleToOtherClientsUnderOurSchema) {
    // The non-ASCII letter here and the dash in the label check that both reach the service as
    // UTF-8, since the comparisons below use UTF-8 bytes.
    const QString account = QStringLiteral("ålice@example.org");
    ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("Brimvale — sign-in"), "token"), kSuccess);

    const auto items = storedItems(kOurSchemaName, service_, account);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Brimvale — sign-in");
    EXPECT_EQ(items[0].secret, QByteArray("token"));
    // The whole map is compared, so an extra attribute written by the keychain fails the test just
    // as a missing one does.
    const std::map<std::string, std::string> expected = {{"service", service_.toStdString()},
                                                         {"account", account.toStdString()},
                                                         {"xdg:schema", kOurSchemaName}};
    EXPECT_EQ(items[0].attributes, expected);
    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);
}

TEST_F(SecretServiceKeychainTest, ItemsAreKeyedByServiceAndAccountTogether) {
    // The three items overlap by halves: two share the service and two share the account "a".
    const QString other = service_ + kOtherSuffix;
    ASSERT_EQ(keychain_.add(service_, QStringLiteral("a"), QStringLiteral("1"), "service a"), kSuccess);
    ASSERT_EQ(keychain_.add(service_, QStringLiteral("b"), QStringLiteral("2"), "service b"), kSuccess);
    ASSERT_EQ(keychain_.add(other, QStringLiteral("a"), QStringLiteral("3"), "other a"), kSuccess);

    // The update would spoil "service b" if it matched by service alone, and the removal would
    // take away the first item if it matched by account alone. The reads below look for both
    // mistakes.
    ASSERT_EQ(keychain_.update(service_, QStringLiteral("a"), "service a, new"), kSuccess);
    ASSERT_EQ(keychain_.remove(other, QStringLiteral("a")), kSuccess);

    // Comparing the optional data with a plain value also fails when the data is absent, so no
    // separate status check is needed.
    EXPECT_EQ(keychain_.read(service_, QStringLiteral("a")).data, QByteArray("service a, new"));
    EXPECT_EQ(keychain_.read(service_, QStringLiteral("b")).data, QByteArray("service b"));
    EXPECT_EQ(keychain_.read(other, QStringLiteral("a")).status, kItemNotFound);
    EXPECT_EQ(keychain_.remove(service_, QStringLiteral("a")), kSuccess);
    EXPECT_EQ(keychain_.remove(service_, QStringLiteral("b")), kSuccess);
}

TEST_F(SecretServiceKeychainTest, UpdateReplacesTheSecretOfEveryCopyAndKeepsTheLabels) {
    const QString account = QStringLiteral("update");
    ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("First label"), "old"), kSuccess);
    // The second copy has to bypass the keychain, whose add() would answer kDuplicateItem.
    createItemDirectly(kOurSchemaName, service_, account, "Second copy", "old too");
    ASSERT_EQ(keychain_.update(service_, account, QByteArray("new\0bytes", 9)), kSuccess);

    EXPECT_EQ(keychain_.read(service_, account).data, QByteArray("new\0bytes", 9));
    auto items = storedItems(kOurSchemaName, service_, account);
    ASSERT_EQ(items.size(), 2u);
    // The order of search results is not something to rely on, so sorting by label puts "First
    // label" at index 0 and "Second copy" at index 1.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.label < b.label; });
    EXPECT_EQ(items[0].label, "First label");
    EXPECT_EQ(items[0].secret, QByteArray("new\0bytes", 9));
    EXPECT_EQ(items[1].label, "Second copy");
    EXPECT_EQ(items[1].secret, QByteArray("new\0bytes", 9));
    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);
}

TEST_F(SecretServiceKeychainTest, AddOfAnExistingItemIsADuplicateAndChangesNothing) {
    const QString account = QStringLiteral("duplicate");
    ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("Original"), "first"), kSuccess);
    EXPECT_EQ(keychain_.add(service_, account, QStringLiteral("Second"), "second"), kDuplicateItem);

    // Looks past the returned status: a refused add must leave a single item with its first label
    // and first secret.
    const auto items = storedItems(kOurSchemaName, service_, account);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Original");
    EXPECT_EQ(items[0].secret, QByteArray("first"));
    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);
}

TEST_F(SecretServiceKeychainTest, RemoveDeletesEveryCopyAndOnlyThat) {
    const QString account = QStringLiteral("copies");
    ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("Copy"), "one"), kSuccess);
    createItemDirectly(kOurSchemaName, service_, account, "Copy", "two");
    ASSERT_EQ(keychain_.add(service_, QStringLiteral("neighbour"), QStringLiteral("N"), "stays"), kSuccess);
    // Confirms that two copies exist beforehand; otherwise the empty result after remove() would
    // not show that both were deleted by one call.
    ASSERT_EQ(storedItems(kOurSchemaName, service_, account).size(), 2u);

    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);
    EXPECT_TRUE(storedItems(kOurSchemaName, service_, account).empty());
    EXPECT_EQ(keychain_.read(service_, account).status, kItemNotFound);
    EXPECT_EQ(keychain_.remove(service_, account), kItemNotFound);
    // The neighbour shares the service and differs in account, so it would be gone if remove()
    // matched by service alone.
    EXPECT_EQ(keychain_.read(service_, QStringLiteral("neighbour")).data, QByteArray("stays"));
    EXPECT_EQ(keychain_.remove(service_, QStringLiteral("neighbour")), kSuccess);
}

TEST_F(SecretServiceKeychainTest, ItemsOfOtherApplicationsAreNeverTouched) {
    const QString account = QStringLiteral("shared-name");
    // Service and account are the same as those used through the keychain below, so the schema
    // name is the one thing separating the two items.
    createItemDirectly(kOtherSchemaName, service_, account, "Theirs", "their secret");

    EXPECT_EQ(keychain_.read(service_, account).status, kItemNotFound);
    EXPECT_EQ(keychain_.update(service_, account, "ours"), kItemNotFound);
    EXPECT_EQ(keychain_.remove(service_, account), kItemNotFound);
    // Must succeed rather than report a duplicate: the foreign item does not count as an existing
    // one. Removing it again while both items exist then shows that remove() picks by schema as
    // well.
    ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("Ours"), "our secret"), kSuccess);
    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);

    const auto theirs = storedItems(kOtherSchemaName, service_, account);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].secret, QByteArray("their secret"));
}

// Locks the login keyring for one scope; a fresh daemon afterwards opens it unlocked again.
class LockedKeyring {
public:
    LockedKeyring() { lockDefaultCollection(); }
    // Restarts the daemon unless unlock() has done so, even when an ASSERT leaves the test early.
    // Locals are destroyed before TearDown runs, so the cleanup there finds an unlocked keyring.
    ~LockedKeyring() {
        if (!unlocked_) {
            restartDaemon();
        }
    }
    LockedKeyring(const LockedKeyring&) = delete;
    LockedKeyring& operator=(const LockedKeyring&) = delete;

    // Ends the lock before the scope does, for tests that still have to read the items; the flag
    // spares the destructor a second restart.
    void unlock() {
        restartDaemon();
        unlocked_ = true;
    }

private:
    bool unlocked_ = false;
};

// GLib hands out one shared connection per process with a new reference, which the caller must
// release. Null after a recorded failure.
GDBusConnection* sessionBus() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    EXPECT_TRUE(bus) << takeMessage(error);
    return bus;
}

// Calls a method of the bus itself. With `reply` given, a successful result passes to the caller,
// who must unref it; without it the result is released here. On failure `reply` is left untouched.
// A floating `arguments` variant is consumed by the call, and null stands for no arguments.
bool callBus(GDBusConnection* bus, const char* method, GVariant* arguments, GVariant** reply = nullptr) {
    GError* error = nullptr;
    GVariant* result = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", method, arguments, nullptr,
                                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    EXPECT_TRUE(result) << method << ": " << takeMessage(error);
    if (result && reply) {
        *reply = result;
    } else if (result) {
        g_variant_unref(result);
    }
    return result != nullptr;
}

constexpr char kPrompterName[] = "org.gnome.keyring.SystemPrompter";

// Holds the name gnome-keyring shows its unlock dialog through, on a connection of its own.
// Nothing is exported there, so GDBus refuses the prompter calls and gnome-keyring ends the
// prompt as dismissed: a prompter was there and the answer was no.
class RefusingPrompter {
public:
    RefusingPrompter() {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        EXPECT_TRUE(address) << takeMessage(error);
        // A new connection, unlike the shared one from g_bus_get_sync, can be closed without
        // disturbing other users in this process. The MESSAGE_BUS_CONNECTION flag makes GDBus
        // introduce itself to the bus, which must happen before a name can be requested.
        connection_.reset(g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        g_free(address);
        EXPECT_TRUE(connection_) << takeMessage(error);
        GVariant* reply = nullptr;
        // With this flag the bus refuses at once when the name is taken, instead of putting this
        // connection in a queue for it.
        constexpr guint32 kDoNotQueue = 4;
        if (connection_ && callBus(connection_.get(), "RequestName",
                                   g_variant_new("(su)", kPrompterName, kDoNotQueue), &reply)) {
            guint32 result = 0;
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
            // The bus answers 1 for the primary owner. With any other answer the unlock prompts
            // would not come to this connection, and the test would prove nothing about a refusal.
            EXPECT_EQ(result, 1u) << "not the primary owner of " << kPrompterName;
        }
    }
    ~RefusingPrompter() {
        if (connection_) {
            // Closing the connection makes the bus drop the name, so a later prompter can take its
            // place.
            g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
        }
    }
    RefusingPrompter(const RefusingPrompter&) = delete;
    RefusingPrompter& operator=(const RefusingPrompter&) = delete;

private:
    std::unique_ptr<GDBusConnection, ObjectUnref> connection_;
};

// Makes the prompter name one the bus can start, as a desktop's service files do, with a
// program that fails at once (as gcr-prompter does without a display).
class FailingActivatablePrompter {
public:
    // The service file must be written before the reload, since the reload is what makes the bus
    // take notice of it.
    FailingActivatablePrompter()
        : file_(fixtureDir() + "/services/" + kPrompterName + ".service"), bus_(sessionBus()) {
        const std::string text =
            std::string("[D-BUS Service]\nName=") + kPrompterName + "\nExec=/bin/false\n";
        EXPECT_TRUE(g_file_set_contents(file_.c_str(), text.c_str(), -1, nullptr));
        reload();
    }
    // The same order in reverse effect: the file goes first, then the reload makes the bus forget
    // that the name can be started, as the test without a prompter requires.
    ~FailingActivatablePrompter() {
        std::remove(file_.c_str());
        reload();
    }
    FailingActivatablePrompter(const FailingActivatablePrompter&) = delete;
    FailingActivatablePrompter& operator=(const FailingActivatablePrompter&) = delete;

private:
    void reload() {
        if (bus_) {
            callBus(bus_.get(), "ReloadConfig", nullptr);
        }
    }

    std::string file_;
    std::unique_ptr<GDBusConnection, ObjectUnref> bus_;
};

TEST_F(SecretServiceKeychainTest, LockedKeyringWithoutAPrompterRefusesEveryAccess) {
    const QString present = QStringLiteral("present");
    // Added before the lock is taken, because creating an item in the locked keyring is itself one
    // of the refused operations.
    ASSERT_EQ(keychain_.add(service_, present, QStringLiteral("Present"), "secret"), kSuccess);
    LockedKeyring locked;

    // The private bus can start no prompter, so the unlock the keychain asks for is never shown.
    const auto read = keychain_.read(service_, present);
    EXPECT_EQ(read.status, kInteractionNotAllowed);
    EXPECT_FALSE(read.data);
    EXPECT_EQ(keychain_.update(service_, present, "changed"), kInteractionNotAllowed);
    EXPECT_EQ(keychain_.remove(service_, present), kInteractionNotAllowed);
    // Unlike the duplicate below, a new item has to be written into the collection, so this add
    // needs the unlock and is refused.
    EXPECT_EQ(keychain_.add(service_, QStringLiteral("absent"), QStringLiteral("Absent"), "x"),
              kInteractionNotAllowed);
    // A locked item still shows its attributes: the duplicate and the missing item are found
    // without unlocking.
    EXPECT_EQ(keychain_.add(service_, present, QStringLiteral("Present"), "x"), kDuplicateItem);
    EXPECT_EQ(keychain_.read(service_, QStringLiteral("absent")).status, kItemNotFound);

    locked.unlock();
    // Reading the first value after unlocking shows that the refused update and remove changed
    // nothing.
    EXPECT_EQ(keychain_.read(service_, present).data, QByteArray("secret"));
    EXPECT_EQ(keychain_.remove(service_, present), kSuccess);
}

TEST_F(SecretServiceKeychainTest, DismissedUnlockPromptMeansTheUserCancelled) {
    const QString present = QStringLiteral("present");
    ASSERT_EQ(keychain_.add(service_, present, QStringLiteral("Present"), "secret"), kSuccess);
    // Locks anew on each call, and its LockedKeyring restarts the daemon on return, while the
    // prompter of the enclosing block still exists. Both prompters are thus tested from the same
    // starting state, and `why` tells their failures apart.
    auto expectEveryAccessCancelled = [&](const char* why) {
        LockedKeyring locked;
        const auto read = keychain_.read(service_, present);
        EXPECT_EQ(read.status, kUserCanceled) << why;
        EXPECT_FALSE(read.data) << why;
        EXPECT_EQ(keychain_.update(service_, present, "changed"), kUserCanceled) << why;
        EXPECT_EQ(keychain_.remove(service_, present), kUserCanceled) << why;
        EXPECT_EQ(keychain_.add(service_, QStringLiteral("absent"), QStringLiteral("A"), "x"), kUserCanceled)
            << why;
    };
    {
        // The block ends this prompter before the next one is set up: while the name has an owner,
        // the bus has no reason to start a program for it.
        const RefusingPrompter prompter;
        expectEveryAccessCancelled("a running prompter");
    }
    {
        // Here the prompter can be started but exits at once. The keychain must report this as
        // cancelled too, and not as kInteractionNotAllowed, which is for a bus that can start
        // none.
        const FailingActivatablePrompter prompter;
        expectEveryAccessCancelled("a prompter the bus can start");
    }
    EXPECT_EQ(keychain_.read(service_, present).data, QByteArray("secret"));
    EXPECT_EQ(keychain_.remove(service_, present), kSuccess);
}

TEST_F(SecretServiceKeychainTest, KeepsWorkingAfterTheServiceRestarts) {
    const QString account = QStringLiteral("restart");
    ASSERT_EQ(keychain_.add(service_, account, QStringLiteral("Restart"), "before"), kSuccess);
    // This read makes sure keychain_ has already worked with the old daemon, so the calls after
    // the restart test recovery and not a first connection.
    ASSERT_EQ(keychain_.read(service_, account).data, QByteArray("before"));

    restartDaemon();

    EXPECT_EQ(keychain_.read(service_, account).data, QByteArray("before"));
    EXPECT_EQ(keychain_.update(service_, account, "after"), kSuccess);
    EXPECT_EQ(keychain_.read(service_, account).data, QByteArray("after"));
    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);
}

TEST_F(SecretServiceKeychainTest, CallsFromManyThreadsAtOnceDoNotInterfere) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    // Sized before the threads start, and each thread appends to its own entry, so no lock is
    // needed. The entries are read after the joins.
    std::vector<std::vector<std::string>> failures(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop changes it while threads run; the rest is
        // captured by reference and outlives them through the joins below.
        threads.emplace_back([&, t] {
            const QString account = QStringLiteral("thread-%1").arg(t);
            auto expect = [&](bool ok, const char* what) {
                if (!ok) {
                    failures[t].push_back(what);
                }
            };
            // Holds the threads back until all 8 have arrived, so their calls overlap instead of
            // running one after another.
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                // The value names its thread and round: thread 3 in round 7 writes "3/7" and then
                // "3/7+", so data from another thread or a stale round is noticed.
                const QByteArray first = QByteArray::number(t) + "/" + QByteArray::number(round);
                expect(keychain_.add(service_, account, QStringLiteral("T"), first) == kSuccess, "add");
                expect(keychain_.read(service_, account).data == first, "read after add");
                expect(keychain_.update(service_, account, first + "+") == kSuccess, "update");
                expect(keychain_.read(service_, account).data == first + "+", "read after update");
                // The next round's add needs this removal to have taken effect, or it would get
                // kDuplicateItem.
                expect(keychain_.remove(service_, account) == kSuccess, "remove");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        // front() is evaluated when the check fails, which means the list has at least one entry.
        EXPECT_TRUE(failures[t].empty()) << "thread " << t << " failed at " << failures[t].front();
    }
}

// The service itself accepts items with equal attributes, as createItemDirectly shows. The
// keychain must therefore make its look-up and its creation one step for competing threads, or
// several could find nothing and all add.
TEST_F(SecretServiceKeychainTest, RacingAddsOfOneItemLetExactlyOneWin) {
    constexpr int kThreads = 8;
    const QString account = QStringLiteral("race");
    // One slot per thread, written without a lock and read after the joins.
    std::vector<std::int32_t> statuses(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            statuses[t] =
                Keychain::system()->add(service_, account, QStringLiteral("Race"), QByteArray::number(t));
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Stays -1 until a success is seen. If threads 2 and 5 both succeeded, the check at 5 would
    // find 2 here and name both.
    int winner = -1;
    for (int t = 0; t < kThreads; ++t) {
        if (statuses[t] == kSuccess) {
            EXPECT_EQ(winner, -1) << "threads " << winner << " and " << t << " both added";
            winner = t;
        } else {
            // Losing must mean kDuplicateItem; another error would show that the race broke
            // something.
            EXPECT_EQ(statuses[t], kDuplicateItem) << "thread " << t;
        }
    }
    ASSERT_NE(winner, -1);
    const auto items = storedItems(kOurSchemaName, service_, account);
    ASSERT_EQ(items.size(), 1u);
    // Each thread stored its own number, so this ties the surviving item to the thread that was
    // told it had won and shows that no loser overwrote it.
    EXPECT_EQ(items[0].secret, QByteArray::number(winner));
    EXPECT_EQ(keychain_.remove(service_, account), kSuccess);
}

}  // namespace
}  // namespace brimvale
