#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// One image attached to a feedback message: read from a file, checked by its content, cleared of
// the metadata blocks cameras and editors add (location, device, time, comments, thumbnails) and
// kept as base64url text ready to send.
struct FeedbackImage {
    static constexpr qint64 kMaxBytes = 3'145'728;

    enum class Type { png, jpeg, webp, heic };

    // Every file the checks refuse: empty, over the limit, not one of the accepted types, or a
    // structure that cannot be walked safely.
    class Invalid : public Error {
    public:
        Invalid();
    };

    QUuid id;
    QString encoded;

    // Reads at most kMaxBytes + 1 bytes, whatever the file's size. Throws FileError when the file
    // cannot be opened, Invalid when it is refused.
    static FeedbackImage read(const QString& path);
    // The same off the main thread; resumes on the main thread.
    static QCoro::Task<FeedbackImage> load(QString path);

    // The accepted type the bytes start like; the file name plays no part.
    static std::optional<Type> detectType(const QByteArray& bytes);
    // The image without its metadata blocks; pixels and colour data are left byte for byte.
    // Throws Invalid for a structure that cannot be walked (HEIC included, whose metadata items
    // this build cannot take out, so such files are refused rather than sent as they are).
    static QByteArray withoutMetadata(Type type, const QByteArray& bytes);
    // From bytes already read: the checks, the stripping and the encoding.
    static FeedbackImage fromBytes(const QByteArray& bytes);
};

}  // namespace brimvale
