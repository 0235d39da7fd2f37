/*
 * Puts together the relay model from the services of the running desktop and turns Qt's screen
 * signals and the session's wake-up into the model's triggers. The factory catches a failed
 * connection to the display server and passes in a substitute that repeats the error, so a model
 * is built either way. The change source is created first, handed to the model and then owned by
 * it.
 */
#include "displays/views/system_display_relay.h"

#include "core/user_defaults.h"
#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"
#include "platform/power/login_session_source.h"

#include <QGuiApplication>
#include <QScreen>

#include <thread>

namespace brimvale {

namespace {

// Stands in where no X server could be reached: every read fails with that server's sentence,
// which the model shows as its message.
class UnreachableDisplayServices : public DisplayServices {
public:
    explicit UnreachableDisplayServices(DisplayServicesError error) : error_(std::move(error)) {}

    // Listing the displays is the call that throws. The configuration steps report the same
    // failure through its code, and the other queries give neutral answers.
    std::vector<DisplayID> onlineDisplays() override { throw error_; }
    DisplayID mirrorsDisplay(DisplayID) override { return 0; }
    bool isMain(DisplayID) override { return false; }
    QString outputName(DisplayID) override { return {}; }
    QByteArray edid(DisplayID) override { return {}; }
    int beginConfiguration() override { return error_.code(); }
    int configureMirror(DisplayID, DisplayID) override { return error_.code(); }
    int configureOrigin(DisplayID, int, int) override { return error_.code(); }
    int completeConfiguration() override { return error_.code(); }
    void cancelConfiguration() override {}
    DisplayID mainDisplay() override { return 0; }

private:
    DisplayServicesError error_;
};

}  // namespace

QtDisplayChangeSource::QtDisplayChangeSource(LoginSessionSource* session, QObject* parent)
    : DisplayChangeSource(parent) {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // The loop below reaches just the screens present at construction, so a later one has to
        // be followed here for its geometry changes to count. Qt drops the connection when the
        // screen object is destroyed.
        follow(screen);
        Q_EMIT screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { Q_EMIT screensChanged(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { Q_EMIT screensChanged(); });
    for (QScreen* screen : QGuiApplication::screens()) {
        follow(screen);
    }
    if (session != nullptr) {
        connect(session, &LoginSessionSource::didWake, this, [this] { Q_EMIT didWake(); });
    }
}

void QtDisplayChangeSource::follow(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { Q_EMIT screensChanged(); });
}

std::unique_ptr<DisplayRelayModel> makeSystemDisplayRelayModel(LoginSessionSource* session, QObject* parent) {
    std::shared_ptr<DisplayServices> displays;
    try {
        displays = makeDisplayServices();
    } catch (const DisplayServicesError& error) {
        displays = std::make_shared<UnreachableDisplayServices>(error);
    }
    auto* changes = new QtDisplayChangeSource(session);
    // Blocks the calling thread for the whole pause.
    const DisplaySleep sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    auto model = std::make_unique<DisplayRelayModel>(
        DisplayRelayServices{displays, makeLinuxI2cBuses(), sleepingDdcPause(), sleep, &UserDefaults::standard(), changes},
        parent);
    // The source could not have this parent earlier, because the model's constructor already needs
    // the pointer. From here the model deletes it.
    changes->setParent(model.get());
    return model;
}

}  // namespace brimvale
