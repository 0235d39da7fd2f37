#pragma once

#include <QString>

namespace brimvale {

// 16 bytes of the secure random generator as 32 lower-case hexadecimal digits: per-start tokens
// such as the aria2 daemon's RPC secret and the terminal's shell-integration token.
QString randomHexToken();

}  // namespace brimvale
