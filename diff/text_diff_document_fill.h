#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <functional>

namespace brimvale {

// Fills a document an editor has already taken with its text, lines at a time, for about a slice
// of time in each turn of the event loop: a finished document of two million blocks held the
// window for a quarter of a second as the editor took it, while each slice costs only the blocks
// it adds. Undo is off while it fills, so the text is no edit of the user's to take back.
class TextDiffDocumentFill : public QObject {
    Q_OBJECT

public:
    // About how long one turn fills, and the most units it puts in: on a fast machine a time
    // alone let one turn take a whole text, on a slow one the time ends the turn first.
    static constexpr auto kSlice = std::chrono::milliseconds(20);
    static constexpr qsizetype kSliceUnits = 131'072;

    explicit TextDiffDocumentFill(QObject* parent = nullptr);

    // Appends `text` (blocks parted by line feeds) to `document`, starting in a later turn.
    void start(QTextDocument* document, QString text);
    bool running() const { return document_ != nullptr; }
    // Puts the rest in at once.
    void finishNow();
    // Stops where it is, undo on again.
    void cancel();

    // Around each turn's insertions; `afterSlice` learns whether the text is all in.
    std::function<void()> beforeSlice;
    std::function<void(bool done)> afterSlice;

private:
    // Inserts for `budget`, or all that is left when it is zero.
    void fill(std::chrono::milliseconds budget);
    void end();

    QPointer<QTextDocument> document_;
    QString text_;
    qsizetype filled_ = 0;
    QTimer next_;
};

}  // namespace brimvale
