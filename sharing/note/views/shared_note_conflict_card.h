#pragma once

#include "sharing/note/shared_note_store.h"

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brimvale {

// One version in the conflict view: title, size and save time, a copy button, the whole text
// and the button that keeps this version. Main thread.
class SharedNoteConflictCard : public QFrame {
    Q_OBJECT

public:
    enum class Side { local, remote };

    SharedNoteConflictCard(Side side, const SharedNoteDocument& document, const QString& peerName,
                           QWidget* parent = nullptr);

    // The text area's height range: any height when side by side, bounded when stacked.
    void setTextHeightRange(int minimum, int maximum);

    // "1.5 KB", and " · " with the save time when one is known (today: the time only).
    static QString details(const SharedNoteDocument& document, const QDateTime& now);

Q_SIGNALS:
    void keep();

private:
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace brimvale
