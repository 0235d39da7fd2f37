#pragma once

#include "archives/archive_format.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace brimvale {

// Every relative path of one operation, each listed path and each folder it implies, keyed so
// that paths differing only in case or Unicode normalisation meet.
class ArchivePathIndex {
public:
    struct Path {
        QString spelling;
        bool directory = false;
        bool explicit_ = false;
    };

    // Throws duplicatePath (carrying the colliding prefix) or limit.
    void insert(const QStringList& components, bool isDirectory, qsizetype limit);
    qsizetype count() const { return paths_.size(); }

    // An archive entry's path split into safe components; throws unsafePath (carrying the path
    // as stored) or limit. May return no components ("./").
    static QStringList components(const QString& path, ArchiveFormat format);
    static bool isWindowsCompatible(const QString& name);
    static QString comparisonKey(const QString& path);

    // The deepest path and the longest one (in UTF-8 bytes) an operation accepts.
    static constexpr qsizetype kMaxComponents = 128;
    static constexpr qsizetype kMaxPathBytes = 4096;

private:
    QHash<QString, Path> paths_;
};

}  // namespace brimvale
