#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

namespace brimvale {

// The maker's web pages the account screens open in the browser. The site's address is the
// setting "maker.website"; anything but an https address with a host there falls back to the
// built-in site, so the pages are always https addresses on one host.
struct MakerPages {
    static QUrl website();
    static QUrl privacy();
    static QUrl terms();
    static QUrl accountDeletion();

    // The site from a setting's text.
    static QUrl websiteFrom(const QString& setting);
};

// The version and build this program shows: a value that is present and is text as it is, and
// an em dash for anything else. The application sets them at start as properties of the
// application object ("CFBundleShortVersionString", "CFBundleVersion"); the version falls back to
// the application's version.
struct AppInformation {
    static QString version();
    static QString build();
    static QString shown(const QVariant& value);
};

}  // namespace brimvale
