/*
 * Turns a PostScript font name into a QFont in two steps: lookUp asks fontconfig for the family
 * and style of an installed font, and fontForPostScriptName builds the Qt font from them. The
 * system font is set up first and stays in place when the lookup yields nothing.
 */
#include "pdf/bridge/postscript_font.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace brimvale::bv {

namespace {

struct FamilyAndStyle {
    QString family;
    QString style;
};

std::optional<FamilyAndStyle> lookUp(const QString& postScriptName) {
    const QByteArray name = postScriptName.toUtf8();
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.constData()));
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> wanted(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr), FcObjectSetDestroy);
    // An exact listing, not a match: a match always answers, with some other font.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), wanted.get()), FcFontSetDestroy);
    if (!fonts || fonts->nfont == 0) {
        return std::nullopt;
    }
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    if (FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) != FcResultMatch) {
        return std::nullopt;
    }
    // The strings belong to the pattern inside the font set, so they are copied here, before that
    // set is destroyed on return. A missing style is no failure: it stays empty and the caller
    // then sets no style name.
    FamilyAndStyle found{QString::fromUtf8(reinterpret_cast<const char*>(family)), {}};
    if (FcPatternGetString(fonts->fonts[0], FC_STYLE, 0, &style) == FcResultMatch) {
        found.style = QString::fromUtf8(reinterpret_cast<const char*>(style));
    }
    return found;
}

}  // namespace

QFont fontForPostScriptName(const QString& postScriptName, double pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!postScriptName.isEmpty()) {
        if (const auto found = lookUp(postScriptName)) {
            font = QFont(found->family);
            if (!found->style.isEmpty()) {
                font.setStyleName(found->style);
            }
        }
    }
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace brimvale::bv
