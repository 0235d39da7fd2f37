/*
 * Turns the build's version macros into strings and publishes them on the application object.
 */
#include "core/build_info.h"

#include "core/build_info_values.h"

#include <QCoreApplication>
#include <QVariant>

namespace brimvale::build_info {

QString version() {
    // The macro must expand to a string literal, because QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(BRIMVALE_BUILD_VERSION);
}

QString commit() {
    return QStringLiteral(BRIMVALE_BUILD_COMMIT);
}

QString build() {
    return version() + QLatin1Char('+') + commit();
}

void publish(QCoreApplication& application) {
    QCoreApplication::setApplicationVersion(version());
    application.setProperty("CFBundleShortVersionString", version());
    application.setProperty("CFBundleVersion", build());
}

}  // namespace brimvale::build_info
