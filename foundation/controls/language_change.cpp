/*
 * Runs a callback once, then again whenever the widget is sent a language change, through an event
 * filter parented to that widget.
 */
#include "foundation/controls/language_change.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace brimvale {
namespace {

// A child of the widget it watches, so it goes with it.
class LanguageChangeWatcher : public QObject {
public:
    LanguageChangeWatcher(QWidget& widget, std::function<void()> say)
        : QObject(&widget), widget_(widget), say_(std::move(say)) {
        widget_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::LanguageChange) {
            say_();
        }
        // The event is passed on, so the widget still handles it too.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
    std::function<void()> say_;
};

}  // namespace

void sayNowAndOnLanguageChange(QWidget& widget, std::function<void()> say) {
    // Called before the move below, which leaves `say` unspecified.
    say();
    new LanguageChangeWatcher(widget, std::move(say));
}

}  // namespace brimvale
