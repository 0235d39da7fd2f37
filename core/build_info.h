#pragma once

#include <QString>

class QCoreApplication;

// The version and build of this program, both set by the build: the project's version, and that
// version with the commit it was built from ("0.1.0+90ceb97e1a"). Every screen, recording and
// request that names the build reads it here.
namespace brimvale::build_info {

QString version();
QString commit();
QString build();

// Gives the application object the version and build, under the names the screens read:
// the application version, and the properties "CFBundleShortVersionString" and "CFBundleVersion".
void publish(QCoreApplication& application);

}  // namespace brimvale::build_info
