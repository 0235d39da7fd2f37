#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

// One cover of the privacy screen: a black, undecorated window above everything on one monitor,
// which the window manager leaves alone. It shows a shield, a title and a hint, and on request
// the login-password prompt. Outside the prompt it takes no pointer input (an empty input shape),
// so what the remote user injects reaches the windows beneath. Main thread.
class PrivacyCoverWindow : public QWidget {
    Q_OBJECT

public:
    explicit PrivacyCoverWindow(const QRect& frame);
    ~PrivacyCoverWindow() override;

    // Shows the prompt: `submit` gets the typed password (the field is emptied first), `cancel`
    // runs on Cancel or Escape.
    void showPrompt(std::function<void(QString)> submit, std::function<void()> cancel);
    void hidePrompt();
    bool prompting() const { return prompting_; }
    // A line under the field, such as why the password was not taken.
    void showFeedback(const QString& text);
    QString feedback() const;

    // For tests: what the prompt holds.
    QLineEdit* passwordField() const { return passwordField_; }
    QPushButton* unlockButton() const { return unlock_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // Makes the window transparent to the pointer (true) or lets it take the pointer (false).
    bool setPointerPassThrough(bool through);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void submitPassword();

    bool prompting_ = false;
    QVBoxLayout* column_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* promptArea_ = nullptr;
    QLineEdit* passwordField_ = nullptr;
    QPushButton* unlock_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* feedback_ = nullptr;
    std::function<void(QString)> submit_;
    std::function<void()> cancel_;
};

}  // namespace brimvale
