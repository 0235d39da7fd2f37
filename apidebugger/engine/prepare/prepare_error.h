#pragma once

#include "core/error.h"

#include <QString>
#include <QStringList>

namespace brimvale {

// Why a saved request could not be turned into a request to send. Each case has a fixed sentence;
// every case but emptyURL carries a text shown as the detail when it is not empty.
class ApiPrepareError : public Error {
public:
    enum class Kind {
        invalidURL,
        unsupportedScheme,
        bodyNotAllowed,
        unreadableFile,
        invalidGraphQLVariables,
        invalidMessage,
        emptyURL,
        // A method that is not an HTTP token; the payload is the method.
        invalidMethod,
        // A header name that is not a token, or a value holding CR, LF or NUL; the payload is the name.
        invalidHeader,
    };

    ApiPrepareError(Kind kind, QString payload = {});
    // A scheme the protocol does not take; `accepted` are the two it does, in the order said.
    static ApiPrepareError unsupportedScheme(QString scheme, QString accepted, QString alsoAccepted);

    Kind kind() const { return kind_; }
    const QString& payload() const { return payload_; }
    // For unsupportedScheme: the schemes the protocol takes; empty otherwise.
    const QStringList& acceptedSchemes() const { return accepted_; }
    bool operator==(const ApiPrepareError& other) const {
        return kind_ == other.kind_ && payload_ == other.payload_;
    }

    static QString sentence(Kind kind);

private:
    Kind kind_;
    QString payload_;
    QStringList accepted_;
};

}  // namespace brimvale
