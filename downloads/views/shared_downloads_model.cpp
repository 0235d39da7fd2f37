/*
 * Holds the one downloads model of the process and ties it to the signed-in account. The first
 * request with a session builds the model for the current owner, connects it to later sign-in
 * changes and stores it; later requests return the stored one, whichever session they pass.
 */
#include "downloads/views/shared_downloads_model.h"

#include "account/session/account_session.h"
#include "core/data_folder.h"
#include "core/launch.h"
#include "downloads/queue/downloads_model.h"
#include "downloads/views/unwritten_downloads.h"

#include <QCoreApplication>
#include <QPointer>

namespace brimvale {

namespace {

// Returns a reference, so the same function reads the pointer and sets it.
DownloadsModel*& slot() {
    static DownloadsModel* model = nullptr;
    return model;
}

}  // namespace

std::optional<QString> downloadsOwner(const AccountSession& session) {
    // Being signed in is not enough: without a record there is no identifier to read, and the
    // result is none.
    if (session.isSignedIn() && session.record()) {
        return session.record()->tokens.user.id;
    }
    return std::nullopt;
}

void followAccount(DownloadsModel& model, AccountSession& session) {
    const QPointer<DownloadsModel> weakModel(&model);
    const QPointer<AccountSession> weakSession(&session);
    // The delivered value is not used: the owner is read again from the session as it is now.
    QObject::connect(&session, &AccountSession::isSignedInChanged, &model, [weakModel, weakSession](bool) {
        if (weakModel.isNull() || weakSession.isNull()) {
            return;
        }
        // The empty handler drops a failed switch without a message.
        launch(weakModel->switchAccount(downloadsOwner(*weakSession)), [](std::exception_ptr) {});
    });
}

DownloadsModel* sharedDownloadsModel() {
    return slot();
}

DownloadsModel& sharedDownloadsModel(AccountSession& session) {
    if (slot() == nullptr) {
        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = dataPath(u"Utilities/Downloads");
        dependencies.owner = downloadsOwner(session);
        // Lives as long as the application; the quit step stops it first.
        auto* model = new DownloadsModel(std::move(dependencies), QCoreApplication::instance());
        followAccount(*model, session);
        askAboutUnwrittenDownloads(*model);
        slot() = model;
    }
    return *slot();
}

void stopSharedDownloadsModel() {
    // Does not create a model just to stop it.
    if (DownloadsModel* model = slot()) {
        model->stopForQuit();
    }
}

}  // namespace brimvale
