#pragma once

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimvale {

class TasksIconButton;

// The find bar of a plain-text editor (the compare editors, the JSON editor and output), shown
// along the editor's top edge; the editor makes room for it when told through
// onVisibilityChanged. Searching is
// incremental: every change of the search text selects the first match at or after the place
// the search began and shows how many matches the text holds, or that there is none. Matching
// ignores case. Shortcuts on the editor: Ctrl+F shows the bar, Ctrl+G (F3) and Ctrl+Shift+G
// (Shift+F3) find the next and previous match, Ctrl+E searches for the selection; in the
// search field Return and Shift+Return step forward and back and Escape closes the bar.
class TasksFindBar : public QWidget {
    Q_OBJECT

public:
    // Installs the find keys on `view`; child widgets are named `namePrefix` + "FindBar",
    // "FindField", "FindStatus", "FindPrevious", "FindNext", "FindDone".
    TasksFindBar(QPlainTextEdit* view, const QString& namePrefix);

    // The bar was shown or hidden: the editor moves its text below the bar or back up.
    std::function<void()> onVisibilityChanged;
    // The match highlights to show; by default they replace the editor's extra selections. An
    // editor with extra selections of its own merges them.
    std::function<void(const QList<QTextEdit::ExtraSelection>&)> onHighlights;
    // The keys the bar answers on its editor.
    const QList<QKeySequence>& keys() const { return keys_; }

    // Shows the bar and puts the keyboard focus in its search field, all of it selected.
    void showBar();
    // Hides the bar, removes the match highlights and gives the focus back to the editor.
    void hideBar();
    // Select the next or previous match, wrapping around the text; false when there is none.
    bool findNext();
    bool findPrevious();
    // Takes the editor's selection (a single line) as the search text.
    void useSelectionForFind();

    QString searchText() const;
    void setSearchText(const QString& text);
    // Start positions of the matches in the editor's document, in order.
    const std::vector<int>& matches() const { return matches_; }
    // "1 match", "%lld matches", "Not found", or empty without a search text.
    QString statusText() const;
    QLineEdit* field() const { return field_; }

    static std::vector<int> matchPositions(const QString& text, const QString& needle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void searchTextEdited();
    void addShortcuts();
    void setHighlights(const QList<QTextEdit::ExtraSelection>& highlights);
    void recount();
    void select(int position);
    void highlightVisibleMatches();

    QPlainTextEdit* view_;
    QList<QKeySequence> keys_;
    QLineEdit* field_;
    QLabel* status_;
    TasksIconButton* previous_;
    TasksIconButton* next_;
    QPushButton* done_;
    std::vector<int> matches_;
    // Where the incremental search began: the editor's selection start when the search text was
    // empty.
    int anchor_ = 0;
};

}  // namespace brimvale
