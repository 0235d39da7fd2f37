#pragma once

#include "displays/display_relay_model.h"

#include <memory>

class QScreen;

namespace brimvale {

class LoginSessionSource;

// Screen changes as Qt sees them (screens added or removed, a screen's geometry changed) and
// wake-ups from the login session.
class QtDisplayChangeSource : public DisplayChangeSource {
    Q_OBJECT

public:
    // `session` may be null: then only screen changes are followed.
    explicit QtDisplayChangeSource(LoginSessionSource* session, QObject* parent = nullptr);

private:
    void follow(QScreen* screen);
};

// The relay model of this computer: RandR on the desktop's X server (its reads fail with the
// server's sentence where there is none), the i2c-dev adapters, the standard settings, and
// screen changes and wake-ups. `session` outlives the model.
std::unique_ptr<DisplayRelayModel> makeSystemDisplayRelayModel(LoginSessionSource* session, QObject* parent = nullptr);

}  // namespace brimvale
