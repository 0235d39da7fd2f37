#include "foundation/keyboard/keys_the_reader_holds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace brimvale {
namespace {

constexpr std::size_t kMostKeysWithTheReader = 256;

bool isOneOfTheApplicationsWindows(const QObject* watched) {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [watched](const QWindow* window) {
        return static_cast<const QObject*>(window) == watched;
    });
}

}  // namespace

KeysTheReaderHolds::KeysTheReaderHolds(QObject* parent) : QObject(parent) {
    comeFirst();
}

KeysTheReaderHolds::~KeysTheReaderHolds() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void KeysTheReaderHolds::comeFirst() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // Installed again, a filter runs first.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

void KeysTheReaderHolds::start() {
    held_.clear();
    counting_ = true;
    // Not while an event passes the application's filters (this is called from one): Qt walks
    // their list by place, and a filter moved within it would see that event twice.
    QTimer::singleShot(0, this, [this] { comeFirst(); });
}

void KeysTheReaderHolds::stop() {
    held_.clear();
    counting_ = false;
}

bool KeysTheReaderHolds::eventFilter(QObject* watched, QEvent* event) {
    if (!counting_ || event->type() != QEvent::KeyPress || !event->spontaneous() ||
        held_.size() >= kMostKeysWithTheReader || !isOneOfTheApplicationsWindows(watched)) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    Held held{.key = key->key(), .modifiers = key->modifiers(), .text = key->text(), .since = {}};
    held.since.start();
    held_.push_back(std::move(held));
    return false;
}

void KeysTheReaderHolds::reached(const QKeyEvent& key) {
    // The bridge posts its copies in the order it took the keys; those before this one that
    // never came were used by the reader.
    const auto same = std::find_if(held_.begin(), held_.end(), [&key](const Held& held) {
        return held.key == key.key() && held.modifiers == key.modifiers() && held.text == key.text();
    });
    if (same != held_.end()) {
        held_.erase(held_.begin(), same + 1);
    }
}

bool KeysTheReaderHolds::holdsAny() {
    while (!held_.empty() && held_.front().since.elapsed() > kMostMs) {
        held_.pop_front();
    }
    return !held_.empty();
}

}  // namespace brimvale
