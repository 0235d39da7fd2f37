#pragma once

#include <QByteArray>

#include <cstdint>

namespace brimvale {

// Gives an X window an empty input shape (XFixes), so the pointer passes through it to the
// windows beneath, input injected through XTEST included: the privacy screen's covers hide the
// desktop without taking the remote user's clicks. False without a server or XFixes.
bool clearInputShape(std::uint32_t window, const QByteArray& displayName = {});

}  // namespace brimvale
