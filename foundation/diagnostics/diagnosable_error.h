#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// What the connection diagnostics may record of an error: the domain and code by which support
// knows it, and, for failures of the account service, the service's code and HTTP status.
// Error types of higher layers (network transfers, the WebRTC peer connection, the account
// service) implement it next to brimvale::Error; ConnectionDiagnostics::errorFields keeps only
// the domains and service codes it knows and writes "unknown" for the rest.
class DiagnosableError {
public:
    struct ServiceFailure {
        QString code;
        std::optional<int> status;
    };

    static constexpr const char* kUrlDomain = "NSURLErrorDomain";
    static constexpr const char* kPosixDomain = "NSPOSIXErrorDomain";
    static constexpr const char* kCocoaDomain = "NSCocoaErrorDomain";
    static constexpr const char* kPeerConnectionDomain = "org.webrtc.RTCPeerConnection";
    static constexpr const char* kPeerConnectionObjcDomain = "org.webrtc.RTC_OBJC_TYPE(RTCPeerConnection)";

    virtual ~DiagnosableError() = default;

    virtual QString errorDomain() const = 0;
    virtual std::int64_t errorCode() const = 0;
    // Set only by the account service's error.
    virtual std::optional<ServiceFailure> serviceFailure() const { return std::nullopt; }

protected:
    DiagnosableError() = default;
    DiagnosableError(const DiagnosableError&) = default;
    DiagnosableError& operator=(const DiagnosableError&) = default;
};

}  // namespace brimvale
