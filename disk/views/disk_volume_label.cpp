/*
 * Turns one volume into the pieces a disk list shows: a label with drive icon, bold name and kind,
 * and the capacity text that goes beside it. The free functions hold no state and work only on
 * what is passed in. The widgets take what they need at construction and offer no way to update
 * it, so a changed volume needs a new label. A caller runs hasDuplicateName over the whole list
 * first and hands the answer to DiskVolumeLabel, which then adds the path.
 */
#include "disk/views/disk_volume_label.h"

#include "disk/views/disk_byte_text.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

bool hasDuplicateName(const ZizuzOzarVolume& volume, const std::vector<ZizuzOzarVolume>& volumes) {
    const QLocale locale;
    for (const auto& other : volumes) {
        // The id test keeps the volume from matching its own entry in the list. With "Data" and
        // "DATA" under two ids, the lowercase forms agree and both volumes get true.
        if (other.id != volume.id && locale.toLower(other.name) == locale.toLower(volume.name)) {
            return true;
        }
    }
    return false;
}

CapacityText capacityText(const ZizuzOzarVolume& volume) {
    // A missing total and a total below 1 are treated alike: a used figure would have nothing to
    // be measured against.
    if (!volume.totalBytes || *volume.totalBytes < 1) {
        return {Localizer::tr("Capacity unavailable"), QString()};
    }
    QString used;
    // An unknown used size still leaves the total worth showing, with a dash before the slash.
    if (!volume.usedBytes) {
        used = QStringLiteral("—");
    } else {
        used = cleanupSizeText(*volume.usedBytes);
    }
    return {used + QStringLiteral(" / ") + cleanupSizeText(*volume.totalBytes),
            Localizer::tr("The used space is for this volume. APFS volumes can share the displayed total capacity.")};
}

QString volumeKindTitle(DiskCleanupVolume::Kind kind) {
    switch (kind) {
    case DiskCleanupVolume::Kind::startup: return Localizer::tr("Startup Disk");
    case DiskCleanupVolume::Kind::external: return Localizer::tr("External Volume");
    case DiskCleanupVolume::Kind::other: break;
    }
    return Localizer::tr("Other Volume");
}

DriveIcon::DriveIcon(bool external, const QColor& color, int size, QWidget* parent)
    : QWidget(parent), external_(external), color_(color) {
    // The margin of 2 pixels on each side keeps the outline from being clipped; paintEvent takes
    // the same 4 off again to get back the drawing size.
    setFixedSize(size + 4, size + 4);
    // Mouse events go to the parent, so the icon does not take a click meant for the row it sits
    // in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DriveIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width() - 4;
    // For size 20 the widget is 24 wide and w is 20, so the body runs from y 7.6 to 16.8, and the
    // cable has 5.2 pixels below it, ending at 22.
    const QRectF body(2, 2 + w * 0.28, w, w * 0.46);
    painter.setPen(QPen(color_, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, 3, 3);
    painter.setBrush(color_);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(body.right() - w * 0.18, body.center().y()), 1.6, 1.6);
    if (external_) {
        // A cable leaving the drive tells an external one apart.
        painter.setPen(QPen(color_, 1.6));
        painter.drawLine(QPointF(body.center().x(), body.bottom()), QPointF(body.center().x(), height() - 2.0));
    }
}

DiskVolumeLabel::DiskVolumeLabel(const ZizuzOzarVolume& volume, bool distinguishName, QWidget* parent)
    : QWidget(parent) {
    const QColor secondary = ToolPalette::secondaryText.resolved();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    // Anything but the startup disk gets the cable, so Kind::other is drawn like an external drive
    // too.
    row->addWidget(new DriveIcon(volume.kind != DiskCleanupVolume::Kind::startup, secondary, 20, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = new QLabel(volume.name, this);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    column->addWidget(name);
    auto* detail = new QHBoxLayout;
    detail->setSpacing(4);
    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    auto* kind = new QLabel(volumeKindTitle(volume.kind), this);
    kind->setFont(caption);
    QPalette muted = kind->palette();
    muted.setColor(QPalette::WindowText, secondary);
    kind->setPalette(muted);
    detail->addWidget(kind);
    if (distinguishName) {
        auto* path = new QLabel(this);
        path->setTextFormat(Qt::PlainText);
        path->setFont(caption);
        path->setPalette(muted);
        // Measured with the same font that is set on the label, or the 220 pixel limit would not
        // match what is drawn. The whole path stays readable in the tooltip set below.
        path->setText(QFontMetrics(caption).elidedText(volume.url, Qt::ElideMiddle, 220));
        path->setObjectName(QStringLiteral("diskVolumePath"));
        detail->addWidget(path);
    }
    detail->addStretch(1);
    column->addLayout(detail);
    row->addLayout(column, 1);
    setToolTip(volume.url);
    setMinimumWidth(108);
}

}  // namespace brimvale
