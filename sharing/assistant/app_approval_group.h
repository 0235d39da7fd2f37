#pragma once

#include "link/wire/app_actions_wire.h"
#include "platform/accessibility/accessible_element.h"
#include "sharing/assistant/accessibility_helpers.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The approval prompt one approval button belongs to: its card, the button and the card's
// snapshot when the context was made.
struct AppApprovalContext;

// Approval prompts: their label vocabulary, the search for a button's card, the card's snapshot
// that stands for the prompt's identity, and the prompt identifier sent to the controller.
// Keeps no state beside the label table; any thread.
class AppApprovalGroup {
public:
    struct Snapshot {
        QStringList text;
        QStringList controls;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    static constexpr int kSnapshotLimit = 120;

    static QString normalized(const QString& label);
    static std::optional<RemoteAppAction::Operation> operation(const QStringList& labels);
    static bool containsDenyLabel(const QStringList& labels);

    explicit AppApprovalGroup(const AccessibilityHelpers& helpers) : helpers_(helpers) {}

    QStringList labels(const AccessibleElement& element) const;
    bool isEnabled(const AccessibleElement& element) const;
    std::optional<Snapshot> snapshot(const AccessibleElement& card, const AccessibleElement& button, int limit) const;
    std::optional<AppApprovalContext> context(const AccessibleElement& button) const;
    static QString contextID(const QString& salt, const AccessibleElement& card, const QStringList& text,
                             const QStringList& controls);

private:
    const AccessibilityHelpers& helpers_;
};

struct AppApprovalContext {
    AccessibleElement card;
    AccessibleElement button;
    AppApprovalGroup::Snapshot snapshot;
};

}  // namespace brimvale
