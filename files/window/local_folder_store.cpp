/*
 * Converts the user's added folders to and from a JSON array in the user defaults. Loading reopens
 * each path and compares the folder found there with the stored identity, and saving writes the
 * identity of each folder that is open. Saving also reads the previous array, because a folder
 * without access has no identity of its own to write.
 */
#include "files/window/local_folder_store.h"

#include "core/user_defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace brimvale {
namespace {

// Joins the two numbers as decimal text, so device 2049 and inode 131 give "2049:131". load()
// compares this text byte for byte, so a changed format would make every stored folder lose its
// access.
QByteArray folderIdentity(const LocalFolderAccess& access) {
    return QByteArray::number(static_cast<qulonglong>(access.device())) + ':' +
           QByteArray::number(static_cast<qulonglong>(access.inode()));
}

}  // namespace

std::vector<LocalFileFolder> LocalFolderStore::load() const {
    const QJsonDocument document = QJsonDocument::fromJson(defaults_.dataValue(QString::fromLatin1(kKey)));
    if (!document.isArray()) {
        return {};
    }
    std::vector<LocalFileFolder> folders;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject entry = value.toObject();
        if (!entry.value(QStringLiteral("alias")).isString() || !entry.value(QStringLiteral("originalPath")).isString() ||
            !entry.value(QStringLiteral("data")).isString()) {
            // Folders already restored in this loop are discarded too.
            return {};  // one damaged entry: the list is not ours to guess at
        }
        LocalFileFolder folder;
        folder.alias = entry.value(QStringLiteral("alias")).toString();
        folder.originalPath = entry.value(QStringLiteral("originalPath")).toString();
        const QByteArray stored = QByteArray::fromBase64(entry.value(QStringLiteral("data")).toString().toLatin1());
        try {
            auto access = LocalFolderAccess::open(folder.originalPath);
            // A folder deleted and made again at the same path opens without trouble but normally
            // has another inode, so it gets no access.
            if (folderIdentity(*access) == stored) {
                folder.access = std::move(access);
            }
        } catch (...) {
            // Gone, a file or a link now: shown with the sentence below.
        }
        // Covers both ways to get here: opening threw, or the identity differed.
        if (!folder.access) {
            folder.error = QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Access unavailable. Add this folder again in Files."));
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

void LocalFolderStore::save(const std::vector<LocalFileFolder>& folders) const {
    // Entries restored without access keep the data they were stored with.
    std::map<QString, QString> kept;
    // This must be read before setData() below replaces the array.
    const QJsonDocument before = QJsonDocument::fromJson(defaults_.dataValue(QString::fromLatin1(kKey)));
    for (const QJsonValue& value : before.array()) {
        const QJsonObject entry = value.toObject();
        kept[entry.value(QStringLiteral("alias")).toString()] = entry.value(QStringLiteral("data")).toString();
    }
    QJsonArray list;
    for (const LocalFileFolder& folder : folders) {
        QJsonObject entry;
        entry.insert(QStringLiteral("alias"), folder.alias);
        entry.insert(QStringLiteral("originalPath"), folder.originalPath);
        // The lookup goes by alias, so stored data carries over only while the alias stays the
        // same. An alias not stored before gets an empty string, which load() accepts as an entry
        // but which matches no folder.
        entry.insert(QStringLiteral("data"), folder.access ? QString::fromLatin1(folderIdentity(*folder.access).toBase64())
                                                           : kept[folder.alias]);
        list.push_back(entry);
    }
    defaults_.setData(QString::fromLatin1(kKey), QJsonDocument(list).toJson(QJsonDocument::Compact));
}

}  // namespace brimvale
