/*
 * Gives each download kind a symbol and a label, each status a colour, and paints the two together
 * as a small tile. display() stores kind and status, sets the texts and asks for a repaint;
 * paintEvent() then looks symbol and colour up again from the stored pair.
 */
#include "downloads/views/download_kind_tile.h"

#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_palette.h"

#include <QPainter>

namespace brimvale {

DownloadKindLook downloadKindLook(DownloadKind kind) {
    switch (kind) {
    case DownloadKind::file:
        // The macro only marks the text for the translation tables and leaves the English key in
        // place; display() translates it.
        return {QStringLiteral("doc"), QT_TRANSLATE_NOOP("Localizable", "File")};
    case DownloadKind::video:
        return {QStringLiteral("play.rectangle"), QT_TRANSLATE_NOOP("Localizable", "Video")};
    case DownloadKind::webpage:
        return {QStringLiteral("globe"), QT_TRANSLATE_NOOP("Localizable", "Web Page")};
    case DownloadKind::torrent:
        return {QStringLiteral("arrow.up.arrow.down.circle"), QT_TRANSLATE_NOOP("Localizable", "Torrent")};
    }
    // The switch has no default, so a compiler that checks switches can point out a kind without a
    // case. This return serves a value outside the enumeration.
    return {QStringLiteral("doc"), QT_TRANSLATE_NOOP("Localizable", "File")};
}

AdaptiveColor downloadStatusColor(DownloadStatus status) {
    switch (status) {
    case DownloadStatus::queued:
    case DownloadStatus::probing:
    case DownloadStatus::downloading:
    case DownloadStatus::processing:
        return tasksAccent;
    case DownloadStatus::needsInput:
    case DownloadStatus::paused:
        return tasksAmber;
    case DownloadStatus::seeding:
    case DownloadStatus::completed:
        return tasksGreen;
    case DownloadStatus::failed:
    case DownloadStatus::cancelled:
        return tasksRed;
    }
    return tasksAccent;
}

DownloadKindTile::DownloadKindTile(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("downloadsKindTile"));
    setFixedSize(34, 34);
    // Gives the tile its tooltip and accessible name from the default kind before a first entry is
    // shown.
    display(kind_, status_);
}

void DownloadKindTile::display(DownloadKind kind, DownloadStatus status) {
    kind_ = kind;
    status_ = status;
    const QString label = Localizer::tr(downloadKindLook(kind).label);
    setToolTip(label);
    setAccessibleName(label);
    update();
}

void DownloadKindTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = downloadStatusColor(status_).resolved();
    // A separate copy takes the low opacity, so the symbol is still drawn in the full colour.
    QColor wash = color;
    wash.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    paintSymbol(painter, downloadKindLook(kind_).symbol, QRectF(rect()), color, 17);
}

}  // namespace brimvale
