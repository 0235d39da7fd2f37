#pragma once

#include <QFont>
#include <QString>

// Fonts named the way PDF names them: by PostScript name, found through fontconfig.
namespace brimvale::bv {

// The installed font whose PostScript name is `postScriptName`, at `pointSize`; the system font at
// that size when none is installed (or the name is empty). Needs a QGuiApplication.
QFont fontForPostScriptName(const QString& postScriptName, double pointSize);

}  // namespace brimvale::bv
