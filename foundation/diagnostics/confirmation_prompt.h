#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brimvale {

// Asks the user to confirm a destructive action: a title, one destructive action and the
// standard cancel. Implementations: MessageBoxConfirmationPrompt and ScriptedConfirmationPrompt.
class ConfirmationPrompt {
public:
    using Completion = std::function<void(bool confirmed)>;

    virtual ~ConfirmationPrompt() = default;

    // Shows the prompt over `parent` and returns at once; `done` runs on the main thread with
    // the answer, at most once, and is dropped if `parent` goes away first.
    virtual void confirm(QWidget* parent, const QString& title, const QString& destructiveAction,
                         const QString& cancelAction, Completion done) = 0;
};

}  // namespace brimvale
