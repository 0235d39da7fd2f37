#pragma once

#include "core/cancellation_token.h"
#include "link/wire/git_wire.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Kept out of this header: moc cannot read <coroutine>.
template <typename T>
class GitOneShot;

// The one credential prompt of a Git workspace waiting for the user. Main thread only; the
// answer is never logged.
class GitAuthenticationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY promptChanged)

public:
    using QObject::QObject;
    ~GitAuthenticationModel() override;

    bool pending() const { return prompt_.has_value(); }
    const std::optional<GitWire>& prompt() const { return prompt_; }
    // The shown prompt asks for a user name ("Username for ...", exactly that case).
    bool isUsernamePrompt() const;

    // Publishes the prompt and returns the user's answer; none at once when `cancel` has fired or
    // another prompt is pending, and none when `cancel` fires while waiting.
    QCoro::Task<std::optional<QString>> ask(GitWire prompt, CancellationToken cancel = {});
    // Resumes the pending ask with `answer` (none cancels) and clears the prompt. With a prompt
    // id it acts only on that prompt.
    void finish(std::optional<QString> answer, const std::optional<QString>& promptID = std::nullopt);

Q_SIGNALS:
    void promptChanged();

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<GitWire> prompt_;
    std::shared_ptr<GitOneShot<std::optional<QString>>> waiting_;
};

}  // namespace brimvale
