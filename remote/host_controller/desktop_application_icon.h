#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The icon a host sends for one of its applications: found through the installed desktop entry
// of the application's window class (its file name or its StartupWMClass), drawn from the entry's
// Icon key (a file, or a name of the icon theme) as a small PNG.
class DesktopApplicationIcon {
public:
    static constexpr int kSide = 64;
    static constexpr qsizetype kMaxPngBytes = 32768;

    explicit DesktopApplicationIcon(QStringList applicationFolders);

    // The PNG for an application id; none when no entry names it, the entry has no icon that
    // loads, or the PNG would be larger than 32 KiB.
    std::optional<QByteArray> pngFor(const QString& bundleID) const;
    // The entry file of an application id, matched without regard to case.
    std::optional<QString> entryFor(const QString& bundleID) const;
    // The Icon value of an entry's [Desktop Entry] group.
    static std::optional<QString> iconKeyOf(const QString& entryPath);
    // A kSide × kSide PNG of the image scaled to fit and centred; none for an empty image or a
    // PNG over kMaxPngBytes.
    static std::optional<QByteArray> renderPNG(const QImage& image);

private:
    QStringList folders_;
};

}  // namespace brimvale
