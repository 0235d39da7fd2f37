#pragma once

#include "displays/display_mirror_editor.h"
#include "displays/views/dual_display_choices.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace brimvale {

class RelayButton;
class RelayCardTitle;

// The upper part of the display card: how the displays share the desktop. Two displays get the
// two-display choices, applied at once; with three or more every change edits the editor, which
// the page applies or discards. The controls keep nothing of their own: each change goes through
// `writeEditor`, which may refuse it, and the owner hands the state back with setState.
class DisplayModeControls : public QWidget {
    Q_OBJECT

public:
    struct State {
        std::vector<DisplayInfo> displays;
        DisplayMirrorLayout current;
        DisplayMirrorEditor editor{DisplayMirrorLayout{}};
        bool loading = false;
    };
    using EditorWrite = std::function<void(const DisplayMirrorEditor& editor)>;

    DisplayModeControls(EditorWrite writeEditor, DisplayLayoutApply apply, QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return state_; }

    // What the user can do, for the page and tests.
    void chooseMode(DisplayMirrorEditor::Mode mode);
    void chooseMirrorSource(std::uint32_t id);
    // 0: its own desktop.
    void chooseContent(std::uint32_t target, std::uint32_t source);

    DualDisplayChoices* dualChoices() const { return dual_; }
    // The segmented mode picker; null unless there are three displays or more.
    QWidget* modePicker() const { return modePicker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* makeBody(QWidget* parent);
    QWidget* makeMirroredGrid(QWidget* parent, const DisplayInfo& source);
    QWidget* makeCustomGrid(QWidget* parent);
    void arrangeHeader();
    QString label(const DisplayInfo& display) const;

    EditorWrite writeEditor_;
    DisplayLayoutApply apply_;
    State state_;
    QVBoxLayout* outer_ = nullptr;
    QPointer<QWidget> content_;
    DualDisplayChoices* dual_ = nullptr;
    QPointer<QWidget> header_;
    QBoxLayout* headerLayout_ = nullptr;
    RelayCardTitle* title_ = nullptr;
    QPointer<QWidget> modePicker_;
};

}  // namespace brimvale
