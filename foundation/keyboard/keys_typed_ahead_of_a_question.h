#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <set>

class QAbstractButton;
class QEvent;
class QWidget;

namespace brimvale {

// A question that may do what the user did not mean (the terminal's paste of several lines, which
// may run commands) opens with the keyboard on its safe answer, and no key typed before the user
// could have read it answers it: keys reach it only once it has stood kReadingMs with no key typed
// at it since it showed or was last activated (a click on the window behind it activates it again:
// the user's eyes were on that window). Keys typed sooner are dropped, as Qt drops those the window
// system still sends to the window under the question until it has the keyboard: none of them
// answers it, and none reaches the window under it half, after the question. A click on the
// question's own buttons answers it at any time. Call before the question is shown; the keeping
// ends with the question. One of the window's keyboard rules. Main thread.
class KeysTypedAheadOfAQuestion : public QObject {
public:
    static constexpr qint64 kReadingMs = 1000;

    static void keepOut(QWidget& question, QAbstractButton* safe);
    // Whether keys typed now reach `question`: it has stood long enough with none typed at it.
    static bool takesKeys(const QWidget& question);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeysTypedAheadOfAQuestion(QWidget& question, QAbstractButton* safe);
    bool reachesTheQuestion(QObject* watched) const;

    QPointer<QWidget> question_;
    QPointer<QAbstractButton> safe_;
    QElapsedTimer quiet_;
    // Keys whose presses were dropped: their releases go with them.
    std::set<int> pressed_;
};

}  // namespace brimvale
