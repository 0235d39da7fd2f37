#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <optional>

namespace brimvale {

// The source text editor of the translation page: plain text at 21 points, undo while typing,
// input-method composition shown in place. The text it reports (visibleText) includes an open
// composition, so the bound source text follows what the reader sees. Main thread.
class TranslationEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TranslationEditor(QWidget* parent = nullptr);

    // The document's text with an open composition at the cursor.
    QString visibleText() const;
    const QString& preedit() const { return preedit_; }

    // Applies the bound text unless it is already shown or a composition is open: the whole
    // text is replaced, the cursor kept where it was (at most at the end), the undo history
    // emptied.
    void setBoundText(const QString& text);
    // Pastes the clipboard once for each new value of the page's paste counter; the value the
    // editor was made with counts as served.
    void setPasteRequest(int request);
    // Ends an open composition, keeping its text.
    void commitComposition();

Q_SIGNALS:
    void visibleTextChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void report();
    void applyColors();

    QString preedit_;
    std::optional<int> pasteRequest_;
};

// The page's handle on its editor; empty before the editor exists and after it is gone.
class TranslationEditorActions {
public:
    QPointer<TranslationEditor> editor;

    // Commits an open composition and returns the editor's whole text; none without an editor.
    std::optional<QString> commitText() const;
};

}  // namespace brimvale
