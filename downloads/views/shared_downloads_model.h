#pragma once

#include <QString>

#include <optional>

namespace brimvale {

class AccountSession;
class DownloadsModel;

// The process-wide downloads model: null until the first downloads page made it, then the same
// model for the rest of the process. Main thread only.
DownloadsModel* sharedDownloadsModel();

// The model of the slot, made on first use for the session's account; its queue follows the
// account signed in to that session from then on.
DownloadsModel& sharedDownloadsModel(AccountSession& session);

// Stops the model of the slot for quitting, when there is one.
void stopSharedDownloadsModel();

// The account whose queue is loaded: the signed-in user's identifier, or none.
std::optional<QString> downloadsOwner(const AccountSession& session);

// Keeps the model's owner on the session's signed-in account (main thread; held weakly both ways).
void followAccount(DownloadsModel& model, AccountSession& session);

}  // namespace brimvale
