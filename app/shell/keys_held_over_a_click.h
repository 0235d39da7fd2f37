#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace brimvale {

// Keys typed after a click on a sidebar entry, while the click leaves the keyboard nowhere and
// the page shown has yet to say where it goes: the page's typing surface (a document, a shell)
// taking the keyboard gets them in order, as typed. Anything else taking it (Tab entering the
// page, another click) drops them, as a page with no typing surface always did.
class KeysHeldOverAClick : public QObject {
public:
    using QObject::QObject;
    ~KeysHeldOverAClick() override;

    // Holds what is typed into `window` while nothing in it has the keyboard.
    void hold(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyboardWentTo(QWidget* now);
    void stop();

    QPointer<QWidget> window_;
    std::vector<std::unique_ptr<QKeyEvent>> keys_;
    QMetaObject::Connection focus_;
};

}  // namespace brimvale
