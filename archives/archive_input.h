#pragma once

#include "archives/archive_failure.h"
#include "archives/archive_format.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace brimvale {

// How names in a ZIP archive are decoded when they are not marked as UTF-8.
enum class ArchiveZIPEncoding { automatic, cp437, gbk, big5 };

QString rawValue(ArchiveZIPEncoding encoding);
// The name character set handed to the reader; none for automatic.
std::optional<QByteArray> characterSet(ArchiveZIPEncoding encoding);

struct ArchiveProgress {
    QString item;
    std::optional<double> fraction;  // 0 to 0.98; none when the share done cannot be told

    friend bool operator==(const ArchiveProgress&, const ArchiveProgress&) = default;
};

// One item the user brought, classified.
struct ArchiveInput {
    struct Archive {
        ArchiveFormat format;
        friend bool operator==(const Archive&, const Archive&) = default;
    };
    struct Issue {
        ArchiveFailure failure;
        friend bool operator==(const Issue& a, const Issue& b) { return a.failure == b.failure; }
    };
    struct File {
        friend bool operator==(const File&, const File&) = default;
    };
    struct Directory {
        friend bool operator==(const Directory&, const Directory&) = default;
    };
    using Kind = std::variant<Archive, Issue, File, Directory>;

    // Inspects the item; blocks on the file system, never fails.
    static ArchiveInput inspect(const QUrl& url);

    bool isArchive() const {
        return std::holds_alternative<Archive>(kind) || std::holds_alternative<Issue>(kind);
    }
    bool isReadableArchive() const { return std::holds_alternative<Archive>(kind); }

    QUrl url;
    Kind kind = File{};
    std::optional<qint64> bytes;

    friend bool operator==(const ArchiveInput&, const ArchiveInput&) = default;
};

}  // namespace brimvale
