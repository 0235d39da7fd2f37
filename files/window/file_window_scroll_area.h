#pragma once

#include <QScrollArea>

namespace brimvale {

// The file window's scrolling content. Qt moves the keyboard focus on when the focused widget is
// disabled (a list or a button of a pane while its folder loads), and a plain scroll area then
// scrolls to wherever the focus went: opening a folder pushed the header with Delete out of view.
// Only a move the user makes (Tab, Backtab) brings its widget into view here.
class FileWindowScrollArea : public QScrollArea {
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};

}  // namespace brimvale
