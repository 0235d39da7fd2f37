#pragma once

#include <QScrollArea>

namespace brimvale {

// A frameless scroll area that gives its content the whole width and scrolls it up and down when
// the room is short. It is at least two lines high and as wide as its content at its least, so a
// pane inside it no longer decides how far its half of the page can shrink in height (the page
// scrolls instead of holding a window at its smallest size taller) and is never cut at the side.
class ApiPaneScroller : public QScrollArea {
    Q_OBJECT

public:
    ApiPaneScroller(QWidget* content, const QString& name, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
};

}  // namespace brimvale
