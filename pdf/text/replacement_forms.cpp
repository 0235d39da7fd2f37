/*
 * Builds the form XObjects that draw replacement text for a run, with the start of the run's
 * baseline at the form's origin. Text is drawn either with codes of the run's own font or by
 * setting it with Qt on a one-page PDF, whose content is stripped of colour and pulled into the
 * form. compose keeps the unchanged parts of a run in its own font and sends what changed through
 * typeset; when it cannot line up old and new text, it hands over the whole text. Both paths tag
 * the result through tagForm, and the tags mark it as one logical unit for the text engine.
 */
#include "pdf/text/replacement_forms.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_boxes.h"
#include "pdf/text/edited_spans.h"
#include "pdf/text/fragment_alignment.h"
#include "pdf/text/pdf_font.h"
#include "pdf/text/text_formatting.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>
#include <set>
#include <stdexcept>

#include <fontconfig/fontconfig.h>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace brimvale::bv {

namespace {

// Text is laid out at this size and scaled down in the form: Qt rounds the metrics of tiny
// fonts (producers often show text at size 1 under a scaled text matrix).
constexpr double kLayoutSize = 100;

// The desktop font with this PostScript name, else the system font.
QFont fontForPostScriptName(const QString& name) {
    // The starting value is the fallback: it stays when no installed font carries the name.
    // QFontDatabase needs a running QGuiApplication.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    // FcFontList returns fonts that really match the pattern, unlike FcFontMatch, which would
    // substitute a near one. An empty set therefore means that the font is not installed.
    FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
    if (fonts != nullptr && fonts->nfont > 0) {
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        if (FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) == FcResultMatch) {
            // The strings belong to the font set, so they are copied into Qt strings before the
            // set is destroyed below.
            font = QFont(QString::fromUtf8(reinterpret_cast<const char*>(family)));
            if (FcPatternGetString(fonts->fonts[0], FC_STYLE, 0, &style) == FcResultMatch) {
                // The family alone would select its regular face; the style name keeps a bold or
                // italic one.
                font.setStyleName(QString::fromUtf8(reinterpret_cast<const char*>(style)));
            }
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return font;
}

// Removes what sets colour, line width and render mode, so the text takes them from where the
// span is drawn.
std::string strippedContent(QPDF& pdf, const std::string& data, bool fromSource) {
    // These operators are removed in both modes. Without that, the colours Qt writes would
    // override the colour in force where the form is drawn.
    static const std::set<std::string> always{"g",  "G",  "rg", "RG",  "k",   "K", "cs",
                                              "CS", "sc", "SC", "scn", "SCN", "w", "Tr"};
    static const std::set<std::string> withSource{"gs", "J", "j"};
    Content content(pdf, data, true);
    std::string text = content.text;
    // Goes from the last instruction to the first: a replacement changes the length of the text,
    // and in this order it moves only what has already been handled, so the earlier offsets stay
    // valid.
    for (auto instruction = content.instructions.rbegin(); instruction != content.instructions.rend();
         ++instruction) {
        if (always.count(instruction->operatorName) > 0 ||
            (fromSource && withSource.count(instruction->operatorName) > 0)) {
            // A space takes the place of the instruction so that the tokens on either side do not
            // run together.
            text.replace(instruction->begin, instruction->end - instruction->begin, " ");
        }
    }
    return text;
}

struct TypesetPage {
    QByteArray pdf;
    // The baseline's start on the page, in points of the layout size.
    QPointF origin;
    // Advance width of the line in layout units; typeset divides it by the scale to get back to
    // the run's units.
    double width = 0;
};

// Sets the text as one line on a PDF page just large enough for it. The scale is layout size over
// run size, for example 100 / 12 = 8.33, and whatever is given in the run's units, such as spacing
// and margin, is multiplied by it.
TypesetPage typesetWithQt(const BVPDFTextRun& run, const QString& text, const TextState& state,
                          double scale) {
    QFont font = fontForPostScriptName(run.fontName);
    font.setPixelSize(static_cast<int>(kLayoutSize));
    // Hinting would fit the glyphs to the pixels of the layout size, and the widths would no
    // longer scale evenly down to the run's size.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (state.charSpacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, state.charSpacing * scale);
    }
    if (state.wordSpacing != 0) {
        font.setWordSpacing(state.wordSpacing * scale);
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        throw std::runtime_error("unable to typeset text");
    }
    // Wide enough that the text does not wrap. Only one line is created, so anything that wrapped
    // would be missing from the page.
    line.setLineWidth(1e7);
    layout.endLayout();
    const double width = line.naturalTextWidth();
    const double ascent = line.ascent();
    const double descent = line.descent();
    // Leaves room for glyphs that reach past their advance or line height. From size 4 up the
    // margin is 100 layout units; below that the floor makes it larger, 400 at size 1.
    const double margin = std::max(run.fontSize, 4.0) * scale;
    const double pageWidth = std::ceil(width + 2 * margin);
    const double pageHeight = std::ceil(ascent + descent + 2 * margin);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch a pixel equals a point, so the layout's pixel sizes are also lengths
        // on the PDF page.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point));
        // Without zero margins the painter's origin would not be the page's corner, and the origin
        // returned below would be off.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("unable to typeset text");
        }
        layout.draw(&painter, QPointF(margin, margin));
        painter.end();
    }
    // Qt measures from the top and PDF from the bottom. With margin 100, ascent 93 and page height
    // 317, the baseline is 193 from the top and so at y 317 - 193 = 124.
    return {buffer.data(), QPointF(margin, pageHeight - margin - ascent), width};
}

// The advance of a string as a viewer computes it, without horizontal scaling, since the forms
// here set it to 100. With a width scale of 1, a glyph 556 wide at size 12 with character spacing
// 0.5 adds 6.672 + 0.5 = 7.172; a glyph marked as a word space adds the word spacing too.
double codeWidth(const PdfFont& font, const std::string& codes, double size, const TextState& state) {
    double width = 0;
    for (const auto& glyph : font.decode(codes)) {
        width += glyph.width * font.widthScale / 1000 * size + state.charSpacing +
                 (glyph.wordSpace ? state.wordSpacing : 0);
    }
    return width;
}

}  // namespace

// Gives the form its clip box and the entries from which a later read gets the text, font name,
// size and render mode without interpreting the content.
void tagForm(QPDFObjectHandle form, QPDFObjectHandle page, const BVPDFTextRun& run, const QString& text,
             int renderMode) {
    auto dictionary = form.getDict();
    const QRectF media =
        bv::orderedBox(QPDFPageObjectHelper(page).getMediaBox()).value_or(QRectF(0, 0, 612, 792));
    // The box is the page's media box seen from the run's space, so the form's clip does not cut
    // text that fits on the page. With the run at (100, 500) on a 612 by 792 page it is -100 -500
    // 512 292. A rotated placement gives the enclosing upright box, which is larger than the page.
    const QRectF bounds = run.placement.inverted().mapRect(media);
    dictionary.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                       bounds.left(), bounds.top(), bounds.right(), bounds.bottom())));
    dictionary.replaceKey("/BVLogical", QPDFObjectHandle::newUnicodeString(text.toStdString()));
    dictionary.replaceKey("/BVFontName", QPDFObjectHandle::newUnicodeString(run.fontName.toStdString()));
    dictionary.replaceKey("/BVFontSize", QPDFObjectHandle::newReal(run.fontSize, 8, true));
    dictionary.replaceKey("/BVRenderMode", QPDFObjectHandle::newInteger(renderMode));
}

// With a source, the given codes are drawn in the run's own font and the text serves for the tags;
// without one, Qt sets the text in the desktop font. If the width pointer is not null, it receives
// the advance in the run's units.
QPDFObjectHandle typeset(QPDF& document, const BVPDFTextRun& run, const QString& text, int renderMode,
                         const TextState& state, QPDFObjectHandle page,
                         const std::optional<TypesetSource>& source, double* width) {
    // The size is a divisor for the scale below, so zero must not get through; a negative size is
    // refused as well.
    if (run.fontSize <= 0) {
        throw std::runtime_error("unable to typeset text");
    }
    std::string body;
    auto form = QPDFObjectHandle::newStream(&document, std::string());
    auto dictionary = form.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    if (source) {
        // The codes of the run's own font, drawn as they are.
        auto fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/Source", source->font);
        auto resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        dictionary.replaceKey("/Resources", resources);
        body = "BT /Source " + formatNumber(run.fontSize) + " Tf " + hexString(source->codes) + " Tj ET";
        if (width != nullptr) {
            *width = codeWidth(*PdfFont::load(source->font), source->codes, run.fontSize, state);
        }
    } else {
        // Size 12 gives 8.33 and size 1 gives 100; lengths go up by this factor for the layout and
        // down again through the form's matrix.
        const double scale = kLayoutSize / run.fontSize;
        const TypesetPage typeset = typesetWithQt(run, text, state, scale);
        if (width != nullptr) {
            *width = typeset.width / scale;
        }
        auto drawn = read(typeset.pdf);
        auto pages = QPDFPageDocumentHelper(*drawn).getAllPages();
        if (pages.empty()) {
            throw std::runtime_error("unable to typeset text");
        }
        // False leaves out the page's rotation and user unit, so the form keeps the page
        // coordinates in which the origin was computed.
        auto pageForm = pages.back().getFormXObjectForPage(false);
        const std::string stripped = strippedContent(*drawn, decodedContent(pageForm), false);
        auto resources = pageForm.getDict().getKey("/Resources");
        // Has to be set before the import: qpdf would otherwise read the copied streams from the
        // source document later, and that document is gone when this block ends.
        drawn->setImmediateCopyFrom(true);
        if (resources.isDictionary()) {
            dictionary.replaceKey("/Resources", import(document, *drawn, resources));
        }
        // Qt applies the left factor first: the baseline's start moves to the origin, then
        // everything shrinks. With origin (100, 124) and scale 8.33, the point (200, 124) lands at
        // (12, 0).
        const QTransform toRun = QTransform::fromTranslate(-typeset.origin.x(), -typeset.origin.y()) *
                                 QTransform::fromScale(1 / scale, 1 / scale);
        body = "q " + formatMatrix(toRun) + " cm\n" + stripped + "\nQ";
    }
    // A form inherits the text state in force where it is drawn. Horizontal scaling and rise are
    // already part of the run's object matrix, so they are reset here or they would act twice.
    std::string content = "BT 100 Tz 0 Ts ";
    // Qt has already worked the spacing into the glyph positions, so it is set to zero for that
    // content. Source codes rely on the inherited spacing, which is also what codeWidth counts for
    // them.
    if (!source) {
        content += "0 Tc 0 Tw ";
    }
    // Text state outlasts ET, so the render mode set in this empty text object still holds for the
    // body, whose own Tr operators were stripped.
    content += std::to_string(renderMode) + " Tr ET\n" + body;
    form.replaceStreamData(content, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    tagForm(form, page, run, text, renderMode);
    if (source) {
        dictionary.replaceKey("/BVOriginalFont", QPDFObjectHandle::newBool(true));
    }
    return form;
}

// Rebuilds a run piece by piece: it aligns the new text with the old fragments, splits the changed
// fragments into kept and typeset pieces, then places the pieces from left to right. Without
// fragments, a font dictionary or an alignment, the whole text is typeset as one.
QPDFObjectHandle compose(QPDF& document, QPDFObjectHandle page, const BVPDFTextRun& run, const QString& text,
                         int renderMode, const TextState& state, const std::vector<Fragment>& fragments) {
    if (fragments.empty() || !state.font.isDictionary()) {
        return typeset(document, run, text, renderMode, state, page, std::nullopt, nullptr);
    }
    QStringList oldTexts;
    for (const auto& fragment : fragments) {
        oldTexts.append(fragment.text);
    }
    QStringList newTexts;
    std::set<size_t> droppedGaps;
    if (!alignFragments(run.text, text, oldTexts, newTexts, droppedGaps)) {
        return typeset(document, run, text, renderMode, state, page, std::nullopt, nullptr);
    }
    auto font = PdfFont::load(state.font);
    // The old fragments drawn in the run's font are as wide as their codes.
    std::vector<Fragment> old = fragments;
    // Widths are computed afresh from the codes. Fragments whose code is not a string keep the
    // width they came with.
    for (auto& fragment : old) {
        if (fragment.code.isString()) {
            fragment.width = codeWidth(*font, fragment.code.getStringValue(), run.fontSize, state);
        }
    }

    // Pieces of each fragment: unchanged head and tail in the run's font, the middle typeset.
    std::vector<std::vector<Fragment>> groups(fragments.size());
    for (size_t f = 0; f < fragments.size(); ++f) {
        const QString& updated = newTexts[static_cast<qsizetype>(f)];
        // A fragment whose text is gone keeps an empty group, so that the indices still match the
        // old fragments when positions are worked out.
        if (updated.isEmpty()) {
            continue;
        }
        const Fragment& previous = old[f];
        if (updated == previous.text) {
            groups[f].push_back(previous);
            continue;
        }
        const QStringList before = characterTokens(previous.text);
        const QStringList after = characterTokens(updated);
        qsizetype prefix = 0;
        qsizetype suffix = 0;
        // Only a fragment with codes can keep a head and tail; for others both counts stay 0 and
        // the new text is typeset whole. "Hello" to "Hallo" gives prefix 1 and suffix 3, so just
        // the "a" is typeset.
        if (previous.code.isString() && !before.isEmpty() && !after.isEmpty()) {
            const qsizetype shorter = std::min(before.size(), after.size());
            while (prefix < shorter && before[prefix] == after[prefix]) {
                ++prefix;
            }
            // The suffix may use only what the prefix left over, or a token could count twice.
            // From "aa" to "aaa" the prefix takes 2, the suffix gets 0 and the middle is one "a".
            while (suffix < shorter - prefix &&
                   before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
                ++suffix;
            }
        }
        const QString head = after.mid(0, prefix).join(QString());
        const QString middle = after.mid(prefix, after.size() - prefix - suffix).join(QString());
        const QString tail = after.mid(after.size() - suffix).join(QString());
        for (const auto& [piece, encoded] :
             {std::pair{head, true}, std::pair{middle, false}, std::pair{tail, true}}) {
            if (piece.isEmpty()) {
                continue;
            }
            Fragment part;
            part.text = piece;
            if (encoded) {
                auto codes = font->encode(piece);
                if (!codes) {
                    // Head and tail are encoded anew from their text. If the font has no codes for
                    // them, compose throws instead of falling back to typesetting, so the caller
                    // must expect it.
                    throw std::runtime_error("unencodable fragment");
                }
                part.code = QPDFObjectHandle::newString(*codes);
            }
            groups[f].push_back(part);
        }
    }

    auto form = QPDFObjectHandle::newStream(&document, std::string());
    auto dictionary = form.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    tagForm(form, page, run, text, renderMode);
    // The resources have to be in place before the loop below, which merges those of the typeset
    // pieces into them.
    auto fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Source", state.font);
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    dictionary.replaceKey("/Resources", resources);

    const std::string size = formatNumber(run.fontSize);
    const std::string spacing =
        formatNumber(state.charSpacing) + " Tc " + formatNumber(state.wordSpacing) + " Tw ";
    auto parts = QPDFObjectHandle::newArray();
    std::string content;
    double end = 0;
    double shift = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        double x = old[g].x;
        const double y = old[g].y;
        // The same line means an equal baseline and a start not left of the previous fragment's.
        // Anything else starts afresh at its old position.
        if (g > 0 && std::abs(y - old[g - 1].y) < 0.01 && x >= old[g - 1].x) {
            if (droppedGaps.count(g) > 0) {
                // Where the gap itself was deleted, this fragment moves up to the new end of the
                // previous one. The shift also holds for the fragments after it on the line: with
                // end 20 and old start 35 it is -15.
                shift = end - x;
            }
            // If the old fragments overlapped, as with tight kerning, the same overlap is allowed
            // again. A real gap gives 0 here.
            end += std::min(x - old[g - 1].x - old[g - 1].width, 0.0);
            // A fragment is pushed right when the text before it grew, but not pulled left when it
            // shrank. With old start 35 and no shift, a previous end of 40 moves it to 40, while
            // an end of 20 leaves it at 35.
            x = std::max(x + shift, end);
        } else {
            shift = 0;
        }
        for (auto piece : groups[g]) {
            piece.x = x;
            piece.y = y;
            const std::string placement = "1 0 0 1 " + formatNumber(x) + " " + formatNumber(y);
            // The piece sets its whole text state and an absolute text matrix, so it does not
            // depend on what the pieces before it left behind.
            if (piece.code.isString()) {
                piece.width = codeWidth(*font, piece.code.getStringValue(), run.fontSize, state);
                content += "BT /Source " + size + " Tf 100 Tz 0 Ts " + spacing + std::to_string(renderMode) +
                           " Tr " + placement + " Tm " + hexString(piece.code) + " Tj ET\n";
            } else {
                double width = 0;
                auto nested =
                    typeset(document, run, piece.text, renderMode, state, page, std::nullopt, &width);
                piece.width = width;
                auto nestedDictionary = nested.getDict();
                // The nested form is only a part. Left in place, these tags would mark it as a
                // logical unit of its own beside the outer form.
                for (const char* key : {"/BVLogical", "/BVFontName", "/BVFontSize", "/BVRenderMode"}) {
                    nestedDictionary.removeKey(key);
                }
                // Qt's pages may use the same resource names for different objects. The merge
                // records the names it had to change, and the nested content is rewritten with
                // them before it is added.
                std::map<std::string, std::map<std::string, std::string>> conflicts;
                auto nestedResources = nestedDictionary.getKey("/Resources");
                if (nestedResources.isDictionary()) {
                    dictionary.getKey("/Resources").mergeResources(nestedResources, &conflicts);
                }
                content += "q " + placement + " cm\n" + renameResources(nested, conflicts) + "\nQ\n";
                // The nested form itself is stored as the part's code, which is how a typeset part
                // differs from one with a string of codes.
                piece.code = nested;
            }
            // A part holds text, x, y, width and code, in this order, with positions in the run's
            // space. The width is kept because it cannot be computed from the code of a typeset
            // part.
            parts.appendItem(QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                QPDFObjectHandle::newUnicodeString(piece.text.toStdString()),
                QPDFObjectHandle::newReal(piece.x, 8, true), QPDFObjectHandle::newReal(piece.y, 8, true),
                QPDFObjectHandle::newReal(piece.width, 8, true), piece.code}));
            x += piece.width;
        }
        // The new end of this fragment, against which the next one is placed. For an empty group
        // it equals the start, so a removed fragment takes up no width.
        end = x;
    }
    dictionary.replaceKey("/BVParts", parts);
    form.replaceStreamData(content, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    return form;
}

}  // namespace brimvale::bv
