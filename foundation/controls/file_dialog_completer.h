#pragma once

#include <QObject>

namespace brimvale {

// A file dialog answered while the completer list under its name field is open (a path typed key
// by key, then Return) hides with the list still open: Qt keeps the list as long as the field
// has the keyboard, and the field keeps it until the dialog is deleted, a turn of the event loop
// later. The window manager meanwhile gives the window under the dialog its keyboard, and Qt,
// with a list open, ignores that activation; once the list goes Qt has no active window at all,
// and the window's keyboard is dead until another window opens and closes. Every file dialog's
// lists close with the dialog; should the activation still have been missed, Qt is told which
// window the window system made active. Installed on the application; main thread.
class FileDialogCompleter : public QObject {
    Q_OBJECT

public:
    explicit FileDialogCompleter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
