#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace brimvale {

// Which device an action of the file window concerns: this one or the connected one.
enum class FileSide { local, remote };

// "local" or "remote": how a side travels in a drag record.
QString fileSideText(FileSide side);
// Any other text gives no side.
std::optional<FileSide> fileSideFromText(QStringView text);

}  // namespace brimvale
