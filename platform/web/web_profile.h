#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;
class QWebEngineProfile;

namespace brimvale {

// A profile that keeps nothing on disk (no cookies, storage or cache outlive it), serves one
// scheme of ours from a folder and lets no request out but to that scheme and `otherSchemes`.
QWebEngineProfile* makeLocalPageProfile(const QByteArray& scheme, std::optional<QString> directory, QObject* parent,
                                        const QStringList& otherSchemes = {QStringLiteral("data")});

}  // namespace brimvale
