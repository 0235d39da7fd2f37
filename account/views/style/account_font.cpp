#include "account/views/style/account_font.h"

#include <QFontDatabase>

#include <cmath>

namespace brimvale {

QFont accountFont(qreal points, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    font.setWeight(weight);
    return font;
}

}  // namespace brimvale
