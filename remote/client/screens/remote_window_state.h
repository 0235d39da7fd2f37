#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brimvale {

// The window-level state of one window that shows a remote screen or app: which top-level window
// it is, whether it is full screen, and what to do when it becomes active or closes. It watches
// the window through an event filter; the window's content reports the window with
// `RemoteWindowAttachment`.
class RemoteWindowState : public QObject {
    Q_OBJECT

public:
    explicit RemoteWindowState(QObject* parent = nullptr);
    ~RemoteWindowState() override;

    // Called when the window becomes the active window, and once when it is about to close.
    std::function<void()> onFocus;
    std::function<void()> onClose;

    // Watches `window`; nothing when it already watches that window, else it lets go of the
    // previous one first.
    void attach(QWidget* window);
    void detach();
    // The window's content is shown (again): a close before this one no longer counts.
    void beginPresentation();

    QWidget* window() const { return window_; }
    bool isFullScreen() const { return fullScreen_; }
    bool closing() const { return closing_; }
    // How many times a window was taken on (not counting repeated reports of the same window).
    int attachCount() const { return attachCount_; }

Q_SIGNALS:
    void fullScreenChanged(bool fullScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool fullScreen_ = false;
    bool closing_ = false;
    int attachCount_ = 0;
};

// An invisible child of a viewer window's content that reports the top-level window it is placed
// in to its state (at once, on every update and when it moves to another window), tells the state
// when the content is shown, and detaches the state when it is taken down.
class RemoteWindowAttachment : public QWidget {
    Q_OBJECT

public:
    RemoteWindowAttachment(RemoteWindowState* state, QWidget* parent = nullptr);
    ~RemoteWindowAttachment() override;

    // Hands the handlers to the state and reports the window again when there is one.
    void bind(std::function<void(QWidget*)> onAttach, std::function<void()> onFocus,
                std::function<void()> onClose);

protected:
    bool event(QEvent* event) override;

private:
    void report();
    bool isWindowPlaced() const;

    QPointer<RemoteWindowState> state_;
    std::function<void(QWidget*)> onAttach_ = [](QWidget*) {};
    QPointer<QWidget> watchedWindow_;
};

}  // namespace brimvale
