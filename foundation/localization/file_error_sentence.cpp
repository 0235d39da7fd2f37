/*
 * Turns a file failure into a sentence in the app's language, by one of two routes. A plain write
 * or read failure that still has its errno is composed anew from path and code, so the cause can
 * be named; any other sentence is matched against core's known formats and looked up under the
 * matching key. What matches nothing passes through unchanged. The functions returning QString
 * render the LocalizedText ones at once, so both kinds always agree.
 */
#include "foundation/localization/file_error_sentence.h"

#include "core/error.h"
#include "core/file_error.h"
#include "core/sentence_format.h"
#include "foundation/localization/localized_text.h"
#include "platform/files/write_failure_cause.h"

#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace brimvale {

namespace {

// These two formats decide whether a failure can be composed anew from its errno. They must stay
// identical to core's wording, as must the first column of the table below: if core's text
// changes, the match fails and the sentence falls through untranslated.
const QString kNotWritten = QStringLiteral("The file \"%1\" could not be written (%2).");
const QString kNotRead = QStringLiteral("The file \"%1\" could not be read (%2).");

// Core's file sentences as core writes them, each with its key in the tables; a place is the file,
// then the system's words or a figure.
constexpr std::array<std::pair<const char*, const char*>, 8> kFileFailures{{
    {"The file \"%1\" could not be written (%2).",
     QT_TRANSLATE_NOOP("Localizable", "The file “%@” could not be written (%@).")},
    {"The file \"%1\" could not be read (%2).",
     QT_TRANSLATE_NOOP("Localizable", "The file “%@” could not be read (%@).")},
    {"The file \"%1\" is not a regular file.",
     QT_TRANSLATE_NOOP("Localizable", "The file “%@” is not a regular file.")},
    {"The file \"%1\" is larger than %2 bytes.",
     QT_TRANSLATE_NOOP("Localizable", "The file “%@” is larger than %@ bytes.")},
    {"The file \"%1\" could not be read, so it is not written over.",
     QT_TRANSLATE_NOOP("Localizable", "The file “%@” could not be read, so it is not written over.")},
    {"The folder \"%1\" could not be created (%2).",
     QT_TRANSLATE_NOOP("Localizable", "The folder “%@” could not be created (%@).")},
    {"The damaged file \"%1\" could not be moved aside (%2).",
     QT_TRANSLATE_NOOP("Localizable", "The damaged file “%@” could not be moved aside (%@).")},
    {"The folder of the file \"%1\" could not be synced (%2).",
     QT_TRANSLATE_NOOP("Localizable", "The folder of the file “%@” could not be synced (%@).")},
}};

}  // namespace

// The cause is judged in two steps. writeFailureCause sees the code together with the file's
// folder and its answer wins; the second switch handles codes it leaves as other. EISDIR, for
// instance, passes through the first switch and becomes "a folder has its name".
LocalizedText fileNotWrittenText(const QString& path, int code) {
    switch (writeFailureCause(code, QFileInfo(path).path())) {
        case WriteFailureCause::full:
            return LocalizedText::tr("The file “%@” could not be written: the disk is full.", path);
        case WriteFailureCause::readOnly:
            return LocalizedText::tr("The file “%@” could not be written: its disk is read-only.", path);
        case WriteFailureCause::notPermitted:
            return LocalizedText::tr(
                "The file “%@” could not be written: Brimvale is not allowed to write in its folder.", path);
        case WriteFailureCause::other:
            break;
    }
    switch (code) {
        case EISDIR:
            return LocalizedText::tr("The file “%@” could not be written: a folder has its name.", path);
        case ENOENT:
        case ENOTDIR:
            return LocalizedText::tr("The file “%@” could not be written: its folder is missing.", path);
        case ENAMETOOLONG:
            return LocalizedText::tr("The file “%@” could not be written: its name is too long.", path);
        case EIO:
            return LocalizedText::tr("The file “%@” could not be written: the disk reported an error.", path);
        default:
            break;
    }
    // strerror answers in the process's locale encoding, hence fromLocal8Bit. The words are in the
    // system's language, which may differ from the app's.
    return LocalizedText::tr("The file “%@” could not be written (%@).", path,
                             QString::fromLocal8Bit(std::strerror(code)));
}

// Unlike the write case, the code alone decides and the disk is not consulted, so the path need
// not exist.
LocalizedText fileNotReadText(const QString& path, int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            return LocalizedText::tr("The file “%@” could not be read: it does not exist.", path);
        case EACCES:
        case EPERM:
            return LocalizedText::tr("The file “%@” could not be read: Brimvale is not allowed to read it.",
                                     path);
        case EISDIR:
            return LocalizedText::tr("The file “%@” could not be read: it is a folder.", path);
        case EIO:
            return LocalizedText::tr("The file “%@” could not be read: the disk reported an error.", path);
        default:
            break;
    }
    return LocalizedText::tr("The file “%@” could not be read (%@).", path,
                             QString::fromLocal8Bit(std::strerror(code)));
}

LocalizedText fileErrorText(const Error& error) {
    // Only the plain write and read failures are said again from their parts; the errno names
    // the cause.
    const auto* file = dynamic_cast<const FileError*>(&error);
    // All three conditions are needed. The cast gives null for other error types, a zero code has
    // no cause to name, and the sentence must be the plain write failure: a FileError can carry an
    // errno for something else, such as a folder that could not be created, and must not be
    // reported as an unwritten file.
    if (file != nullptr && file->code() != 0 && matchSentence(error.message(), kNotWritten)) {
        return fileNotWrittenText(file->path(), file->code());
    }
    if (file != nullptr && file->code() != 0 && matchSentence(error.message(), kNotRead)) {
        return fileNotReadText(file->path(), file->code());
    }
    // Hands over the message alone, so the overload for sentences does the table match.
    return fileErrorText(error.message());
}

// Tries the formats in order and the first match wins. For example, The file "/a/b.json" is larger
// than 16 bytes. matches the fourth row with the values "/a/b.json" and "16", which then fill the
// two %@ places of its key. Values go in by position, so format and key must name them in the same
// order.
LocalizedText fileErrorText(const QString& sentence) {
    for (const auto& [format, key] : kFileFailures) {
        const std::optional<QStringList> values = matchSentence(sentence, QString::fromUtf8(format));
        if (!values) {
            continue;
        }
        std::vector<LocalizedText::Value> kept(values->begin(), values->end());
        return LocalizedText::lookedUp(QString::fromUtf8(key), std::move(kept));
    }
    // Not one of core's file sentences: it is kept as it stands, in whatever language it was
    // written.
    return LocalizedText::verbatim(sentence);
}

QString fileNotWrittenSentence(const QString& path, int code) {
    return fileNotWrittenText(path, code).text();
}

QString fileNotReadSentence(const QString& path, int code) {
    return fileNotReadText(path, code).text();
}

QString fileErrorSentence(const Error& error) {
    return fileErrorText(error).text();
}

QString fileErrorSentence(const QString& sentence) {
    return fileErrorText(sentence).text();
}

}  // namespace brimvale
