#include "platform/keychain/secret_service_keychain.h"

#include "platform/keychain/keychain_status.h"

#include <memory>
#include <mutex>

#include <gio/gio.h>
#include <libsecret/secret.h>

namespace brimvale {

Q_LOGGING_CATEGORY(lcKeychain, "brimvale.Keychain")

namespace {

using namespace keychain_status;

// Matching the schema name keeps other applications' items that happen to use the same
// attribute names out of reach: we never read, overwrite or delete a secret we did not store.
const SecretSchema kSchema = {"com.brimvale.GenericPassword",
                              SECRET_SCHEMA_NONE,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

constexpr char kContentType[] = "application/octet-stream";
constexpr char kGnomeKeyringName[] = "org.gnome.keyring";
constexpr char kGnomeKeyringPrompterName[] = "org.gnome.keyring.SystemPrompter";

// The duplicate check and the store of add() are two calls to the service; this keeps two
// threads of this process from both passing the check and the second silently replacing the
// first. Other processes can still race us, as with any Secret Service client.
std::mutex addMutex;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};

using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;
using ConnectionPtr = std::unique_ptr<GDBusConnection, ObjectUnref>;
using ItemList = std::unique_ptr<GList, ItemListFree>;
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

SecretItem* itemAt(GList* node) {
    return static_cast<SecretItem*>(node->data);
}

// Consumes `error`. The message names the failing D-Bus call and never carries secret bytes.
std::int32_t statusFor(GError* error, SecretServiceKeychain::Stage stage, const char* call) {
    const std::int32_t status = SecretServiceKeychain::statusForError(error->domain, error->code, stage);
    if (status == kInternal) {
        qCWarning(lcKeychain) << call << "failed:" << g_quark_to_string(error->domain) << error->code
                              << error->message;
    } else {
        qCDebug(lcKeychain) << call << "failed:" << g_quark_to_string(error->domain) << error->code
                            << error->message << "status" << status;
    }
    g_error_free(error);
    return status;
}

Attributes attributesFor(const QString& service, const QString& account) {
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    return Attributes(secret_attributes_build(&kSchema, "service", serviceUtf8.constData(), "account",
                                              accountUtf8.constData(), static_cast<const char*>(nullptr)));
}

ValuePtr valueFor(const QByteArray& data) {
    return ValuePtr(secret_value_new(data.constData(), data.size(), kContentType));
}

bool nameHasOwner(GDBusConnection* bus, const char* name) {
    GError* error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error));
    if (!reply || !g_variant_check_format_string(reply.get(), "(b)", FALSE)) {
        g_clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

bool nameIsActivatable(GDBusConnection* bus, const char* name) {
    GError* error = nullptr;
    VariantPtr reply(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                                 nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error));
    if (!reply || !g_variant_check_format_string(reply.get(), "(as)", FALSE)) {
        g_clear_error(&error);
        return false;
    }
    VariantPtr names(g_variant_get_child_value(reply.get(), 0));
    const gsize count = g_variant_n_children(names.get());
    for (gsize i = 0; i < count; ++i) {
        const char* candidate = nullptr;
        g_variant_get_child(names.get(), i, "&s", &candidate);
        if (g_strcmp0(candidate, name) == 0) {
            return true;
        }
    }
    return false;
}

// gnome-keyring shows its unlock dialog through a separate prompter on the session bus
// (gcr-prompter, or the GNOME Shell). When none owns or can be started under that name it
// completes the prompt as dismissed at once, so a dismissal then means "could not ask".
bool prompterReachable() {
    GError* error = nullptr;
    ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    if (!nameHasOwner(bus.get(), kGnomeKeyringName)) {
        return true;  // another service: we cannot tell, so trust its dismissal
    }
    return nameHasOwner(bus.get(), kGnomeKeyringPrompterName) ||
           nameIsActivatable(bus.get(), kGnomeKeyringPrompterName);
}

std::int32_t refusedUnlock() {
    return SecretServiceKeychain::statusForRefusedUnlock(prompterReachable());
}

std::int32_t statusOf(std::int32_t status) {
    return status;
}
std::int32_t statusOf(const Keychain::ReadResult& result) {
    return result.status;
}

// Runs `operation` against the shared service proxy. libsecret keeps that proxy bound to the
// service process it first met; after the service restarts (a crash, a new login) every call
// on it fails as if no service were there. One retry on a fresh proxy makes that invisible.
template <typename Operation>
auto withService(Operation operation) -> decltype(operation(static_cast<SecretService*>(nullptr))) {
    using Result = decltype(operation(static_cast<SecretService*>(nullptr)));
    for (int attempt = 0;; ++attempt) {
        GError* error = nullptr;
        const ServicePtr service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
        if (!service) {
            return Result{statusFor(error, SecretServiceKeychain::Stage::Connecting, "connecting")};
        }
        Result result = operation(service.get());
        if (statusOf(result) != kNotAvailable || attempt > 0) {
            return result;
        }
        secret_service_disconnect();
    }
}

// Items of `attributes`, unlocking them first when `flags` asks for it. Returns nullptr with
// `status` set on failure; an empty list is a null pointer with kSuccess.
ItemList search(SecretService* service, GHashTable* attributes, SecretSearchFlags flags,
                std::int32_t& status) {
    GError* error = nullptr;
    ItemList items(secret_service_search_sync(service, &kSchema, attributes, flags, nullptr, &error));
    status = error ? statusFor(error, SecretServiceKeychain::Stage::Operating, "searching") : kSuccess;
    return items;
}

bool anyLocked(GList* items) {
    for (GList* node = items; node; node = node->next) {
        if (secret_item_get_locked(itemAt(node))) {
            return true;
        }
    }
    return false;
}

Keychain::ReadResult readItem(SecretService* service, GHashTable* attributes) {
    std::int32_t status = kSuccess;
    // Without SECRET_SEARCH_ALL libsecret picks one item, an unlocked one when there is one,
    // so a second copy in a locked collection does not cause a prompt.
    const ItemList items =
        search(service, attributes,
               static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), status);
    if (status != kSuccess) {
        return {status, std::nullopt};
    }
    if (!items) {
        return {kItemNotFound, std::nullopt};
    }
    SecretItem* item = itemAt(items.get());
    if (secret_item_get_locked(item)) {
        return {refusedUnlock(), std::nullopt};
    }
    ValuePtr value(secret_item_get_secret(item));
    if (!value) {
        GError* error = nullptr;
        if (!secret_item_load_secret_sync(item, nullptr, &error)) {
            return {statusFor(error, SecretServiceKeychain::Stage::Operating, "loading the secret"),
                    std::nullopt};
        }
        value.reset(secret_item_get_secret(item));
    }
    if (!value) {
        return {kSuccess, std::nullopt};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return {kSuccess, QByteArray(bytes, static_cast<qsizetype>(length))};
}

// Every matching item, unlocked first (gnome-keyring refuses to change or delete a locked
// item). `status` is set when there is none or one stays locked.
ItemList unlockedItems(SecretService* service, GHashTable* attributes, std::int32_t& status) {
    status = kSuccess;
    ItemList items = search(service, attributes,
                            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), status);
    if (status != kSuccess) {
        return nullptr;
    }
    if (!items) {
        status = kItemNotFound;
    } else if (anyLocked(items.get())) {
        status = refusedUnlock();
    }
    return items;
}

std::int32_t updateItems(SecretService* service, GHashTable* attributes, const QByteArray& data) {
    std::int32_t status = kSuccess;
    const ItemList items = unlockedItems(service, attributes, status);
    if (status != kSuccess) {
        return status;
    }
    // Only the secret changes: label and attributes stay as add() wrote them.
    const ValuePtr value = valueFor(data);
    for (GList* node = items.get(); node; node = node->next) {
        GError* error = nullptr;
        if (!secret_item_set_secret_sync(itemAt(node), value.get(), nullptr, &error)) {
            return statusFor(error, SecretServiceKeychain::Stage::Operating, "setting the secret");
        }
    }
    return kSuccess;
}

std::int32_t addItem(SecretService* service, GHashTable* attributes, const QString& label,
                     const QByteArray& data) {
    std::scoped_lock lock(addMutex);
    std::int32_t status = kSuccess;
    // A locked item still shows its attributes, so a duplicate is found without a prompt.
    const ItemList existing = search(service, attributes, SECRET_SEARCH_ALL, status);
    if (status != kSuccess) {
        return status;
    }
    if (existing) {
        return kDuplicateItem;
    }
    GError* error = nullptr;
    const ValuePtr value = valueFor(data);
    if (secret_service_store_sync(service, &kSchema, attributes, SECRET_COLLECTION_DEFAULT,
                                  label.toUtf8().constData(), value.get(), nullptr, &error)) {
        return kSuccess;
    }
    // libsecret answers a locked collection by asking to unlock it and storing again; still
    // locked afterwards means that unlock was refused.
    if (g_error_matches(error, SECRET_ERROR, SECRET_ERROR_IS_LOCKED)) {
        g_error_free(error);
        return refusedUnlock();
    }
    return statusFor(error, SecretServiceKeychain::Stage::Operating, "storing");
}

std::int32_t removeItems(SecretService* service, GHashTable* attributes) {
    std::int32_t status = kSuccess;
    const ItemList items = unlockedItems(service, attributes, status);
    if (status != kSuccess) {
        return status;
    }
    for (GList* node = items.get(); node; node = node->next) {
        GError* error = nullptr;
        if (secret_item_delete_sync(itemAt(node), nullptr, &error)) {
            continue;
        }
        const std::int32_t deleteStatus =
            statusFor(error, SecretServiceKeychain::Stage::Operating, "deleting");
        if (deleteStatus != kItemNotFound) {  // gone already is what we wanted
            return deleteStatus;
        }
    }
    return kSuccess;
}

std::int32_t statusForSecretError(int code) {
    switch (code) {
        case SECRET_ERROR_IS_LOCKED:
            return kInteractionNotAllowed;
        case SECRET_ERROR_NO_SUCH_OBJECT:
            return kItemNotFound;
        case SECRET_ERROR_ALREADY_EXISTS:
            return kDuplicateItem;
        case SECRET_ERROR_INVALID_FILE_FORMAT:
            return kDecode;
        default:
            return kInternal;
    }
}

std::int32_t statusForDBusError(int code) {
    switch (code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_NO_REPLY:
        case G_DBUS_ERROR_IO_ERROR:
        case G_DBUS_ERROR_BAD_ADDRESS:
        case G_DBUS_ERROR_NOT_SUPPORTED:
        case G_DBUS_ERROR_TIMEOUT:
        case G_DBUS_ERROR_NO_NETWORK:
        case G_DBUS_ERROR_DISCONNECTED:
        case G_DBUS_ERROR_FILE_NOT_FOUND:
        case G_DBUS_ERROR_TIMED_OUT:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_FORK_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_SETUP_FAILED:
        case G_DBUS_ERROR_SPAWN_CONFIG_INVALID:
        case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
        case G_DBUS_ERROR_SPAWN_FILE_INVALID:
        case G_DBUS_ERROR_SPAWN_NO_MEMORY:
            return kNotAvailable;
        case G_DBUS_ERROR_ACCESS_DENIED:
        case G_DBUS_ERROR_AUTH_FAILED:
            return kAuthFailed;
        // gnome-keyring answers a call on an item deleted since it was found with
        // UnknownMethod ("Object does not exist at path").
        case G_DBUS_ERROR_UNKNOWN_METHOD:
        case G_DBUS_ERROR_UNKNOWN_OBJECT:
            return kItemNotFound;
        case G_DBUS_ERROR_INVALID_ARGS:
            return kParam;
        default:
            return kInternal;
    }
}

std::int32_t statusForIoError(int code) {
    switch (code) {
        case G_IO_ERROR_CANCELLED:
            return kUserCanceled;
        case G_IO_ERROR_NOT_FOUND:
        case G_IO_ERROR_CLOSED:
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_BROKEN_PIPE:
        case G_IO_ERROR_NOT_CONNECTED:
            return kNotAvailable;
        case G_IO_ERROR_PERMISSION_DENIED:
            return kAuthFailed;
        default:
            return kInternal;
    }
}

}  // namespace

std::int32_t SecretServiceKeychain::statusForError(std::uint32_t domain, int code, Stage stage) {
    // Whatever stops us from reaching the bus (no address, a dead socket, no X11 display to
    // start a bus from) means there is no secret store for us.
    if (stage == Stage::Connecting) {
        return kNotAvailable;
    }
    if (domain == SECRET_ERROR) {
        return statusForSecretError(code);
    }
    if (domain == G_DBUS_ERROR) {
        return statusForDBusError(code);
    }
    if (domain == G_IO_ERROR) {
        return statusForIoError(code);
    }
    return kInternal;
}

std::int32_t SecretServiceKeychain::statusForRefusedUnlock(bool reachable) {
    return reachable ? kUserCanceled : kInteractionNotAllowed;
}

Keychain::ReadResult SecretServiceKeychain::read(const QString& service, const QString& account) {
    const Attributes attributes = attributesFor(service, account);
    return withService([&](SecretService* secrets) { return readItem(secrets, attributes.get()); });
}

std::int32_t SecretServiceKeychain::update(const QString& service, const QString& account,
                                           const QByteArray& data) {
    const Attributes attributes = attributesFor(service, account);
    return withService([&](SecretService* secrets) { return updateItems(secrets, attributes.get(), data); });
}

std::int32_t SecretServiceKeychain::add(const QString& service, const QString& account, const QString& label,
                                        const QByteArray& data) {
    const Attributes attributes = attributesFor(service, account);
    return withService(
        [&](SecretService* secrets) { return addItem(secrets, attributes.get(), label, data); });
}

std::int32_t SecretServiceKeychain::remove(const QString& service, const QString& account) {
    const Attributes attributes = attributesFor(service, account);
    return withService([&](SecretService* secrets) { return removeItems(secrets, attributes.get()); });
}

std::shared_ptr<Keychain> Keychain::system() {
    // A function-local static is initialised exactly once even when threads race here.
    static const std::shared_ptr<Keychain> instance = std::make_shared<SecretServiceKeychain>();
    return instance;
}

}  // namespace brimvale
