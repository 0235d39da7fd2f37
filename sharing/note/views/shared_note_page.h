#pragma once

#include "sharing/note/shared_note_session.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace brimvale {

class SharedNoteConflictView;
class SharedNoteEditor;
class SharedNotePreview;

// The page of the shared Markdown text for one session: header with the peer and the sync
// state, the error banner, the editor (or the conflict view), the size counter, and Copy, Paste
// and Clear (with a confirmation bound to the version it was asked for). Owns only view state;
// main thread.
class SharedNotePage : public QWidget {
    Q_OBJECT

public:
    SharedNotePage(SharedNoteSession* session, bool active, std::function<void()> onConnect = {},
                   QWidget* parent = nullptr);

    // The session the page shows; none once it is gone.
    SharedNoteSession* session() const { return session_.data(); }

    // "<clock>:<author>:<digest>" of the shown version; the clear confirmation is bound to it.
    QString revisionKey() const;
    // The confirmation's message while it is open, else empty.
    QString clearConfirmation() const;

    // The actions of the page's buttons, for the buttons and for tests.
    void copyText();
    void requestClear();
    void confirmClear(const QString& revision);
    // Preview and Edit: the rendered text in front of the editor, or back.
    void togglePreview();

    bool isPreviewing() const { return preview_; }
    // The preview once made (it is kept while the editor is in front), else none.
    SharedNotePreview* preview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void closeConfirmation();
    void endTextEditing();
    void updatePreview();
    void showPreviewState();

    QPointer<SharedNoteSession> session_;
    bool active_;
    std::function<void()> onConnect_;
    QLabel* title_ = nullptr;
    QLabel* connectionLine_ = nullptr;
    QPushButton* connect_ = nullptr;
    QWidget* errorBanner_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* retry_ = nullptr;
    QStackedWidget* main_ = nullptr;
    QWidget* editorStack_ = nullptr;
    SharedNoteEditor* editor_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QLabel* syncing_ = nullptr;
    QPointer<SharedNoteConflictView> conflictView_;
    QLabel* footer_ = nullptr;
    QLabel* size_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QLabel* rendering_ = nullptr;
    QLabel* previewErrorText_ = nullptr;
    QPointer<SharedNotePreview> previewView_;
    bool preview_ = false;
    bool previewLoading_ = false;
    std::optional<QString> previewError_;
    bool hasPreview_ = false;
    int previewGeneration_ = 0;
    int shownGeneration_ = 0;
    QString cachedPreview_;
    QPointer<QMessageBox> confirmation_;
    std::optional<QString> clearRevision_;
    bool clearSynced_ = false;
    bool wasAvailable_ = false;
    bool wasReady_ = false;
    SharedNoteSession::State lastState_ = SharedNoteSession::State::disconnected;
};

}  // namespace brimvale
