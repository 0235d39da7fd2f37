#include "account/views/style/maker_pages.h"

#include "core/user_defaults.h"

#include <QCoreApplication>

namespace brimvale {
namespace {

const QString kDefaultWebsite = QStringLiteral("https://brimvale.app/");

QUrl page(const char* path) {
    return MakerPages::website().resolved(QUrl(QString::fromLatin1(path)));
}

}  // namespace

QUrl MakerPages::websiteFrom(const QString& setting) {
    QUrl url(setting, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        url.hasQuery() || url.hasFragment()) {
        url = QUrl(kDefaultWebsite);
    }
    // Pages resolve below the site's root.
    url.setPath(QStringLiteral("/"));
    return url;
}

QUrl MakerPages::website() {
    return websiteFrom(
        UserDefaults::standard().stringValue(QStringLiteral("maker.website"), kDefaultWebsite));
}

QUrl MakerPages::privacy() {
    return page("legal/macos/privacy");
}

QUrl MakerPages::terms() {
    return page("legal/macos/terms");
}

QUrl MakerPages::accountDeletion() {
    return page("delete-account");
}

QString AppInformation::shown(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    return QStringLiteral("\u2014");
}

QString AppInformation::version() {
    const QVariant stored = qApp != nullptr ? qApp->property("CFBundleShortVersionString") : QVariant();
    if (stored.isValid()) {
        return shown(stored);
    }
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? shown(QVariant()) : version;
}

QString AppInformation::build() {
    return shown(qApp != nullptr ? qApp->property("CFBundleVersion") : QVariant());
}

}  // namespace brimvale
