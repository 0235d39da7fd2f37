/*
 * Builds the guide's floating window and turns its tile into a drag source for the running
 * program. The constructor creates the widgets once; setContent() then fills in the text, icon and
 * width and can be called again whenever the permission or the verified state changes. Mouse
 * events on the tile arrive through an event filter, which starts the drag. The close button and
 * Escape both end in onDismiss, so the panel never closes itself and leaves that to whoever set
 * the callback.
 */
#include "app/permissions/permission_guide_panel.h"

#include "foundation/localization/localizer.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace brimvale {

PermissionGuidePanel::PermissionGuidePanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      text_(new QLabel(this)),
      close_(new QPushButton(Localizer::tr("Close permission guide"), this)) {
    // Showing the panel must not take the focus from the settings window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(Localizer::tr("Permission guide"));
    text_->setObjectName(QStringLiteral("permissionDragInstruction"));
    text_->setWordWrap(true);
    close_->setObjectName(QStringLiteral("closePermissionGuide"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(9);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("permissionGuideIcon"));
    icon_->setFixedSize(24, 24);
    QFont instruction = text_->font();
    instruction.setWeight(QFont::DemiBold);
    text_->setFont(instruction);
    header->addWidget(icon_, 0, Qt::AlignTop);
    header->addWidget(text_, 1);
    layout->addLayout(header);

    // The application as a tile a drag takes along.
    tile_ = new QFrame(this);
    // Tests find the tile and the hint by their object names, so renaming one breaks the lookup.
    tile_->setObjectName(QStringLiteral("permissionAppDragSource"));
    tile_->setFrameShape(QFrame::StyledPanel);
    tile_->setAccessibleName(Localizer::tr("Drag Brimvale into the system permissions list"));
    tile_->setCursor(Qt::OpenHandCursor);
    auto* tileLayout = new QHBoxLayout(tile_);
    tileLayout->setContentsMargins(10, 7, 10, 7);
    tileLayout->setSpacing(9);
    auto* appIcon = new QLabel(tile_);
    // The window icon is read once here, while the drag picture reads it again at each drag. The
    // fixed size below keeps the tile's layout steady even if no icon is set.
    appIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    appIcon->setFixedSize(32, 32);
    tileLayout->addWidget(appIcon);
    tileLayout->addWidget(new QLabel(QStringLiteral("Brimvale"), tile_));
    tileLayout->addStretch(1);
    // QLabel ignores plain mouse presses, so those on the icon or the name pass up to the tile and
    // reach this filter too.
    tile_->installEventFilter(this);
    layout->addWidget(tile_);

    auto* hint = new QLabel(Localizer::tr("If already listed, turn on Brimvale. Reopen it if prompted."), this);
    hint->setObjectName(QStringLiteral("permissionGuideHint"));
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(hint);
    layout->addWidget(close_, 0, Qt::AlignRight);
    connect(close_, &QPushButton::clicked, this, [this] {
        // The callback is looked up at the click, so it may be set after construction. Calling an
        // empty std::function would throw.
        if (onDismiss) {
            onDismiss();
        }
    });
}

void PermissionGuidePanel::setContent(Permission permission, int width, bool verifiedPane) {
    width_ = width;
    // Must be set before iconName() is called below, which reads it.
    verified_ = verifiedPane;
    text_->setText(instructionText(permission, verifiedPane));
    icon_->setPixmap(style()
                         ->standardIcon(verifiedPane ? QStyle::SP_ArrowUp : QStyle::SP_MessageBoxInformation)
                         .pixmap(24, 24));
    icon_->setAccessibleName(iconName());
    // The width is fixed before adjustSize() because the labels wrap: a narrower panel needs more
    // lines, and the height has to follow from the new width.
    setFixedWidth(width);
    adjustSize();
}

QUrl PermissionGuidePanel::draggedURL() {
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
}

QString PermissionGuidePanel::iconName() const {
    return verified_ ? QStringLiteral("arrow.up") : QStringLiteral("lock.shield");
}

bool PermissionGuidePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tile_) {
        return QWidget::eventFilter(watched, event);
    }
    // The press position, in the tile's coordinates, is the reference for every later move.
    // Returning true keeps the press from travelling on to the panel.
    if (event->type() == QEvent::MouseButtonPress) {
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // A drag needs the left button held and enough travel, so a shaky click starts none. With
        // a start distance of 10, a press at (20, 10) moved to (26, 13) adds up to 9 and does
        // nothing; (26, 14) adds up to 10 and starts the drag.
        if ((move->buttons() & Qt::LeftButton) != 0 &&
            (move->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            // Qt disposes of the QDrag after the drag, and the drag owns its mime data, so neither
            // is deleted here.
            auto* drag = new QDrag(tile_);
            auto* data = new QMimeData;
            data->setUrls({draggedURL()});
            drag->setMimeData(data);
            drag->setPixmap(QApplication::windowIcon().pixmap(48, 48));
            // Move is not offered, so a drop target is asked to copy or link the program file, not
            // to take it away. The call returns once the drag has ended.
            drag->exec(Qt::CopyAction | Qt::LinkAction);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString PermissionGuidePanel::instruction() const {
    return text_->text();
}

QString PermissionGuidePanel::instructionText(Permission permission, bool verifiedPane) {
    // There is no default case, so a compiler can warn when a new permission lacks its sentence.
    // The empty string at the end is reached only by a value outside the enumeration.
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
    // Escape is consumed even when no callback is set; other keys go to QWidget, which passes them
    // on to the parent.
    if (event->key() == Qt::Key_Escape) {
        if (onDismiss) {
            onDismiss();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace brimvale
