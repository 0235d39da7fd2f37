#pragma once

#include <QByteArray>

namespace brimvale {

// True when another client holds the keyboard grab of the X display (a password dialog or a
// screen locker typing a secret): the privacy screen then holds back the keystrokes it injects.
// It tries a grab of its own and lets go at once. False without a server.
bool keyboardHeldByAnotherClient(const QByteArray& displayName = {});

}  // namespace brimvale
