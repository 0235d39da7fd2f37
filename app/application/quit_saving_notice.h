#pragma once

#include <QPointer>
#include <QProgressDialog>

class QWidget;

namespace brimvale {

// What the user sees while a quit waits for the editors to finish saving: "Saving changes before
// quitting…" with a busy bar in a window titled "Quitting Brimvale", over the window the user is
// in (window-modal), in the app's language. It has no buttons: the quit check answers on its own, with the
// question of editors that could not save or by quitting. Main thread.
class QuitSavingNotice {
public:
    QuitSavingNotice() = default;
    ~QuitSavingNotice();
    QuitSavingNotice(const QuitSavingNotice&) = delete;
    QuitSavingNotice& operator=(const QuitSavingNotice&) = delete;

    // Over the active window, else the first visible main window, else on its own.
    void show();
    void hide();
    QProgressDialog* dialog() const { return dialog_; }

    static QWidget* windowInUse();

private:
    QPointer<QProgressDialog> dialog_;
};

}  // namespace brimvale
