/*
 * Passes each event the application's filter sees through a list of rule filters sorted by place,
 * stopping at the first that returns true. Filters may call join and leave while they run, so
 * during an event additions wait in a second list and departures are only marked; settle applies
 * both once the outermost event is done.
 */
#include "foundation/keyboard/keyboard_rules.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace brimvale {
namespace {

// Becomes null when the application deletes its child, so a later join under a new application
// makes a fresh one.
QPointer<KeyboardRules>& theRules() {
    static QPointer<KeyboardRules> rules;
    return rules;
}

}  // namespace

KeyboardRules::KeyboardRules(QObject* parent) : QObject(parent) {
    parent->installEventFilter(this);
}

KeyboardRules* KeyboardRules::installed() {
    QPointer<KeyboardRules>& rules = theRules();
    if (rules == nullptr && QCoreApplication::instance() != nullptr) {
        rules = new KeyboardRules(QCoreApplication::instance());
    }
    return rules.data();
}

void KeyboardRules::join(Rule place, QObject* rule, Filter filter) {
    KeyboardRules* rules = rule != nullptr ? installed() : nullptr;
    if (rules == nullptr) {
        return;
    }
    if (!filter) {
        filter = [rule](QObject* watched, QEvent* event) { return rule->eventFilter(watched, event); };
    }
    rules->add(Joined{.place = place, .rule = rule, .filter = std::move(filter)});
}

void KeyboardRules::add(Joined joined) {
    const auto same = [&joined](const Joined& other) {
        return other.place == joined.place && other.rule == joined.rule;
    };
    // The filter joined first stays; the later one is dropped. An entry marked as left has a null
    // rule and doesn't match, so a rule can leave and join again during one event.
    if (std::any_of(rules_.begin(), rules_.end(), same) ||
        std::any_of(joining_.begin(), joining_.end(), same)) {
        return;
    }
    // Inserting now would shift the indexes eventFilter is walking and could move the filter being
    // run.
    if (depth_ > 0) {
        joining_.push_back(std::move(joined));
        return;
    }
    // Before the first at its place or later: the one joined last runs first there.
    const auto at = std::find_if(rules_.begin(), rules_.end(), [place = joined.place](const Joined& other) {
        return other.place >= place;
    });
    rules_.insert(at, std::move(joined));
}

void KeyboardRules::leave(QObject* rule) {
    // Not installed(), which would create the object just to leave it.
    KeyboardRules* rules = theRules().data();
    if (rule == nullptr || rules == nullptr) {
        return;
    }
    const auto of = [rule](const Joined& joined) { return joined.rule == rule; };
    rules->joining_.erase(std::remove_if(rules->joining_.begin(), rules->joining_.end(), of),
                          rules->joining_.end());
    // While an event is on its way the list stays as it is: a rule may leave from its own filter.
    for (Joined& joined : rules->rules_) {
        if (joined.rule == rule) {
            // Erasing here could destroy the very filter that is calling.
            joined.rule = nullptr;
            rules->left_ = true;
        }
    }
    rules->settle();
}

void KeyboardRules::settle() {
    if (depth_ > 0) {
        return;
    }
    if (left_) {
        left_ = false;
        rules_.erase(std::remove_if(rules_.begin(), rules_.end(),
                                    [](const Joined& joined) { return joined.rule == nullptr; }),
                     rules_.end());
    }
    // Emptied before add() runs, which would otherwise find each entry in joining_ and drop it as
    // its own duplicate.
    std::vector<Joined> joining = std::move(joining_);
    joining_.clear();
    for (Joined& joined : joining) {
        if (joined.rule != nullptr) {
            add(std::move(joined));
        }
    }
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
    bool taken = false;
    {
        // A filter that sends an event raises this from 1 to 2; the inner return to 1 settles
        // nothing, the outer return to 0 does.
        const QScopedValueRollback along(depth_, depth_ + 1);
        // By index: the list keeps its size while any event is on its way.
        for (std::size_t i = 0; i < rules_.size() && !taken; ++i) {
            if (rules_[i].rule == nullptr) {
                left_ = true;  // destroyed
                continue;
            }
            taken = rules_[i].filter(watched, event);
        }
    }
    if (depth_ == 0 && (left_ || !joining_.empty())) {
        settle();
    }
    return taken;
}

QWidget* KeyboardRules::focusedWidgetReached(QObject* watched) {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && static_cast<QObject*>(focused) == watched ? focused : nullptr;
}

}  // namespace brimvale
