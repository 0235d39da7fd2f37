#pragma once

#include "sharing/note/shared_note_session.h"

#include <QLabel>
#include <QPointer>

namespace brimvale {

// The short label in the shared-text page's header naming the synchronisation state in a word
// and a colour. Reads only the session's state; main thread.
class SharedNoteStatus : public QLabel {
    Q_OBJECT

public:
    explicit SharedNoteStatus(SharedNoteSession* session, QWidget* parent = nullptr);

    // The English key and colour shown for a state.
    static QString textKey(SharedNoteSession::State state);
    static QColor color(SharedNoteSession::State state);

private:
    void refresh();

    QPointer<SharedNoteSession> session_;
};

}  // namespace brimvale
