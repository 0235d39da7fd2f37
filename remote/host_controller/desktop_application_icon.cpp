/*
 * Turns a window class into a small PNG by reading desktop entries from disk. pngFor chains the
 * steps: entryFor picks an entry file, iconKeyOf reads its Icon value, and renderPNG draws the
 * image that value leads to. A step that finds nothing ends the chain with nullopt. The folder
 * list is the object's only state and is set at construction, so each call reads the entries
 * afresh.
 */
#include "remote/host_controller/desktop_application_icon.h"

#include "sharing/assistant/app_icon_images.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

namespace brimvale {

namespace {

// The value of `key` in the [Desktop Entry] group; none when absent.
std::optional<QString> entryValue(const QString& entryPath, const QString& key) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // Splitting at the first '=' keeps later ones in the value: "Icon = /a=b.png" gives the
        // key "Icon" and the value "/a=b.png". The whole left side is compared, so "Icon[de]" does
        // not pass for "Icon".
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0 || line.left(equals).trimmed() != key) {
            continue;
        }
        return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

}  // namespace

DesktopApplicationIcon::DesktopApplicationIcon(QStringList applicationFolders)
    : folders_(std::move(applicationFolders)) {}

std::optional<QString> DesktopApplicationIcon::entryFor(const QString& bundleID) const {
    // An empty id would otherwise match an entry whose StartupWMClass is blank.
    if (bundleID.isEmpty() || bundleID.contains(u'/')) {
        return std::nullopt;
    }
    // Window classes are often the entry's name in another case ("Gedit" for gedit.desktop);
    // otherwise the entry says which class its windows carry.
    std::optional<QString> byClass;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // completeBaseName drops only the last suffix, so "org.example.Writer.desktop" is
            // compared as "org.example.Writer". A file name match returns at once, even from a
            // later folder than a class match already held in byClass.
            if (entry.completeBaseName().compare(bundleID, Qt::CaseInsensitive) == 0) {
                return entry.absoluteFilePath();
            }
            // The first class match is kept, by folder order and then by file name; after it no
            // more entries are opened.
            if (!byClass) {
                const std::optional<QString> wmClass = entryValue(entry.absoluteFilePath(), QStringLiteral("StartupWMClass"));
                if (wmClass && wmClass->compare(bundleID, Qt::CaseInsensitive) == 0) {
                    byClass = entry.absoluteFilePath();
                }
            }
        }
    }
    return byClass;
}

std::optional<QString> DesktopApplicationIcon::iconKeyOf(const QString& entryPath) {
    std::optional<QString> value = entryValue(entryPath, QStringLiteral("Icon"));
    if (value && value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QByteArray> DesktopApplicationIcon::pngFor(const QString& bundleID) const {
    const std::optional<QString> entry = entryFor(bundleID);
    if (!entry) {
        return std::nullopt;
    }
    const std::optional<QString> icon = iconKeyOf(*entry);
    if (!icon) {
        return std::nullopt;
    }
    QImage image;
    // A load that fails leaves the image null, which renderPNG answers with nullopt. The theme
    // branch goes through QPixmap, which needs a QGuiApplication.
    if (QFileInfo(*icon).isAbsolute()) {
        image.load(*icon);
    } else {
        image = QIcon::fromTheme(*icon).pixmap(kSide, kSide).toImage();
    }
    return renderPNG(image);
}

std::optional<QByteArray> DesktopApplicationIcon::renderPNG(const QImage& image) {
    return AppIconImages::renderIconPNG(image);
}

}  // namespace brimvale
