#pragma once

#include "utilities/annotation/annotation_mark.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace brimvale {

// The editor's own drawings of its tools and actions, drawn sharp at the screen's scale in one
// colour: a tool's symbol, or "undo", "redo" and "crop" for the bars.
QIcon annotationToolIcon(UtilityAnnotationTool tool, const QColor& color, int size = 18);
QIcon annotationActionIcon(const QString& action, const QColor& color, int size = 18);

}  // namespace brimvale
