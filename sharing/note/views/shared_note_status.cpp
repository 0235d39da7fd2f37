/*
 * Shows a sharing session's state as a small coloured label. When the session signals a change,
 * refresh reads the current state, maps it through the two static functions to an English key and
 * a colour, translates the key and sets both on the label.
 */
#include "sharing/note/views/shared_note_status.h"

#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"

#include <QEvent>

namespace brimvale {

SharedNoteStatus::SharedNoteStatus(SharedNoteSession* session, QWidget* parent)
    : QLabel(parent), session_(session) {
    setObjectName(QStringLiteral("sharedNoteStatus"));
    // Scales the inherited font, so a 10-point label becomes 8.5 points.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    connect(session, &SharedNoteSession::changed, this, &SharedNoteStatus::refresh);
    // The signal reports later changes only, so the state the session already has is drawn here.
    refresh();
}

// The macro marks each literal for translation and returns it unchanged; refresh does the
// translating.
QString SharedNoteStatus::textKey(SharedNoteSession::State state) {
    using State = SharedNoteSession::State;
    switch (state) {
        case State::disconnected:
        case State::local:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Saved locally"));
        case State::unsupported:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Update the other device"));
        case State::syncing:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Syncing…"));
        case State::conflict:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose version"));
        case State::synced:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Synced"));
        case State::failed:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sync failed"));
    }
    return {};
}

QColor SharedNoteStatus::color(SharedNoteSession::State state) {
    using State = SharedNoteSession::State;
    switch (state) {
        case State::disconnected:
        case State::local:
            return AppTheme::secondaryText.resolved();
        case State::unsupported:
        case State::conflict:
            return currentAppearance() == Appearance::dark ? QColor(0xFF9F0A) : QColor(0xC45A00);
        case State::syncing:
            return AppTheme::accent.resolved();
        case State::synced:
            return currentAppearance() == Appearance::dark ? QColor(0x30D158) : QColor(0x1B7F37);
        case State::failed:
            return currentAppearance() == Appearance::dark ? QColor(0xFF453A) : QColor(0xC62828);
    }
    return {};
}

void SharedNoteStatus::refresh() {
    // The QPointer turns null when the session is destroyed, and the label then keeps its last
    // text and colour.
    if (!session_) {
        return;
    }
    const SharedNoteSession::State state = session_->state();
    setText(localizedStringForAppLanguage(textKey(state)));
    // Starting from the label's current palette leaves its other colour roles as they are.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color(state));
    setPalette(palette);
}

}  // namespace brimvale
