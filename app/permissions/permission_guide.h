#pragma once

#include "app/permissions/permission.h"
#include "app/permissions/permission_guide_context.h"
#include "app/permissions/permission_guide_panel.h"
#include "app/permissions/permission_settings_opener.h"
#include "app/permissions/permission_window_source.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcPermissionGuide)

// The one way a feature sends the user to grant a permission: opens the desktop's settings where
// the grant lives, then keeps a small panel over the lower right corner of the settings window
// that shows the permission's page, with what to do there. Main thread only.
class PermissionGuide : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged)

public:
    struct Dependencies {
        std::unique_ptr<PermissionWindowSource> windows;
        PermissionSettingsOpener openSettings;
        // Seconds of a monotonic clock.
        std::function<double()> now;
    };

    // The process's guide, made on first use.
    static PermissionGuide& shared();

    explicit PermissionGuide(Dependencies dependencies, QObject* parent = nullptr);
    ~PermissionGuide() override;

    bool isPresented() const { return isPresented_; }
    Permission permission() const { return permission_; }
    bool verifiedPane() const { return verifiedPane_; }
    // The desktop has no settings page for the permission: the panel shows by itself, over the
    // lower right corner of the screen, and stays until it is closed.
    bool isStandalone() const { return standalone_; }
    const std::optional<PermissionGuideContext>& context() const { return context_; }
    PermissionGuidePanel* panel() const { return panel_; }
    bool isTimerRunning() const { return timer_ != nullptr; }

    void open(Permission permission);
    // Ends the guide; harmless when nothing is open.
    void close();
    // Brings the settings forward; the panel then takes the keyboard once they are in front.
    void focus();
    // One positioning step; a timer runs it four times a second while the guide is open.
    void refresh();

Q_SIGNALS:
    void isPresentedChanged(bool isPresented);

private:
    void show(const PermissionGuideContext::Show& decision);
    void showStandalone();
    void setPresented(bool presented);

    std::unique_ptr<PermissionWindowSource> windows_;
    PermissionSettingsOpener openSettings_;
    std::function<double()> now_;

    bool isPresented_ = false;
    QPointer<PermissionGuidePanel> panel_;
    QTimer* timer_ = nullptr;
    QMetaObject::Connection outsideClickMonitor_;
    std::optional<PermissionGuideContext> context_;
    Permission permission_ = Permission::screen;
    bool verifiedPane_ = false;
    // No settings page holds this grant here: the panel stands on its own and says so.
    bool standalone_ = false;
    std::optional<double> focusRequestedAt_;
};

}  // namespace brimvale
