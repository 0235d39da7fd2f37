/*
 * Builds the picker text from width and height, adding the name only when one is set.
 */
#include "link/wire/resolution_preset.h"

namespace brimvale {

QString ResolutionPreset::label() const {
    QString text = QString::number(size.width) + QStringLiteral(" × ") + QString::number(size.height);
    if (name) {
        text += QStringLiteral(" · ") + *name;
    }
    return text;
}

}  // namespace brimvale
