#pragma once

#include <QIcon>

namespace brimvale {

// The application's icon: the icon theme's "brimvale" entry (installed with the program) where
// the desktop has one, else the same picture built into the program, so windows and the tray
// always show it.
QIcon applicationIcon();

// The built-in picture alone, in every size it is drawn at.
QIcon builtInApplicationIcon();

}  // namespace brimvale
