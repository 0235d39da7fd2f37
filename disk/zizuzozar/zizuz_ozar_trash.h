#pragma once

#include "disk/zizuzozar/zizuz_ozar_index.h"

#include <QString>

#include <vector>

namespace brimvale {

// Moving items of a finished scan to the desktop's Trash, each only while it and every folder
// above it up to the scan root are still the objects the scan recorded.
namespace ZizuzOzarTrash {

struct Reason {
    enum class Kind { system, changed };
    Kind kind = Kind::changed;
    QString description;  // the system's sentence, for `system`

    static Reason system(QString description) { return {Kind::system, std::move(description)}; }
    static Reason changed() { return {Kind::changed, {}}; }
    friend bool operator==(const Reason&, const Reason&) = default;
};

struct Failure {
    QString name;  // the entry's own name, not its path
    Reason reason;
};

struct Report {
    std::vector<ZizuzOzarNode> moved;
    std::vector<Failure> failures;
};

// True when the object at `url` and every folder above it up to the scan root match the recorded
// identities. Below the root no component may be a symbolic link; each step is taken relative to
// the folder above, already compared.
bool isUnchanged(const ZizuzOzarNode& node, const QString& url);

// Moves every node that is unchanged, relative to its verified folder, to the Trash; never throws.
// `moved` and `failures` keep the order of `nodes`. The scan root is never moved.
Report moveToTrash(const std::vector<ZizuzOzarNode>& nodes);

}  // namespace ZizuzOzarTrash

}  // namespace brimvale
