#include "disk/zizuzozar/zizuz_ozar_trash.h"

#include "core/error.h"
#include "core/path_bytes.h"
#include "platform/files/file_status.h"
#include "platform/files/freedesktop_trash.h"
#include "platform/files/no_link_open.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QDir>
#include <QFile>

#include <exception>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

ZizuzOzarFileIdentity recordedIdentityOf(const FileStatus& status) {
    return {status.inode, status.born.seconds, static_cast<std::int32_t>(status.born.nanoseconds), status.device};
}

const ZizuzOzarEntry& entryOf(const ZizuzOzarNode& node, int id) {
    return node.index()->entries()[static_cast<std::size_t>(id)];
}

// The item's folder, open and compared up to the scan root, with the path it was reached by.
struct VerifiedFolder {
    UniqueFd fd;
    QString path;
};

// Opens the chain root -> ... -> the node's folder, comparing each identity on its open descriptor,
// then compares the node itself relative to that folder. None when anything differs or is gone.
std::optional<VerifiedFolder> verifiedFolderOf(const ZizuzOzarNode& node, const QString& url) {
    std::vector<int> chain;  // from the node up to, not including, the root
    for (int at = node.id(); at != 0; at = entryOf(node, at).parent) {
        chain.push_back(at);
    }
    // The url ends with the chain's names; what is left before them is the scan root.
    QString rootPath = QDir::cleanPath(url);
    for (const int id : chain) {
        const QString suffix = QLatin1Char('/') + entryOf(node, id).name;
        if (!rootPath.endsWith(suffix)) {
            return std::nullopt;
        }
        rootPath.chop(suffix.size());
        if (rootPath.isEmpty()) {
            rootPath = QStringLiteral("/");
        }
    }
    try {
        // Links above the scan root are the user's own way there; the root's identity is compared.
        UniqueFd folder(::open(pathToBytes(rootPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder || recordedIdentityOf(statusOfDescriptor(folder.get())) != entryOf(node, 0).identity) {
            return std::nullopt;
        }
        QString folderPath = rootPath;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const ZizuzOzarEntry& entry = entryOf(node, *it);
            const QByteArray name = pathToBytes(entry.name);
            if (std::next(it) == chain.rend()) {
                if (recordedIdentityOf(statusAtName(folder.get(), name)) != entry.identity) {
                    return std::nullopt;
                }
                break;
            }
            UniqueFd next = openFolderWithoutLinksAt(folder.get(), name);
            if (recordedIdentityOf(statusOfDescriptor(next.get())) != entry.identity) {
                return std::nullopt;
            }
            folder = std::move(next);
            folderPath = (folderPath.endsWith(QLatin1Char('/')) ? folderPath : folderPath + QLatin1Char('/')) + entry.name;
        }
        return VerifiedFolder{std::move(folder), folderPath};
    } catch (const PosixError&) {
        // Gone, renamed, turned into a link (ELOOP) or no longer a folder: not what was scanned.
        return std::nullopt;
    }
}

}  // namespace

bool ZizuzOzarTrash::isUnchanged(const ZizuzOzarNode& node, const QString& url) {
    return verifiedFolderOf(node, url).has_value();
}

ZizuzOzarTrash::Report ZizuzOzarTrash::moveToTrash(const std::vector<ZizuzOzarNode>& nodes) {
    Report report;
    for (const ZizuzOzarNode& node : nodes) {
        if (node.id() == 0) {
            report.failures.push_back({node.name(), Reason::changed()});
            continue;
        }
        const std::optional<VerifiedFolder> folder = verifiedFolderOf(node, node.url());
        if (!folder) {
            report.failures.push_back({node.name(), Reason::changed()});
            continue;
        }
        try {
            FreedesktopTrash::moveToTrash(folder->fd.get(), folder->path, node.name());
            report.moved.push_back(node);
        } catch (const Error& error) {
            report.failures.push_back({node.name(), Reason::system(error.message())});
        } catch (const std::exception& error) {
            // One item's trouble never ends the run over the others.
            report.failures.push_back({node.name(), Reason::system(QString::fromLocal8Bit(error.what()))});
        }
    }
    return report;
}

}  // namespace brimvale
