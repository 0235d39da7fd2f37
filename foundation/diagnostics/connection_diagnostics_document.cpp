/*
 * Reads and writes an exported recording as plain bytes, without parsing the JSON.
 */
#include "foundation/diagnostics/connection_diagnostics_document.h"

#include "core/atomic_file.h"
#include "foundation/diagnostics/connection_diagnostics.h"

#include <QFileInfo>

namespace brimvale {

ConnectionDiagnosticsDocument ConnectionDiagnosticsDocument::read(const QString& path) {
    // A missing path passes this test and goes on to readFile; a folder returns empty data here.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        return {};
    }
    return {readFile(path, ConnectionDiagnostics::kMaxStoredFileBytes - 1).value_or(QByteArray())};
}

void ConnectionDiagnosticsDocument::write(const QString& path) const {
    AtomicFile::write(path, data, AtomicFile::kShared);
}

}  // namespace brimvale
