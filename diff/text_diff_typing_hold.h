#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace brimvale {

// Keeps the editors on screen while the user types in one of them, when the page would turn to
// the comparison on its own (a file's text arrived for the other side): the editor with the
// keyboard would be hidden under the next key, which then went nowhere. The page turns once the
// user has stopped for a moment, or chooses a view.
class TextDiffTypingHold : public QObject {
    Q_OBJECT

public:
    // The pause in typing after which the held view turns.
    static constexpr auto kPause = std::chrono::milliseconds(1'500);

    explicit TextDiffTypingHold(QObject* parent = nullptr);

    // Listens for keys typed into `editor`.
    void watch(QWidget* editor);
    // Whether a turn to the comparison is being held back now.
    bool holds() const { return holding_; }
    // Holds the turn back when the keyboard is in a watched editor and a key was typed there
    // within the pause; true when it does.
    bool holdIfTyping();
    // Stops holding (the user chose a view, or the mode changed again).
    void release();

    // Called when the pause lets a held turn go.
    std::function<void()> onRelease;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> editors_;
    QElapsedTimer lastKey_;
    QPointer<QWidget> typedIn_;
    QTimer pause_;
    bool holding_ = false;
};

}  // namespace brimvale
