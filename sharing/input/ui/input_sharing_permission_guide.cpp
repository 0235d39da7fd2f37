/*
 * Builds the permission card once, hidden, with a fixed headline; show then picks the detail text
 * from the missing permissions and sets the visibility.
 */
#include "sharing/input/ui/input_sharing_permission_guide.h"

#include "foundation/localization/localizer.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

using Permission = InputSharingSession::Permission;

InputSharingPermissionGuide::InputSharingPermissionGuide(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("inputSharing.permissions"));
    // The selector names this one frame because QLabel is itself a QFrame: a plain QFrame rule
    // would draw the border around both labels too. The dot in the object name is escaped, or the
    // style sheet would read what follows it as a class.
    setStyleSheet(
        QStringLiteral("QFrame#inputSharing\\.permissions { background: #FFF6E5; border: 1px solid #F0D39A; "
                       "border-radius: 14px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    headline_ = new QLabel(Localizer::tr("Brimvale needs permission to share input on this Mac."), this);
    headline_->setObjectName(QStringLiteral("inputSharing.permissions.headline"));
    headline_->setWordWrap(true);
    headline_->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: #3D2800;"));
    column->addWidget(headline_);
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("inputSharing.permissions.detail"));
    detail_->setWordWrap(true);
    detail_->setStyleSheet(QStringLiteral("font-size: 13px; color: #5A3B00;"));
    column->addWidget(detail_);
    setVisible(false);
}

// Hides QWidget::show, so visibility goes through setVisible.
void InputSharingPermissionGuide::show(const std::vector<Permission>& missing) {
    const auto lacks = [&missing](Permission permission) {
        return std::find(missing.begin(), missing.end(), permission) != missing.end();
    };
    // The order of the branches sets the priority: with both bluetooth and accessibility missing,
    // only the network text appears.
    if (lacks(Permission::bluetooth)) {
        detail_->setText(
            Localizer::tr("Input sharing needs the local network to find the other computer. Check "
                          "that this computer is connected, then try again."));
    } else if (lacks(Permission::accessibility) || lacks(Permission::inputMonitoring)) {
        detail_->setText(
            Localizer::tr("Input sharing needs an X11 desktop with the XTest and XInput extensions to "
                          "read and post keyboard and pointer input. Sign in to an X11 session, then "
                          "try again."));
    }
    // An empty list hides the card and leaves the last detail text in place.
    setVisible(!missing.empty());
}

QString InputSharingPermissionGuide::headline() const {
    return headline_->text();
}

QString InputSharingPermissionGuide::detail() const {
    return detail_->text();
}

}  // namespace brimvale
