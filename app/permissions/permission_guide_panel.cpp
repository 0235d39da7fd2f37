#include "app/permissions/permission_guide_panel.h"

#include "foundation/localization/localizer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

PermissionGuidePanel::PermissionGuidePanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      text_(new QLabel(this)),
      close_(new QPushButton(Localizer::tr("Close permission guide"), this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(Localizer::tr("Permission guide"));
    text_->setObjectName(QStringLiteral("permissionDragInstruction"));
    text_->setWordWrap(true);
    close_->setObjectName(QStringLiteral("closePermissionGuide"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(close_, 0, Qt::AlignRight);
    connect(close_, &QPushButton::clicked, this, [this] {
        if (onDismiss) {
            onDismiss();
        }
    });
}

void PermissionGuidePanel::setContent(Permission permission, int width, bool verifiedPane) {
    width_ = width;
    verified_ = verifiedPane;
    text_->setText(instructionText(permission, verifiedPane));
    setFixedWidth(width);
    adjustSize();
}

QString PermissionGuidePanel::instruction() const {
    return text_->text();
}

QString PermissionGuidePanel::instructionText(Permission permission, bool verifiedPane) {
    switch (permission) {
        case Permission::screen:
            return verifiedPane
                       ? Localizer::tr("Drag Brimvale to the Screen & System Audio Recording list above.")
                       : Localizer::tr(
                             "Open Screen & System Audio Recording in System Settings, then drag Brimvale "
                             "into that list.");
        case Permission::audio:
            return verifiedPane
                       ? Localizer::tr("Drag Brimvale to the System Audio Recording Only list above.")
                       : Localizer::tr(
                             "Open System Audio Recording Only in System Settings, then drag "
                             "Brimvale into that list.");
        case Permission::input:
            return verifiedPane ? Localizer::tr("Drag Brimvale to the list above to allow Accessibility.")
                                : Localizer::tr(
                                      "Open Privacy & Security → Accessibility in System Settings, then "
                                      "drag Brimvale into that list.");
        case Permission::disk:
            return verifiedPane ? Localizer::tr("Drag Brimvale to the list above to allow Full Disk Access.")
                                : Localizer::tr(
                                      "Open Full Disk Access in System Settings, then drag Brimvale into "
                                      "that list.");
        case Permission::monitoring:
            return verifiedPane ? Localizer::tr("Drag Brimvale to the list above to allow Input Monitoring.")
                                : Localizer::tr(
                                      "Open Input Monitoring in System Settings, then drag Brimvale into "
                                      "that list.");
    }
    return {};
}

void PermissionGuidePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onDismiss) {
            onDismiss();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace brimvale
