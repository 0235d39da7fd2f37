#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// The name this computer shows people: the pretty host name the system keeps in
// /etc/machine-info (as hostnamectl sets it), else the host name; none when both are empty.
std::optional<QString> localComputerName();

// The pretty name in the text of a machine-info file, none when it has none. Values may be
// quoted and use shell escapes, as the file's format allows.
std::optional<QString> prettyHostName(const QString& machineInfo);

}  // namespace brimvale
