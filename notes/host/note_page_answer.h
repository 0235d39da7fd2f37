#pragma once

#include <QObject>

#include <exception>
#include <optional>

namespace brimvale {

// The one answer of a page call that a timer may overtake: whichever comes first settles it,
// anything later is dropped.
class NotePageAnswer : public QObject {
    Q_OBJECT

public:
    bool isSettled() const { return settled_; }
    bool value() const { return value_; }
    std::exception_ptr failure() const { return failure_; }

    void settle(bool value) {
        if (!settled_) {
            settled_ = true;
            value_ = value;
            Q_EMIT settledNow();
        }
    }
    void fail(std::exception_ptr failure) {
        if (!settled_) {
            settled_ = true;
            failure_ = std::move(failure);
            Q_EMIT settledNow();
        }
    }

Q_SIGNALS:
    void settledNow();

private:
    bool settled_ = false;
    bool value_ = false;
    std::exception_ptr failure_;
};

}  // namespace brimvale
