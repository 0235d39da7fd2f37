#pragma once

#include <QObject>

namespace brimvale {

// A window a modal dialog blocks takes no key: Qt drops every key the window system sends it. The
// window manager still activates it when the user clicks it or Alt+Tabs to it, and then every key
// typed, Escape among them, went nowhere while the dialog stood in front, waiting. One of the
// window's keyboard rules, this hands such an activation on to the dialog, as other desktops keep
// the keyboard with a modal dialog: the keys typed next reach it. Takes no event.
class ModalKeepsTheKeyboard : public QObject {
    Q_OBJECT

public:
    explicit ModalKeepsTheKeyboard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
