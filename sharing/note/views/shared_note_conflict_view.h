#pragma once

#include "sharing/note/shared_note_store.h"

#include <QWidget>

class QBoxLayout;
class QScrollArea;

namespace brimvale {

class SharedNoteConflictCard;

// Shown in place of the editor while the two devices hold different versions: a banner, then
// this device's version and the other's, side by side when the card area is at least 560 × 260,
// stacked in a scrolling column otherwise. Keeps no state; main thread.
class SharedNoteConflictView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideWidth = 560;
    static constexpr int kSideBySideHeight = 260;

    SharedNoteConflictView(const SharedNoteDocument& local, const SharedNoteDocument& remote,
                           const QString& peerName, QWidget* parent = nullptr);

    bool sideBySide() const { return sideBySide_; }
    // The text areas' height bound when stacked in a card area `height` high.
    static int stackedTextMaximum(int height);

Q_SIGNALS:
    void keepLocal();
    void keepRemote();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void arrange(QSize area);

    QWidget* cardArea_ = nullptr;
    QWidget* row_ = nullptr;
    QScrollArea* column_ = nullptr;
    SharedNoteConflictCard* localCard_ = nullptr;
    SharedNoteConflictCard* remoteCard_ = nullptr;
    bool sideBySide_ = false;
    bool arranged_ = false;
};

}  // namespace brimvale
