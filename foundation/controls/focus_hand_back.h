#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <set>
#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace brimvale {

// The first control Tab reaches inside `area`, in its window's focus order. A scrolling area is
// no control: the keyboard lands on the first one in it or after it, and on the area only when
// nothing else in `area` takes the keyboard. Null when nothing does. Controls inside `leaving`
// (a part about to go) are passed over.
QWidget* firstControlIn(QWidget* area, const QWidget* leaving = nullptr);

// Where the keyboard was in a part of a window, and how far the scrolling areas around it were
// scrolled, when something took it or made that part anew (a dialog, a page built again in
// another language); handBack() gives both back. The keyboard goes to the same control if it
// still stands and takes the keyboard, else to the control of the same name made anew in its
// place, else to the first control of the nearest part that still stands around it; never to the
// window's first widget by accident. In a window that is not active this sets the control its
// window focuses when it is active again.
class FocusHandBack {
public:
    // Reads the keyboard's place within `area` now: the focused control, or while another window
    // has the keyboard, the control `area`'s window will focus. Nothing when it is elsewhere.
    explicit FocusHandBack(QWidget* area);

    // Whether the keyboard was in the area.
    bool holds() const { return !ancestors_.empty(); }
    // The control that had the keyboard while it still stands.
    QWidget* focused() const { return focused_.data(); }
    // Whether the keyboard has been lost from its place since: its control no longer stands or
    // no longer takes the keyboard, and the window's focus is not inside the part around it.
    bool lost() const;
    // Gives the keyboard and the scroll positions back; what it gave the keyboard to, or null.
    // `replacement` stands in for the area when that was made anew (and nothing around the
    // control stands): the control of the same name, or its first control, is looked for there.
    QWidget* handBack(QWidget* replacement = nullptr) const;
    // Gives the keyboard to the control of the same name in `replacement`, else to its first
    // control, while the part it was in still stands (about to be replaced by `replacement`), and
    // the scroll positions back; what it gave the keyboard to, or null.
    QWidget* handOver(QWidget* replacement) const;

private:
    QWidget* inPart(QWidget* part) const;
    QWidget* giveTo(QWidget* target) const;

    struct Scrolled {
        QPointer<QAbstractScrollArea> area;
        int value = 0;
    };

    QWidget* holder(QWidget* replacement) const;

    QPointer<QWidget> window_;
    QPointer<QWidget> focused_;
    QString name_;
    // Around the control, innermost first, up to the area.
    std::vector<QPointer<QWidget>> ancestors_;
    // The vertical positions of the scrolling areas around the control, innermost first.
    std::vector<Scrolled> scrolled_;
};

// Puts `replacement` in the place of `old` in the layout that holds `old`, shows it, and deletes
// `old`. When the keyboard was in `old` it goes straight to the control of the same name in
// `replacement`, else to its first control, before `old` goes: Qt would pass it on from the hidden
// part to whatever comes next in the window (the sidebar's first entry), and a key pressed
// meanwhile would land there. Main thread.
void replaceKeepingKeyboard(QWidget* old, QWidget* replacement);

// Installed on the application: when a dialog closes (a sheet, a question, a file dialog), the
// keyboard goes back where it was in the window the dialog was opened over if it was lost there
// meanwhile (the control that opened it made anew or gone), and that window's page keeps its
// scroll positions; Qt alone gives it to the window's first control then, the sidebar's first
// entry. A window the application hid and shows again (for a capture or a recording) gets it
// back the same way once it is active again. Main thread.
class WindowFocusHandBack : public QObject {
    Q_OBJECT

public:
    explicit WindowFocusHandBack(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forget(QObject* window);
    void giveBackWhenUsable(const FocusHandBack& place, int triesLeft);

    // Under each open dialog; the last place in each window; the windows the program hid, until
    // they are active again.
    std::map<QObject*, FocusHandBack> open_;
    std::map<QObject*, FocusHandBack> last_;
    std::set<QObject*> hidden_;
};

}  // namespace brimvale
