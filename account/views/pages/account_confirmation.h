#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// Asks before a sign-out: a title, an optional message, one destructive action and Cancel.
class AccountConfirmation {
public:
    using Completion = std::function<void(bool confirmed)>;
    virtual ~AccountConfirmation() = default;
    // Returns at once; `done` runs on the main thread at most once, and not after `parent` went.
    virtual void confirm(QWidget* parent, const QString& title, const std::optional<QString>& message,
                         const QString& action, Completion done) = 0;
};

// A window-modal message box whose default button is Cancel.
class MessageBoxAccountConfirmation final : public AccountConfirmation {
public:
    void confirm(QWidget* parent, const QString& title, const std::optional<QString>& message,
                 const QString& action, Completion done) override;
};

// For tests: records each question and waits for the test's answer.
class ScriptedAccountConfirmation final : public AccountConfirmation {
public:
    struct Question {
        QString title;
        std::optional<QString> message;
        QString action;
    };
    void confirm(QWidget* parent, const QString& title, const std::optional<QString>& message,
                 const QString& action, Completion done) override;
    const std::vector<Question>& questions() const { return questions_; }
    bool isOpen() const { return static_cast<bool>(pending_); }
    // Throws std::logic_error when nothing is asked.
    void answer(bool confirmed);

private:
    std::vector<Question> questions_;
    QPointer<QWidget> parent_;
    Completion pending_;
};

}  // namespace brimvale
