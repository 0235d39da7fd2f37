/*
 * Builds the session source and the relay model on the first model() call and ties the model to
 * that account's sign-in; later calls return the same model and ignore their argument.
 */
#include "app/lifetime/display_relay_holder.h"

#include "account/session/account_session.h"
#include "displays/views/system_display_relay.h"
#include "platform/power/logind_session_source.h"

#include <QDBusConnection>

namespace brimvale {

DisplayRelayHolder::DisplayRelayHolder(QObject* parent) : QObject(parent) {}

DisplayRelayHolder::~DisplayRelayHolder() = default;

DisplayRelayModel& DisplayRelayHolder::model(AccountSession& account) {
    if (model_) {
        return *model_;
    }
    session_ = std::make_unique<LogindSessionSource>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    // The model gets a plain pointer to session_, which is declared first and so destroyed last.
    model_ = makeSystemDisplayRelayModel(session_.get());
    DisplayRelayModel* model = model_.get();
    connect(&account, &AccountSession::isSignedInChanged, model, [model](bool signedIn) {
        if (signedIn) {
            model->start();
        } else {
            model->dropScreenChanges();
            model->setCustomInputMonitor(std::nullopt);
        }
    });
    // The signal tells only of later changes, so an account already signed in is started here.
    if (account.isSignedIn()) {
        model->start();
    }
    return *model_;
}

}  // namespace brimvale
