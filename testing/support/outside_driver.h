#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brimvale::testing {

// One element of a program's accessibility tree as an assistive tool reads it.
struct OutsideElement {
    QString role;  // AT-SPI's role name: "push button", "label", "text", ...
    QString name;
    QRect frame;  // in screen coordinates; empty when the element has none
    bool visible = false;
    bool focused = false;
};

// A program on a desktop of its own, seen and driven from outside as a user would: its
// accessibility tree read over AT-SPI (python3-pyatspi), the pointer and keys moved by xdotool,
// the screen grabbed by ffmpeg. Nothing goes through the program's own code but what a user's
// tools reach.
class OutsideDriver {
public:
    // `environment` names the program's display and the session bus its accessibility bus is on.
    explicit OutsideDriver(QProcessEnvironment environment);

    // The elements of every window of process `pid`, depth first; empty when it is not on the bus.
    QList<OutsideElement> tree(qint64 pid) const;
    // The first visible element of `pid` with a frame that `matches`.
    std::optional<OutsideElement> find(qint64 pid,
                                       const std::function<bool(const OutsideElement&)>& matches) const;
    // The first visible element of `role` named `name`.
    std::optional<OutsideElement> find(qint64 pid, const QString& role, const QString& name) const;

    // Where the X server has the window titled `title` (the first of them), its frame left out.
    std::optional<QRect> windowTitled(const QString& title) const;
    // How far a window element's frame is from where the X server has that window. A window
    // manager may place a dialog after the toolkit did, and the tree can keep the toolkit's
    // place; frames inside the window move by the same distance.
    QPoint misplacement(const OutsideElement& window, const QString& title) const;

    bool click(QPoint onScreen) const;
    // The middle of the element, clicked.
    bool click(const OutsideElement& element) const { return click(element.frame.center()); }
    bool type(const QString& text) const;
    // Key names as xdotool knows them ("Tab", "Return", "ctrl+a").
    bool keys(const QStringList& names) const;
    // The top left `size` of the screen.
    QImage grab(QSize size) const;

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) const;

    QProcessEnvironment environment_;
};

}  // namespace brimvale::testing
