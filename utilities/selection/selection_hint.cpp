/*
 * Picks the overlay's line by mode first and by the selection second: window and display modes
 * return from inside the switch, and area mode alone falls out of it to the size text below. The
 * function keeps no state of its own, and the view calls it on each paint, for the accessible
 * description and again for the drawn text. Phrases are marked with QT_TRANSLATE_NOOP where they
 * stand and looked up when the function runs.
 */
#include "utilities/selection/selection_hint.h"

#include "foundation/localization/localized_string.h"

#include <QtGlobal>

#include <cmath>

namespace brimvale {

QString selectionHint(CaptureMode mode, bool captureOnRelease, const QRectF& selection, double scale,
                      const std::optional<WindowCandidate>& hoveredWindow, SelectionPurpose purpose) {
    const bool recording = purpose == SelectionPurpose::recording;
    switch (mode) {
        case CaptureMode::window: {
            // The optional is tested, not its text. No hovered window and a window without a title
            // both give "Select a window".
            const QString name = hoveredWindow && hoveredWindow->title
                                     ? *hoveredWindow->title
                                     : localizedStringForAppLanguage(QStringLiteral(
                                           QT_TRANSLATE_NOOP("Localizable", "Select a window")));
            return name + QStringLiteral(" · ") +
                   localizedStringForAppLanguage(
                       recording ? QStringLiteral(
                                       QT_TRANSLATE_NOOP("Localizable", "Click to record · Esc to cancel"))
                                 : QStringLiteral(
                                       QT_TRANSLATE_NOOP("Localizable", "Click to capture · Esc to cancel")));
        }
        case CaptureMode::display:
            return localizedStringForAppLanguage(
                recording ? QStringLiteral(
                                QT_TRANSLATE_NOOP("Localizable", "Click a display or press Return to record · Esc to cancel"))
                          : QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                             "Click a display to capture · Esc to cancel")));
        case CaptureMode::area:
            break;
    }
    // The width decides, in logical pixels before scaling: 1.5 at scale 2 would be 3 device pixels
    // and still gets the drag prompt. A null rectangle has width 0, so an area overlay starts with
    // this line.
    if (selection.width() < 2) {
        return localizedStringForAppLanguage(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Drag to select an area · Esc to cancel")));
    }
    // std::round rounds halves away from zero.
    const auto width = static_cast<long long>(std::round(selection.width() * scale));
    // Each side is scaled first and rounded by itself: 100.4 × 50 at scale 2 is 200.8 × 100, shown
    // as 201 × 100.
    const auto height = static_cast<long long>(std::round(selection.height() * scale));
    const QString action = captureOnRelease ? localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP(
                                                  "Localizable", "Release to capture · Esc to cancel")))
                           : recording      ? localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP(
                                                  "Localizable", "Return to record · Esc to cancel")))
                                            : localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP(
                                                  "Localizable", "Return to capture · Esc to cancel")));
    return QString::number(width) + QStringLiteral(" × ") + QString::number(height) +
           QStringLiteral(" px · ") + action;
}

}  // namespace brimvale
