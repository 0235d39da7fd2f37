#pragma once

#include "git/views/git_file_editor_surface.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace brimvale {

class GitFileEditorModel;
class GitFileEditorPane;
class GitFileEditorWindow;

// The Files tab: the working tree of the selected repository, listed lazily page by page, beside
// the editor pane (or a placeholder while the file is in its own window). Rows are rebuilt from
// the model; the view holds only the widgets, the text view and the separate window's controller.
class GitFilesView : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // The user's choice of where files open, and where it is stored.
        std::function<bool()> openInWindow;
        std::function<void(bool)> setOpenInWindow;
    };

    GitFilesView(GitFileEditorModel& editor, Options options, QWidget* parent = nullptr);
    ~GitFilesView() override;

    QTreeWidget* tree() const { return tree_; }
    GitFileEditorPane* pane() const { return pane_; }
    GitFileEditorSurface* surface() const { return surface_; }
    GitFileEditorWindow* window() const { return window_.get(); }
    // The row of a relative path (tests click it); none when it is not listed.
    QTreeWidgetItem* itemFor(const QString& path) const;
    // Activates a row as a click does.
    void activate(QTreeWidgetItem* item);
    // The tree's current row back on the open file, after a click on another was kept from
    // opening it (Keep Editing).
    void showOpenDocument();
    // As tall as the file column needs at its width: its wrapped sentences whole (a missing
    // folder's, with "Try Again"), the tree at its least. What holds the view scrolls rather
    // than squeeze them.
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* treeColumn_ = nullptr;
    QString lookup(const char* key) const;
    void retranslate();
    void scheduleRebuild();
    void rebuild();
    void addDirectory(QTreeWidgetItem* parent, const QString& path);
    // A failure's sentence in the view's language.
    QString shownError(const QString& error) const;
    void updateEditorColumn();

    GitFileEditorModel& editor_;
    Options options_;
    QLocale locale_;
    QPointer<GitFileEditorSurface> surface_;
    std::unique_ptr<GitFileEditorWindow> window_;
    QLabel* title_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QComboBox* mode_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    // Why the working tree's top folder could not be listed, wrapped to the column, and the way
    // to ask again: a row of the tree would cut the sentence at its edge.
    QLabel* treeError_ = nullptr;
    QPushButton* treeTryAgain_ = nullptr;
    QCheckBox* showIgnored_ = nullptr;
    QStackedWidget* editorColumn_ = nullptr;
    GitFileEditorPane* pane_ = nullptr;
    QLabel* detachedTitle_ = nullptr;
    QPushButton* bringForward_ = nullptr;
    QPushButton* returnButton_ = nullptr;
    bool rebuildQueued_ = false;
};

}  // namespace brimvale
