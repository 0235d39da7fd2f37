#pragma once

#include "foundation/diagnostics/confirmation_prompt.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace brimvale {

// A confirmation prompt for tests: it records each prompt and waits until the test answers it.
class ScriptedConfirmationPrompt final : public ConfirmationPrompt {
public:
    struct Prompt {
        QString title;
        QString destructiveAction;
        QString cancelAction;
    };

    void confirm(QWidget* parent, const QString& title, const QString& destructiveAction,
                 const QString& cancelAction, Completion done) override;

    const std::vector<Prompt>& prompts() const { return prompts_; }
    bool isOpen() const { return pending_ != nullptr; }

    // Throws std::logic_error when no prompt is open.
    void answer(bool confirmed);

private:
    std::vector<Prompt> prompts_;
    QPointer<QWidget> parent_;
    Completion pending_;
};

}  // namespace brimvale
