#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace brimvale {

// Actions a window offers the menus while it can perform them, by key. The menus call the action
// of the key window (the active one), so a command does what the window in front offers, and
// nothing when it offers nothing. Main thread only.
class FocusedActions : public QObject {
    Q_OBJECT

public:
    // The keys the application declares.
    static inline const QString kFileTransfer = QStringLiteral("fileTransferAction");
    static inline const QString kTerminalAddProject = QStringLiteral("terminalAddProjectAction");
    static inline const QString kTerminalOpenRepository = QStringLiteral("terminalOpenRepositoryAction");
    static inline const QString kTerminalToggleHistory = QStringLiteral("terminalToggleHistoryAction");
    // The terminal page's own commands, offered while the workspace can perform them.
    static inline const QString kTerminalNewHome = QStringLiteral("terminalNewHomeAction");
    static inline const QString kTerminalNewTab = QStringLiteral("terminalNewTabAction");
    static inline const QString kTerminalSplitRight = QStringLiteral("terminalSplitRightAction");
    static inline const QString kTerminalSplitDown = QStringLiteral("terminalSplitDownAction");
    static inline const QString kTerminalLeaveKeyboard = QStringLiteral("terminalLeaveKeyboardAction");

    static FocusedActions& shared();

    explicit FocusedActions(QObject* parent = nullptr);

    // Offers `action` under `key` for the window that holds `widget`, until withdrawn or the
    // window is gone.
    void publish(QWidget* widget, const QString& key, std::function<void()> action);
    void withdraw(QWidget* widget, const QString& key);

    // The action the key window offers under `key`; empty when it offers none.
    std::function<void()> action(const QString& key) const;

    // Which window is key; the active window unless a test says otherwise.
    void setKeyWindowSource(std::function<QWidget*()> source);
    QWidget* keyWindow() const;

Q_SIGNALS:
    // The key window changed, or what a window offers did.
    void changed();

private:
    struct Published {
        QPointer<QWidget> window;
        QString key;
        std::function<void()> action;
    };

    std::vector<Published> published_;
    std::function<QWidget*()> keyWindowSource_;
};

}  // namespace brimvale
