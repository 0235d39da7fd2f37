#pragma once

#include "foundation/diagnostics/confirmation_prompt.h"

namespace brimvale {

// The confirmation as a window-modal QMessageBox with the destructive action and Cancel, Cancel
// being the default so that Enter deletes nothing.
class MessageBoxConfirmationPrompt final : public ConfirmationPrompt {
public:
    void confirm(QWidget* parent, const QString& title, const QString& destructiveAction,
                 const QString& cancelAction, Completion done) override;
};

}  // namespace brimvale
