#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class QWebEngineView;

namespace brimvale {

class LocalNotes;

// Where the notes tool is shown: it borrows the web view of the signed-in login's editor, so
// leaving the tool and coming back shows the same loaded page, and tells the page when the
// interface language changes. While nobody is signed in it stays empty. Owns nothing.
class NoteView : public QWidget {
    Q_OBJECT

public:
    explicit NoteView(LocalNotes& notes, QWidget* parent = nullptr);
    ~NoteView() override;

    QWebEngineView* shownView() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void takeEditorView();
    void sendLanguage();

    LocalNotes& notes_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWebEngineView> shown_;
};

}  // namespace brimvale
