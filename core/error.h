#pragma once

#include <QString>

#include <exception>
#include <string>

namespace brimvale {

// Base of every error the system throws. message() is the exact sentence a user sees; what()
// carries the same text in UTF-8 for logs and test output.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// An operation that stopped because its caller no longer wants the result. Never shown to users.
class CancellationError : public Error {
public:
    CancellationError();
};

}  // namespace brimvale
