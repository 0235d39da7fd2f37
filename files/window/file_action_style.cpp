#include "files/window/file_action_style.h"

#include "foundation/theme/app_theme.h"

namespace brimvale {

void applyFileActionStyle(QPushButton* button, bool primary) {
    const QColor accent = AppTheme::accent.resolved();
    QColor pressed = accent;
    pressed.setAlphaF(0.7);
    const QColor secondary = AppTheme::secondaryText.resolved();
    // A faint wash of the text colour reads on light and dark pages alike.
    const QString faint = QStringLiteral("rgba(127,127,127,0.16)");
    const QString enabledFill = primary ? accent.name() : faint;
    const QString enabledText = primary ? QStringLiteral("white") : secondary.name();
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; font-weight: 600; padding: 0 16px;"
                                         " border: none; border-radius: 9px; background: %1; color: %2; }"
                                         " QPushButton:pressed { background: %3; }"
                                         " QPushButton:disabled { background: %4; color: %5; }"
                                         // The keyboard's mark is the application's focus ring: a
                                         // border of its own showed for clicks too, at 1.2:1.
                                         " QPushButton:focus { outline: none; }")
                              .arg(enabledFill, enabledText, primary ? pressed.name(QColor::HexArgb) : faint,
                                   faint, secondary.name()));
}

}  // namespace brimvale
