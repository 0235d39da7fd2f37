#include "apidebugger/engine/prepare/prepare_error.h"

#include <QtGlobal>

namespace brimvale {

ApiPrepareError::ApiPrepareError(Kind kind, QString payload)
    : Error(sentence(kind)), kind_(kind), payload_(std::move(payload)) {}

ApiPrepareError ApiPrepareError::unsupportedScheme(QString scheme, QString accepted, QString alsoAccepted) {
    ApiPrepareError error(Kind::unsupportedScheme, std::move(scheme));
    error.accepted_ = {std::move(accepted), std::move(alsoAccepted)};
    return error;
}

QString ApiPrepareError::sentence(Kind kind) {
    switch (kind) {
    case Kind::invalidURL:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The URL is not valid."));
    case Kind::unsupportedScheme:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "This URL scheme is not supported for this protocol."));
    case Kind::bodyNotAllowed:
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable",
            "GET and HEAD requests can't include a body. Choose another method or set the body to None."));
    case Kind::unreadableFile:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "A selected file can't be read."));
    case Kind::invalidGraphQLVariables:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "GraphQL variables must be a JSON object."));
    case Kind::invalidMessage:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "The message is not valid for the selected format."));
    case Kind::emptyURL:
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Enter a URL."));
    case Kind::invalidMethod:
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "The method can only hold letters, digits and the symbols HTTP allows."));
    case Kind::invalidHeader:
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable",
            "A header can't be sent: its name must be a single word and its value can't hold line breaks."));
    }
    return {};
}

}  // namespace brimvale
