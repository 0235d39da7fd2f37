#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class DisplayConfiguration;
class OwnedDisplays;

// Puts back what the record at `path` names (an output is turned off only while it shows a mode
// made for its monitor, the primary output and the screen's size only while they are still as
// that run left them), then removes the record; a record that cannot be read is set aside, and
// one whose display server has gone is dropped. From then on `owned` writes its own record there.
// Returns the path of a damaged record set aside. Main thread.
using DisplayConfigurationMaker =
    std::function<std::unique_ptr<DisplayConfiguration>(const QByteArray& display)>;
std::optional<QString> adoptVirtualDisplayRecord(const QString& path, OwnedDisplays& owned,
                                                 const DisplayConfigurationMaker& connect);
// The same for a host of this computer: the record "virtual-displays.json" in the data folder,
// the process's own monitors, the X servers named in the record.
void adoptVirtualDisplayRecord();

}  // namespace brimvale
