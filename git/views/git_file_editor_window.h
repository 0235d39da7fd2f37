#pragma once

#include "git/workspace/git_file_editor_model.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace brimvale {

class GitFileEditorPane;
class GitFileEditorSurface;

// The separate editor window: a second, detached pane that takes the one text view. It opens at
// most 920 × 630 within the screen's available area, where it was last closed when its frame still
// fits there, else with its frame centred on it; closing it hands the document back to the
// workspace pane.
class GitFileEditorWindow : public GitFileEditorPresenter {
public:
    GitFileEditorWindow(GitFileEditorModel& editor, GitFileEditorSurface& surface);
    ~GitFileEditorWindow() override;

    void show() override;
    void close(bool activateOwner) override;
    void updateTitle() override;

    QWidget* window() const { return window_; }
    // Called by the window as it closes.
    void closing();

private:
    GitFileEditorModel& editor_;
    GitFileEditorSurface& surface_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> window_;
    bool activateOwner_ = true;
    // At the last close: the frame (decorations included) and the contents within it.
    std::optional<QRect> previousFrame_;
    std::optional<QRect> previousPlace_;
};

}  // namespace brimvale
