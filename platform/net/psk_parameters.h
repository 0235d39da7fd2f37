#pragma once

#include <QByteArray>

namespace brimvale {

// The one pre-shared key of a local link. Both ends must hold the same identity and key; the
// connection runs TLS 1.2 with PSK-AES128-GCM-SHA256 (0x00A8) and nothing else. The key is a
// secret: never log it.
struct PskParameters {
    QByteArray identity;
    QByteArray key;
};

}  // namespace brimvale
