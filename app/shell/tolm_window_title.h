#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace brimvale {

// An invisible widget that tells its owner the title of the window it sits in: the current
// title as soon as it is in a window, then every change, skipping empty titles and a title
// equal to the one before. Titles are handed on from the event loop, never from inside the
// window's own notification. The window's title bar is left as it is.
class TolmWindowTitle : public QWidget {
    Q_OBJECT

public:
    explicit TolmWindowTitle(QWidget* parent = nullptr);

    // Replaced whenever the owner updates; the newest one receives the titles.
    void setTitleChanged(std::function<void(const QString&)> titleChanged);
    // The window followed now, if any.
    QWidget* observedWindow() const { return window_; }

protected:
    bool event(QEvent* event) override;

private:
    void follow(QWidget* window);
    void deliver(const QString& title);

    std::function<void(const QString&)> titleChanged_ = [](const QString&) {};
    QPointer<QWidget> window_;
    QMetaObject::Connection observation_;
    QString lastTitle_;
    bool hasLastTitle_ = false;
};

}  // namespace brimvale
