#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class DisplayConfiguration;
class OwnedDisplays;

// What this process changed on its display server for its virtual monitors, written to a small
// file as it changes it: the monitors and the outputs that show them, the primary output it set,
// and the screen's size before it grew. A run that ends without putting them back (a crash, a
// kill) leaves the file, and the next start puts them back from it.
struct VirtualDisplayRecord {
    struct Lit {
        QString monitor;
        QString output;
        friend bool operator==(const Lit&, const Lit&) = default;
    };

    QByteArray display;
    std::vector<Lit> lit;
    std::optional<QString> primaryBefore;
    QString primarySetTo;
    std::optional<QSize> rootBefore;
    std::optional<QSize> rootGrownTo;

    // Whether anything is left to give back.
    bool empty() const { return lit.empty() && !primaryBefore && !rootBefore; }

    static VirtualDisplayRecord of(const OwnedDisplays& owned);
    QByteArray encoded() const;
    // Throws JsonError for bytes that are not a record.
    static VirtualDisplayRecord decoded(const QByteArray& bytes);
};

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
