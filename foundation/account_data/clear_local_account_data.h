#pragma once

#include "foundation/account_data/secure_items.h"

#include <QString>

namespace brimvale {

class UserDefaults;

// Where an account's local data lives: the credentials items, the standard settings and the
// tasks folder of the data folder, unless a test points elsewhere.
struct LocalAccountDataPlaces {
    SecureItems items;
    UserDefaults& defaults;
    QString tasksFolder;

    static LocalAccountDataPlaces standard();
};

// Removes what this computer keeps for a deleted account, in this order: its tasks snapshot
// ("<environment>-<user>.json" in the tasks folder), its remembered hosts, its saved local
// connection and workspace library items, this computer's host pairing code when asked, and its
// lists of ended internet sessions in the settings. The first step that fails ends the run with
// its error (FileError, or the secret store's error); what was removed stays removed, and since
// anything already gone counts as removed, running it again finishes the rest.
//
// The user identifier comes from the service. It names a file only when it is 1 to 128 ASCII
// letters, digits, "-" or "_"; otherwise the snapshot is left in place with a logged notice.
void clearLocalAccountData(const QString& userID, const QString& environmentName,
                           bool includingHostPairingCode);
void clearLocalAccountData(const QString& userID, const QString& environmentName,
                           bool includingHostPairingCode, const LocalAccountDataPlaces& places);

}  // namespace brimvale
