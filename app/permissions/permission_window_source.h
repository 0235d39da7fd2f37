#pragma once

#include "app/permissions/permission_settings_window.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// What the permission guide sees of the desktop's settings application: its windows, which
// window and which application are in front, and clicks in other applications.
class PermissionWindowSource : public QObject {
    Q_OBJECT

public:
    struct Snapshot {
        // The settings application's windows of at least 400 × 300, front to back.
        std::vector<PermissionSettingsWindow> windows;
        // The frontmost window of another application, at least 200 × 100.
        std::optional<std::uint32_t> frontmostWindowID;
        bool settingsFrontmost = false;
        bool appFrontmost = false;
    };

    using QObject::QObject;

    virtual Snapshot snapshot() = 0;
    // Brings the settings application forward.
    virtual void activateSettings() = 0;

Q_SIGNALS:
    // A left or right mouse button went down in another application.
    void mouseDownElsewhere();
};

// Sees no settings window, for desktops that give no list of other applications' windows
// (Wayland): the guide stays hidden and ends itself after its wait. Only our own activation is
// known.
class NoPermissionWindowSource : public PermissionWindowSource {
    Q_OBJECT

public:
    using PermissionWindowSource::PermissionWindowSource;

    Snapshot snapshot() override;
    void activateSettings() override {}
};

// Windows set by a test.
class FakePermissionWindowSource : public PermissionWindowSource {
    Q_OBJECT

public:
    using PermissionWindowSource::PermissionWindowSource;

    Snapshot snapshot() override { return state; }
    void activateSettings() override { ++activations; }

    Snapshot state;
    int activations = 0;
};

// The source for the Qt platform the application runs on: the window manager's list on X11;
// Wayland gives no application a list of the others' windows, so there the guide sees none.
std::unique_ptr<PermissionWindowSource> makePermissionWindowSource(const QString& platformName);

}  // namespace brimvale
