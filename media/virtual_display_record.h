#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// What this process changed on its display server for its virtual monitors, written to a small
// file as it changes it: the monitors and the outputs that show them, the primary output it set,
// and the screen's size before it grew. A run that ends without putting them back (a crash, a
// kill) leaves the file, and the next start puts them back from it (virtual_display_adoption.h).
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

    QByteArray encoded() const;
    // Throws JsonError for bytes that are not a record.
    static VirtualDisplayRecord decoded(const QByteArray& bytes);
};

}  // namespace brimvale
