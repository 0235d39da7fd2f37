#pragma once

#include "git/workspace/git_file_editor_model.h"

#include <QLocale>
#include <QScrollArea>

#include <vector>

class QVBoxLayout;

namespace brimvale {

// The file editor's kept drafts above the Files tab's tree: one row of 48 points per draft (what
// it is, where it was, "Copy Draft" and "Discard Draft"), in a panel as high as its rows but at
// most three, that scrolls past them, so the tree below keeps its room. Hidden without drafts.
// Main thread.
class GitRecoveredDraftsPanel : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 48;
    static constexpr int kMostRowsShown = 3;

    explicit GitRecoveredDraftsPanel(GitFileEditorModel& editor, QWidget* parent = nullptr);

    // Shows the editor's drafts as they are now, in the language of `locale`.
    void update(const QLocale& locale);

private:
    QString lookup(const char* key) const;

    GitFileEditorModel& editor_;
    QLocale locale_;
    QWidget* rows_;
    QVBoxLayout* column_;
};

}  // namespace brimvale
