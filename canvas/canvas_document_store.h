#pragma once

#include "canvas/canvas_tool_kind.h"
#include "core/error.h"
#include "notes/officefiles/office_local_files.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace brimvale {

// A write without a version found a document of that name already there.
class CanvasFileExistsError : public Error {
public:
    CanvasFileExistsError();
};

// The documents one web tool keeps: one JSON file per document id in the tool's folder under
// the storage root (office tools: their drafts, in a hidden subfolder), and a metadata cache in
// the user's cache folder with what the page sent along with each save (title, time, thumbnail,
// theme). Every change is guarded by the version the page read. Owned by its tool's host and
// used on one thread, one call at a time; no locks.
class CanvasDocumentStore {
public:
    using Metadata = nlohmann::json;
    using Removal = std::function<void(const QString&)>;

    static constexpr qint64 kMaxDocumentBytes = 268435456;
    static constexpr qint64 kMaxMetadataBytes = 2097152;
    static constexpr qsizetype kMaxThumbnailBytes = 1048576;

    // The folder's store; nothing is made on disk. `cacheRoot` is where the caches of all
    // stores live ("<$XDG_CACHE_HOME>/com.brimvale.brimvale/CanvasCards" when empty).
    CanvasDocumentStore(const QString& root, CanvasToolKind kind, QString cacheRoot = {});
    // A read-only store over a folder that enforces no format.
    static CanvasDocumentStore unformatted(const QString& directory);

    // Where a store keeps its cards when none is given: "CanvasCards" in the application's cache
    // folder. Cards kept where earlier versions put them are moved there first.
    static QString defaultCardCache();

    const QString& directory() const { return directory_; }
    const std::optional<CanvasToolKind>& kind() const { return kind_; }
    const QString& cacheDirectory();
    // For tests: whether the listing version alone identifies a document here.
    void setListingVersionSuffices(std::optional<bool> value) { files_.setListingVersionSuffices(value); }

    // A damaged document moved aside: the copy, and the document's title where one can still be
    // read (the card of its last save, its last listing, or the damaged bytes); empty otherwise.
    struct SetAside {
        QString copy;
        QString title;
        // The copy is of the list of files opened from outside the library, not of a document.
        bool outsideList = false;
    };

    // One metadata object per document, in the folder's listing order; documents that cannot
    // be read are left out. A document whose file holds no document of the store's kind (cut
    // short, garbage) is set aside as "<id>.corrupt-<UUID>.json" in the folder, which listings
    // skip; takeSetAside() gives the copies made since it was last asked.
    std::vector<Metadata> list();
    std::vector<SetAside> takeSetAside() { return std::exchange(setAside_, {}); }
    // {"document", "version"}, or none when there is no document file.
    std::optional<std::map<QString, QString>> read(const QString& id, const std::optional<QString>& version);
    // Returns the new content version.
    QString write(const QString& id, const QString& document, const Metadata& meta,
                  const std::optional<QString>& version);
    // The same for a document of an office tool's drafts this program made as a JSON object: it is
    // written as it is, not read back first (a draft of a large document's parts is megabytes).
    QString writeMade(const QString& id, const nlohmann::json& document, const Metadata& meta,
                      const std::optional<QString>& version);
    void remove(const QString& id, const std::optional<QString>& version, const Removal& removal);

    // Copies, once, the documents earlier versions kept per account under
    // `<legacyRoot>/<legacy folder of kind>/<24 hex digits>/` into this store; the bookkeeping
    // (lock and markers) lives in `<parent of legacyRoot>/CanvasLibraryImports/<raw value>`.
    // Throws only for failures before the per-account work; returns at once while another
    // process holds the lock.
    void importLegacyLibrary(const QString& legacyRoot, CanvasToolKind kind);
    // "MindMaps", "Whiteboards", "Word", "Excel", "PowerPoint".
    static QString legacyFolder(CanvasToolKind kind);

    // Throws CanvasStoreError(invalidRequest) unless `id` may name a document.
    static void checkId(const QString& id);
    // Throws tooLarge or invalidRequest unless the bytes are a document of `kind`; returns it.
    static nlohmann::json checkDocument(const QByteArray& bytes, const std::optional<CanvasToolKind>& kind);
    // The keys this system keeps of a page's metadata, each within its limit.
    static Metadata sanitize(const Metadata& meta);
    // Lower-case hexadecimal SHA-256 of the text's UTF-8 bytes.
    static QString digest(const QString& text);

private:
    QString writeBytes(const QString& id, const QByteArray& bytes, const Metadata& meta,
                       const std::optional<QString>& version);

    struct LibraryRevision {
        QString stamp;
        QString version;
        Metadata metadata;
    };

    CanvasDocumentStore(std::optional<CanvasToolKind> kind, QString directory, QString cacheRoot);
    // What lstat says of a file, as far as telling a change goes.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        static FileStamp of(const struct stat& status);
        bool operator==(const FileStamp& other) const;
    };
    // A document's entry as the last listing gave it, with the stamps of the document and of
    // its metadata card at the time; both unchanged, the entry is given again as it is.
    struct ListedEntry {
        FileStamp document;
        FileStamp card;
        QByteArray cardName;
        Metadata metadata;
        quint64 listing = 0;  // the last listing that found the document
    };

    QString documentPath(const QString& id) const;
    QString cacheEntryPath(const QString& id);
    // `fromCacheCard` tells whether the cache's card of the document was laid over it.
    std::optional<Metadata> listingMetadata(const QString& id, bool useRevisions,
                                            bool* fromCacheCard = nullptr);
    std::optional<Metadata> overlay(const QString& path, const QString& contentVersion) const;
    std::optional<nlohmann::json> card(const QString& path) const;
    void cacheMetadata(const QString& id, const Metadata& meta, const QString& contentVersion);
    // The title a damaged document went by; `listed` is its entry of the last listing, if any.
    QString lastKnownTitle(const QString& id, const std::optional<Metadata>& listed);
    void importLegacyAccount(const QString& accountFolder, const QString& markerFolder);
    void importLegacyDocument(const QString& id, CanvasDocumentStore& source);

    QString directory_;
    std::optional<CanvasToolKind> kind_;
    std::vector<SetAside> setAside_;
    QString cacheRoot_;
    std::optional<QString> cacheDirectory_;
    OfficeLocalFiles files_;
    std::map<QString, LibraryRevision> libraryRevisions_;
    QHash<QString, ListedEntry> listed_;
    quint64 listings_ = 0;
    // Metadata cards as last read, by path, with the listing version they were read at, so an
    // unchanged card costs one lstat.
    struct Card {
        QString stamp;
        std::optional<nlohmann::json> entry;
    };
    mutable std::map<QString, Card> cards_;
};

}  // namespace brimvale
