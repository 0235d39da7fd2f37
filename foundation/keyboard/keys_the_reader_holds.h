#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>

class QKeyEvent;

namespace brimvale {

// The user's key presses the desktop's accessibility bridge holds now. With a screen reader
// listening, the bridge takes each key the window system gives one of the application's windows,
// holds it until the reader has heard it and then posts a copy to that window (none when the
// reader used the key itself). A rule that gives keys later, in the order typed, asks here whether
// keys typed before them are still on their way. Counts from start() to stop(): its own filter on
// the application sees each key come from the window system, before the bridge's filter (it moves
// itself before it as it starts, since the bridge installs itself again as readers come and go);
// the keyboard rules tell it of each key that reached a window past the bridge. Main thread.
class KeysTheReaderHolds : public QObject {
public:
    // How long a key may stay with the bridge: it posts its copy once the reader answered, or
    // gives up on the reader within a fraction of a second; a key the reader used never comes.
    static constexpr qint64 kMostMs = 2000;

    explicit KeysTheReaderHolds(QObject* parent = nullptr);
    ~KeysTheReaderHolds() override;

    void start();
    void stop();
    // `key` has reached one of the application's windows past the bridge: its copy, or the key
    // itself where the bridge let it through.
    void reached(const QKeyEvent& key);
    // Whether a key that came from the window system since start() is still with the bridge.
    bool holdsAny();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QElapsedTimer since;
    };

    void comeFirst();

    std::deque<Held> held_;
    bool counting_ = false;
};

}  // namespace brimvale
