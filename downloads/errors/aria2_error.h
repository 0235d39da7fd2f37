#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A failure of the aria2 daemon or of talking to it; message() is the sentence users see.
class Aria2Error : public Error {
public:
    enum class Kind { rpc, notRunning, invalidResponse };

    // aria2's own error object: its message unchanged.
    static Aria2Error rpc(int code, const QString& message);
    // "aria2 could not be started." when `text` is empty.
    static Aria2Error notRunning(const QString& text);
    // "aria2 sent an unexpected response."
    static Aria2Error invalidResponse();

    Kind kind() const { return kind_; }
    int code() const { return code_; }

    bool operator==(const Aria2Error& other) const;

private:
    Aria2Error(Kind kind, int code, const QString& message);

    Kind kind_;
    int code_;
};

}  // namespace brimvale
