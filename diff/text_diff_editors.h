#pragma once

#include "diff/text_diff_document_fill.h"
#include "diff/text_diff_held_keys.h"
#include "diff/text_diff_model.h"
#include "diff/text_diff_prepared_document.h"
#include "diff/text_diff_text_view.h"
#include "tasks/editor_break_keeper.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// One editor of the compare page and its two-way exchange with the model. The text view keeps
// one block per line and forgets which break ended each line, so the surface keeps the breaks
// itself: text from the model or a paste comes back byte for byte, CR LF and lone CR included,
// also after undo and redo; a break the user types is a line feed.
class TextDiffEditorSurface : public QObject {
    Q_OBJECT

public:
    // `nameKey`: the key of what assistive tools call the editor ("Original"), said in the app's
    // language and again at each change of it; `identifier` is its object name.
    explicit TextDiffEditorSurface(const QString& identifier, QObject* parent = nullptr,
                                   const char* nameKey = nullptr);
    ~TextDiffEditorSurface() override;

    TextDiffTextView* textView() const { return textView_; }

    // Called with the editor's text whenever it changes.
    std::function<void(const QString&)> onChange;
    // A document made off the main thread for a text the model is about to offer, if any.
    std::function<std::shared_ptr<TextDiffPreparedDocument>(const QString&)> takePrepared;
    // A 1-based line to select and show once the editor is on screen.
    std::optional<int> pendingReveal;

    const QString& syncedText() const { return syncedText_; }
    const std::optional<QString>& pendingText() const { return pendingText_; }
    // The editor's text with its original breaks.
    QString text() const;
    // text() with an open input-method composition shown at the caret: what the user sees.
    QString visibleText() const;

    // Offers the model's text: applied at once, or held while a composition is open.
    void update(const QString& text);
    // Puts the model's text in, outside the undo history.
    void apply(const QString& text);
    // Reports the editor's text to onChange unless it came from the model.
    void publish(const QString& text);
    // Replaces the whole text as one undoable edit.
    void replaceAllText(const QString& text);
    // Puts `text` in place of the selection, its breaks kept, as one undoable edit.
    bool insertAtCaret(const QString& text);
    // Selects, shows and focuses the pending line when the editor is on screen; true when done.
    bool revealPendingLine();
    // Moves the editor into `container`, filling it.
    void attach(QWidget* container);
    // Hands the editor's document over for another editor to take, with its text and breaks,
    // leaving this one empty until it is offered a text again while its page shows; null during
    // a composition or while a text waits for one.
    std::shared_ptr<TextDiffPreparedDocument> giveDocument();
    // The editor now stands for another side: its object name and the key of its accessible name.
    void takeSide(const QString& identifier, const char* nameKey);
    // Whether the editor's page is on screen; an editor that gave its document away takes no
    // text while its page is hidden (a page replaced at a change of language).
    std::function<bool()> pageShown;
    // Whether the editor is still filling in a loaded text a slice at a time; meanwhile it takes
    // no edits and keeps the keys typed into it for afterwards.
    bool filling() const { return fill_.running(); }
    // Whether keys typed during a fill still wait to go in.
    bool keysWaiting() const { return heldKeys_.waiting(); }
    // Called when a fill has put the whole text in (or the editor goes before it has).
    std::function<void()> onFilled;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void editorChanged();
    void nameEditor();
    // Shows a prepared document in place of the editor's own, which is deleted unless
    // `discardOwn` is false; false when it was taken already.
    bool adopt(TextDiffPreparedDocument& prepared, int location, bool discardOwn = true);
    void watchDocument();
    // Tells the view whether some of its blocks are parts of a long line, after the breaks changed.
    void noteLineParts();
    // Fills the editor's empty document with `text` (editor form), the caret to go to `location`.
    void startFill(QString text, int location);
    // After each slice of a fill; `done` when the text is all in.
    void filled(bool done);
    // Ends a fill before its text is all in (another text replaces it).
    void stopFill();
    // Puts the caret at `location`, or the end.
    void placeCaret(int location);

    QPointer<TextDiffTextView> textView_;
    const char* nameKey_;
    QString syncedText_;
    std::optional<QString> pendingText_;
    // The editor's raw text and the break that ends each block.
    EditorBreakKeeper breaks_;
    bool applying_ = false;
    bool gaveAway_ = false;
    QMetaObject::Connection editStarts_;
    // The document's changes since its raw text was last taken, and the last one's place: a
    // single change is patched into the kept raw text, since taking the raw text of two
    // million blocks whole cost every key a tenth of a second.
    struct DocumentChange {
        int position = 0;
        int removed = 0;
        int added = 0;
    };
    int changesSinceRaw_ = 0;
    DocumentChange lastChange_;
    QString rawAfterChange() const;
    TextDiffDocumentFill fill_;
    TextDiffHeldKeys heldKeys_;
    int fillLocation_ = 0;
    bool readOnlyBeforeFill_ = false;
};

// The two editors; the page creates them once and keeps them across mode switches.
class TextDiffEditors : public QObject {
    Q_OBJECT

public:
    explicit TextDiffEditors(QObject* parent = nullptr);
    ~TextDiffEditors() override;

    TextDiffEditorSurface* original() const { return original_; }
    TextDiffEditorSurface* changed() const { return changed_; }
    TextDiffEditorSurface* surface(TextDiffModel::Side side) const {
        return side == TextDiffModel::Side::original ? original_ : changed_;
    }

    // Typed text goes to the model; dropped files end compositions and go to the model's
    // openFiles; drag hover goes to `onDropTargetChange`.
    void bind(TextDiffModel* model, std::function<void(TextDiffModel::Side, bool)> onDropTargetChange);
    // Ends open compositions in both editors.
    void commitMarkedText();
    // Exchanges the two editors, each with its text, caret, undo history and find bar, for the
    // model's sides about to be swapped: setting a 10 MB text anew held the window for seconds,
    // and even an editor taking the other's document walked its two million blocks (a second).
    // False when an editor is composing or waits to take a text; the texts then reach the
    // editors as usual.
    bool swapEditors();
    // Leaves each editor's document with the model for the next page (the page is going).
    void leaveDocumentsWithModel();

private:
    // The document of `side` from the editors of a hidden page bound to the same model (the page
    // a change of language replaces), while it holds exactly `text`.
    std::shared_ptr<TextDiffPreparedDocument> documentFromHiddenPage(TextDiffModel::Side side,
                                                                    const QString& text);

    QPointer<TextDiffModel> model_;
    std::function<void(TextDiffModel::Side, bool)> onDropTargetChange_;
    TextDiffEditorSurface* original_;
    TextDiffEditorSurface* changed_;
};

}  // namespace brimvale
