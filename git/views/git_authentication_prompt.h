#pragma once

#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace brimvale {

class GitAuthenticationModel;

// The "Git authentication" alert over a host window: git's question for a user name, password,
// token or key passphrase, answered once by Continue (an empty field is an empty answer) or
// refused by Cancel or by closing. An answer git could not take (over 8,192 bytes in UTF-8, or
// holding NUL, a line feed or a carriage return) is refused here with the reason and never sent.
// The typed text is cleared as soon as it is sent and is never logged. While disabled the alert
// stays hidden and the prompt keeps waiting (another host shows it).
class GitAuthenticationPrompt : public QObject {
    Q_OBJECT

public:
    // `target` names the computer asking (the message's first line).
    GitAuthenticationPrompt(GitAuthenticationModel& model, QWidget* host, std::function<QString()> target,
                            const QLocale& locale);
    ~GitAuthenticationPrompt() override;

    void setEnabled(bool enabled);
    QDialog* alert() const { return alert_; }

    // Why an answer cannot be handed to git; none when it can.
    static std::optional<QString> refusal(const QString& answer);

private:
    QString lookup(const char* key) const;
    void present();
    void dismiss(bool answered);

    GitAuthenticationModel& model_;
    QPointer<QWidget> host_;
    std::function<QString()> target_;
    QLocale locale_;
    bool enabled_ = true;
    std::optional<QString> shownPromptID_;
    QPointer<QDialog> alert_;
    QLineEdit* field_ = nullptr;
    QLabel* refusal_ = nullptr;
};

}  // namespace brimvale
