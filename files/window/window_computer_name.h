#pragma once

#include <QString>

namespace brimvale {

// This computer's name in the file window: the pretty host name systemd-hostnamed gives over
// D-Bus, else what the system keeps on disk (machine-info, then the host name), else the word
// for a computer of this kind.
QString fileWindowComputerName();

}  // namespace brimvale
