/*
 * Removes what is stored on this computer for one account in one environment: a tasks file, its
 * remembered hosts, further secure items and its ended-session keys. The steps run in a fixed
 * order and a step that throws ends the call, leaving the later ones undone. Most places are named
 * by a scope made of environment and account, such as "production-u1".
 */
#include "foundation/account_data/clear_local_account_data.h"

#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/user_defaults.h"
#include "foundation/account_data/account_host_memory.h"
#include "foundation/connections/connection_memory.h"
#include "foundation/connections/host_pairing_code_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcAccountCleanup, "brimvale.AccountCleanup")

constexpr qsizetype kMaxFileNameIDLength = 128;

// The identifier arrives from the service and ends up in a path, so only a plain name will do.
bool isPlainName(const QString& text) {
    // ASCII only, so "u1-x" passes, while "../u1", "u.1" and an empty text do not.
    return !text.isEmpty() && text.size() <= kMaxFileNameIDLength &&
           std::all_of(text.begin(), text.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                      u == u'-' || u == u'_';
           });
}

void removeTasksSnapshot(const QString& tasksFolder, const QString& scope, const QString& userID) {
    if (!isPlainName(userID)) {
        qCWarning(lcAccountCleanup) << "The account identifier cannot name a file; its tasks snapshot is left"
                                    << "in place";
        return;
    }
    const QString folder = QDir::cleanPath(QDir(tasksFolder).absolutePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + scope + QStringLiteral(".json"));
    // Both paths are cleaned the same way, so they can be compared as text. This also covers the
    // environment part of the scope: "a/b-u1" would give a file in a subfolder, whose parent is
    // not the tasks folder.
    if (QFileInfo(path).path() != folder) {
        qCWarning(lcAccountCleanup) << "The tasks snapshot name leads outside its folder; nothing is removed";
        return;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        // Saved at once, because later calls may change errno.
        const int code = errno;
        // Both codes mean there is no such file, which is the wanted result.
        if (code != ENOENT && code != ENOTDIR) {
            throw FileError::forErrno(QStringLiteral("The file"), path,
                                      QStringLiteral("could not be removed"), code);
        }
    }
}

void removeEndedSessionLists(UserDefaults& defaults, const QString& scope) {
    // The rest of such a key is the device identifier, lower-case hexadecimal or empty. A rest
    // with a "-" belongs to another account whose identifier begins with this one and a "-".
    const QString prefix = QStringLiteral("internet-ended-v3-") + scope + QLatin1Char('-');
    for (const QString& key : defaults.allKeys()) {
        if (key.startsWith(prefix) && !QStringView(key).sliced(prefix.size()).contains(QLatin1Char('-'))) {
            defaults.remove(key);
        }
    }
}

}  // namespace

LocalAccountDataPlaces LocalAccountDataPlaces::standard() {
    return {credentialItems(), UserDefaults::standard(), dataPath(u"Tasks")};
}

void clearLocalAccountData(const QString& userID, const QString& environmentName,
                           bool includingHostPairingCode) {
    clearLocalAccountData(userID, environmentName, includingHostPairingCode,
                          LocalAccountDataPlaces::standard());
}

void clearLocalAccountData(const QString& userID, const QString& environmentName,
                           bool includingHostPairingCode, const LocalAccountDataPlaces& places) {
    const QString scope = environmentName + QLatin1Char('-') + userID;

    // An unsuitable identifier only logs a warning here, so the steps below still run.
    removeTasksSnapshot(places.tasksFolder, scope, userID);

    // Takes the bare account identifier, since host keys begin with it and the environment is
    // already in the item name.
    AccountHostMemory(places.items, AccountHostMemory::itemName(environmentName)).forgetAccount(userID);

    places.items(ConnectionMemory::accountItemName(scope))->remove();
    places.items(QStringLiteral("local-devices-") + scope)->remove();

    // This item's name carries no scope, so it is not tied to one account and goes only when the
    // caller asks for it.
    if (includingHostPairingCode) {
        places.items(HostPairingCodeStore::kItemName)->remove();
    }

    removeEndedSessionLists(places.defaults, scope);
}

}  // namespace brimvale
