#pragma once

#include <QByteArray>

#include <cstdint>

namespace brimvale {

// Gives an X window an empty input shape (XFixes), so the pointer passes through it to the
// windows beneath, input injected through XTEST included: the privacy screen's covers hide the
// desktop without taking the remote user's clicks. False without a server or XFixes.
bool clearInputShape(std::uint32_t window, const QByteArray& displayName = {});

}  // namespace brimvale

namespace brimvale {

// Gives the window back its ordinary input shape, so it takes the pointer again (the privacy
// screen's password prompt). False without a server or XFixes.
bool resetInputShape(std::uint32_t window, const QByteArray& displayName = {});

}  // namespace brimvale
