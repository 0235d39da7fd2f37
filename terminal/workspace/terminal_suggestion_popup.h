#pragma once

#include "terminal/workspace/terminal_command_suggester.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace brimvale {

class TerminalSuggestionController;

// The list of command suggestions beside the terminal cursor, inside its pane: one row per
// suggestion (its kind's mark, the typed part dimmed, the rest, the detail) over a footer of the
// keys. It never takes the keyboard focus; clicking a row reports it. Main thread; a child of
// the pane, placed over the terminal area.
class TerminalSuggestionPopup : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 24;
    static constexpr int kFooterHeight = 22;

    TerminalSuggestionPopup(TerminalSuggestionController* controller, QWidget* parent = nullptr);

    // Where the popup goes in a terminal area of `paneSize` for `rows` rows, the cursor's
    // rectangle given in the same coordinates: below the cursor, or above it near the bottom.
    static QRect placement(QSize paneSize, const QRect& cursor, int rows);

    // Follows the controller inside `area`, the terminal's rectangle in the parent.
    void setTerminalArea(const QRect& area);

Q_SIGNALS:
    void accepted(const brimvale::TerminalSuggestion& suggestion);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();
    int rowAt(const QPoint& position) const;

    QPointer<TerminalSuggestionController> controller_;
    QRect area_;
};

}  // namespace brimvale
