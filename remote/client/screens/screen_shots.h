#pragma once

// Tests of the session screens save what they show when BRIMVALE_SCREENSHOT_DIR names a folder,
// so the screens can be looked at as they were tested.
#include <QDir>
#include <QString>
#include <QWidget>

namespace brimvale::session_screens_test {

inline void saveShot(QWidget& widget, const QString& name) {
    const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(QString::fromLocal8Bit(folder));
    widget.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
}

}  // namespace brimvale::session_screens_test
