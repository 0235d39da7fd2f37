#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// One file-system object as the walk saw it.
struct ZizuzOzarFileIdentity {
    std::uint64_t inode = 0;
    std::int64_t birthSeconds = 0;
    std::int32_t birthNanoseconds = 0;
    std::int32_t device = 0;

    friend bool operator==(const ZizuzOzarFileIdentity&, const ZizuzOzarFileIdentity&) = default;
    friend auto operator<=>(const ZizuzOzarFileIdentity&, const ZizuzOzarFileIdentity&) = default;
};

// One recorded object. Ids are positions in the index, given in pre-order of the walk.
struct ZizuzOzarEntry {
    QString name;
    int parent = 0;
    ZizuzOzarFileIdentity identity;
    std::int64_t bytes = 0;  // allocated; a folder's is the sum of its children's
    int firstChild = -1;     // position in childIDs for a folder, -1 for anything else
    int childCount = 0;
};

// The immutable result of one scan: flat entries and one shared array of child ids, each
// folder's children contiguous and ordered by size, then name.
class ZizuzOzarIndex {
public:
    ZizuzOzarIndex(QString root, std::vector<ZizuzOzarEntry> entries, std::vector<int> childIDs,
                   const std::map<ZizuzOzarFileIdentity, std::vector<int>>& linkedIDs);

    const QString& root() const { return root_; }
    const std::vector<ZizuzOzarEntry>& entries() const { return entries_; }
    const std::vector<int>& childIDs() const { return childIDs_; }
    const std::map<ZizuzOzarFileIdentity, std::vector<int>>& hardLinkGroups() const { return hardLinkGroups_; }
    const std::vector<int>& hardLinkedIDs() const { return hardLinkedIDs_; }

private:
    QString root_;
    std::vector<ZizuzOzarEntry> entries_;
    std::vector<int> childIDs_;
    std::map<ZizuzOzarFileIdentity, std::vector<int>> hardLinkGroups_;
    std::vector<int> hardLinkedIDs_;
};

// A handle on one entry of one index; nodes of different scans are never equal.
class ZizuzOzarNode {
public:
    ZizuzOzarNode(std::shared_ptr<const ZizuzOzarIndex> index, int id) : index_(std::move(index)), id_(id) {}

    int id() const { return id_; }
    const std::shared_ptr<const ZizuzOzarIndex>& index() const { return index_; }
    const QString& name() const { return entry().name; }
    bool isDirectory() const { return entry().firstChild >= 0; }
    std::int64_t bytes() const { return entry().bytes; }
    std::optional<ZizuzOzarNode> parent() const;
    // The root for the root; otherwise the root joined with the names below it.
    QString url() const;
    std::vector<ZizuzOzarNode> children() const;
    std::vector<ZizuzOzarNode> hardLinkedNodes() const;
    std::vector<ZizuzOzarNode> hardLinkGroup() const;

    friend bool operator==(const ZizuzOzarNode& a, const ZizuzOzarNode& b) {
        return a.index_ == b.index_ && a.id_ == b.id_;
    }

private:
    const ZizuzOzarEntry& entry() const { return index_->entries()[static_cast<std::size_t>(id_)]; }

    std::shared_ptr<const ZizuzOzarIndex> index_;
    int id_;
};

struct ZizuzOzarScanResult {
    ZizuzOzarNode root;
    int unreadableCount = 0;
};

}  // namespace brimvale
