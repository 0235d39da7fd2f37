#include "pdf/editor/pdf_editor_model.h"

#include "core/atomic_file.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"
#include "platform/files/replacing_write.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <limits>

namespace brimvale {

QString PDFEditorModel::canonicalPath(const QString& path) {
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString resolved = QFileInfo(cleaned).canonicalFilePath();
    if (!resolved.isEmpty()) {
        return resolved;
    }
    // A missing file: its folder may still be reached through a link.
    const QFileInfo info(cleaned);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? cleaned : QDir(folder).filePath(info.fileName());
}

bool PDFEditorModel::saveWriteCheck(const QString& writePath, const QString& target,
                                    const std::optional<QString>& current) const {
    const bool sameFile = current && *current == target;
    if (!sameFile) {
        return true;
    }
    // Read whole: another program may have rewritten the file since this model last saw it.
    const std::optional<QByteArray> onDisk = readFile(writePath, std::numeric_limits<qint64>::max());
    if (savedFileData_ && onDisk && *onDisk != *savedFileData_) {
        throw PDFToolError(QT_TRANSLATE_NOOP(
            "Localizable", "The file changed on disk. Use Save As to keep your edits in a separate file."));
    }
    // A file that vanished is written again even when nothing changed, so the document has one.
    return hasUnsavedChanges() || !onDisk;
}

void PDFEditorModel::save(const QString& path) {
    const QString target = canonicalPath(path);
    const std::optional<QString> current = path_ ? std::optional(canonicalPath(*path_)) : std::nullopt;
    // A document qpdf had to repair is written in its repaired form, which is what the window
    // says Save As keeps; its bytes as read are still the damaged file's.
    const QByteArray bytes =
        document_.repaired ? BVPDFRewrite(snapshot_.data).value_or(snapshot_.data) : snapshot_.data;
    coordinatedWrite(target, [&](const QString& writePath) {
        writePreservingMetadata(bytes, writePath, [&](const QString& checked) {
            return saveWriteCheck(checked, target, current);
        });
    });
    const bool moved = path_ != target;
    path_ = target;
    savedID_ = snapshot_.id;
    savedFileData_ = bytes;
    if (moved) {
        Q_EMIT pathChanged();
    }
    Q_EMIT savedStateChanged();
}

void PDFEditorModel::exportCopy(const QByteArray& data, const QString& path,
                                const std::optional<QString>& currentPath) {
    const QString target = canonicalPath(path);
    if (currentPath && canonicalPath(*currentPath) == target) {
        throw PDFToolError(
            QT_TRANSLATE_NOOP("Localizable", "Choose a different name for the exported copy."));
    }
    coordinatedWrite(target, [&](const QString& writePath) {
        writePreservingMetadata(data, writePath, [](const QString&) { return true; });
    });
}

}  // namespace brimvale
