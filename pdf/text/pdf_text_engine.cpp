/*
 * Walks a page's content instructions with a running graphics and text state, and turns
 * text-showing instructions into text objects with positioned characters. Forms are entered by
 * recursion, with the state, the path of pickable numbers and the transform to the page handed
 * down. The constructor does the whole walk; hit testing then reads the collected arrays without
 * parsing again. A character refers to its object by index, and objects and their start states
 * share the same index, so these arrays must grow together and keep their order.
 */
#include "pdf/text/pdf_text_engine.h"

#include "pdf/bridge/resources.h"
#include "pdf/text/text_instructions.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace brimvale {

namespace {

// Anything that is not a number counts as 0, so a malformed operand does not stop the walk.
double numberOf(QPDFObjectHandle object) {
    return object.isNumber() ? object.getNumericValue() : 0;
}

// PDF's a b c d e f map directly onto QTransform's first two columns and translation. Qt
// multiplies row vectors, so throughout this code the transform applied first stands on the left
// of a product. Fewer than six operands give the identity.
QTransform matrixOf(const std::vector<QPDFObjectHandle>& operands, size_t from) {
    std::vector<double> m;
    for (size_t i = from; i < from + 6 && i < operands.size(); ++i) {
        m.push_back(numberOf(operands[i]));
    }
    if (m.size() != 6) {
        return {};
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// A missing or malformed array gives the identity, which is also PDF's default for a form without
// /Matrix.
QTransform matrixOf(QPDFObjectHandle array) {
    if (!array.isArray() || array.getArrayNItems() != 6) {
        return {};
    }
    std::vector<QPDFObjectHandle> items;
    for (auto item : array.aitems()) {
        items.push_back(item);
    }
    return matrixOf(items, 0);
}

// Cuts at the last plus sign, whatever precedes it: "ABCDEF+Times" becomes "Times", and a name
// without a plus is returned whole.
std::string withoutSubsetTag(const std::string& name) {
    const size_t plus = name.rfind('+');
    return plus == std::string::npos ? name : name.substr(plus + 1);
}

// Enclosing marks count at whatever level they stand, not just the innermost one.
bool hasActualText(const PdfTextObject& object) {
    for (const auto& mark : object.marks) {
        auto properties = mark.properties;
        if (properties.isDictionary() && properties.getKey("/ActualText").isString()) {
            return true;
        }
    }
    return false;
}

// Where the pickable instructions of a content are, by the offset they start at; an
// instruction inside a collapsed span belongs to the span.
struct Pickables {
    struct Entry {
        size_t begin;
        size_t end;
        // Position among the pickable instructions of the collapsed content, counted from 0.
        // Instructions that cannot be picked use up no number, and a collapsed span takes one
        // however many instructions it holds.
        int number;
        bool span;
        // The span's first operand, looked up under /Properties when a text object is built; null
        // for entries that are not spans.
        QPDFObjectHandle spanName;
    };
    std::map<size_t, Entry> entries;

    explicit Pickables(const bv::Content& collapsed) {
        int number = 0;
        for (const auto& instruction : collapsed.instructions) {
            if (bv::isPickable(instruction)) {
                const bool span = bv::isEditedSpan(instruction);
                entries.emplace(instruction.begin,
                                Entry{instruction.begin, instruction.end, number++, span,
                                      span ? instruction.operands.front() : QPDFObjectHandle::newNull()});
            }
        }
    }
    // Steps back to the last entry starting at or before the offset. With a span covering 100 to
    // 180, offset 120 finds the span; an ordinary entry at 100 would match offset 100 alone. The
    // end is exclusive. The pointer refers into this map and is valid as long as the map is.
    const Entry* at(size_t begin) const {
        auto found = entries.upper_bound(begin);
        if (found == entries.begin()) {
            return nullptr;
        }
        --found;
        const Entry& entry = found->second;
        if (entry.begin == begin || (entry.span && begin < entry.end)) {
            return &entry;
        }
        return nullptr;
    }
};

}  // namespace

// A container's content as the engine reads it, parsed once per engine: a form drawn many times
// (up to the form budget) is not parsed again at each drawing.
struct PdfTextEngine::Parsed {
    explicit Parsed(QPDFObjectHandle container)
        : collapsed(container, true), content(container, false), pickables(collapsed) {}
    // Must stay declared before the pickables, which are built from it: members are initialised in
    // declaration order. The two parses are matched by byte offset, so both must come from the
    // same container.
    const bv::Content collapsed;
    const bv::Content content;
    const Pickables pickables;
};

// What q saves and Q restores, and what a form starts from. The text and line matrices are kept
// out of it, as locals of run, because q and Q do not affect them.
struct PdfTextEngine::State {
    QTransform ctm;
    QPDFObjectHandle font = QPDFObjectHandle::newNull();
    // Null until text is shown in the current font. Whoever changes the font must reset it, or
    // text would be decoded with the previous one.
    std::shared_ptr<const PdfFont> pdfFont;
    double fontSize = 0;
    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScaling = 1;
    double leading = 0;
    double rise = 0;
    int renderMode = 0;
};

// Starts with no inherited resources, an empty path and depth 0. An exception raised by the page's
// own content leaves the constructor, whereas one raised inside a form is caught where the form is
// drawn.
PdfTextEngine::PdfTextEngine(QPDF& pdf, QPDFObjectHandle page) : pdf_(pdf) {
    run(page, QPDFObjectHandle::newNull(), State{}, QTransform(), std::vector<int>{}, false,
        QPDFObjectHandle::newNull(), 0);
}

std::shared_ptr<const PdfTextEngine::Parsed> PdfTextEngine::parsed(QPDFObjectHandle container) {
    // A direct object has no object number to serve as a key, so it is parsed at every call and
    // the caller's pointer is what keeps the result alive.
    if (!container.isIndirect()) {
        return std::make_shared<const Parsed>(container);
    }
    auto found = parsed_.find(container.getObjGen());
    if (found == parsed_.end()) {
        found = parsed_.emplace(container.getObjGen(), std::make_shared<const Parsed>(container)).first;
    }
    return found->second;
}

std::shared_ptr<const PdfFont> PdfTextEngine::fontFor(QPDFObjectHandle font) {
    if (!font.isIndirect()) {
        // A font written into the resources themselves: known by its text, which names the
        // objects it refers to, so a form drawn thousands of times loads it once.
        auto& direct = directFonts_[font.unparse()];
        if (!direct) {
            direct = PdfFont::load(font);
        }
        return direct;
    }
    // The reference is into the cache, so the assignment below fills the entry for later calls. An
    // entry left empty by a load that threw is tried again next time.
    auto& cached = fonts_[font.getObjGen()];
    if (!cached) {
        cached = PdfFont::load(font);
    }
    return cached;
}

// Lays out one array of strings and adjustments from a given start, without touching the engine's
// state; the caller applies the end matrices. Boxes are computed before horizontal scaling, which
// the layout matrix applies, while x already includes it.
PdfTextLayout PdfTextEngine::layout(const PdfTextStart& start, QPDFObjectHandle array) {
    PdfTextLayout laid;
    const double size = start.fontSize;
    // A scaling of practically zero is replaced by 1 because positions are divided by it below.
    const double scaling = std::abs(start.horizontalScaling) > 1e-9 ? start.horizontalScaling : 1;
    const auto& font = *start.font;
    laid.matrix = QTransform(scaling, 0, 0, 1, 0, start.rise) * start.textMatrix * start.ctm;
    const double top = font.ascent / 1000 * size;
    const double bottom = font.descent / 1000 * size;

    // Advance along the line in text space (x) or down it for vertical fonts (y).
    double x = 0;
    double y = 0;
    double left = 0;
    double right = 0;
    double lowest = 0;
    // Takes the scaling back out of x, since the layout matrix will apply it. At scaling 0.5, an x
    // of 3.5 is 7 here.
    auto objectPoint = [&]() { return QPointF(x / scaling, y); };
    for (auto item : array.aitems()) {
        if (item.isNumber()) {
            // Adjustments are thousandths of the font size, subtracted from the position: -250 at
            // size 12 gives a shift of 3.
            const double shift = -item.getNumericValue() / 1000 * size;
            // A wide gap reads as a space between words, as text extraction makes it.
            if (-item.getNumericValue() >= 250 && !laid.text.isEmpty() && !laid.text.back().isSpace()) {
                laid.text += QLatin1Char(' ');
                laid.characters.push_back({QStringLiteral(" "), -1, true, {}});
            }
            if (font.vertical) {
                y -= shift;
            } else {
                x += shift * scaling;
            }
            continue;
        }
        if (!item.isString()) {
            continue;
        }
        // One fragment per string. Its matrix is fixed before the glyphs advance, so it marks
        // where the string begins, after the adjustments preceding it.
        PdfTextFragment fragment;
        fragment.matrix = QTransform::fromTranslate(objectPoint().x(), objectPoint().y()) * laid.matrix;
        for (const auto& glyph : font.decode(item.getStringValue())) {
            const double width = glyph.width * font.widthScale / 1000 * size;
            const double spacing = start.charSpacing + (glyph.wordSpace ? start.wordSpacing : 0);
            const QPointF origin = objectPoint();
            QRectF box;
            if (font.vertical) {
                box = QRectF(origin.x() - size / 2, origin.y() - size, size, size);
                y -= size + spacing;
                lowest = std::min(lowest, y);
            } else {
                box = QRectF(origin.x(), bottom, width, top - bottom);
                // Scaling covers spacing as well as width: a glyph 500 wide at size 12 with
                // character spacing 1 and scaling 0.5 moves x by (6 + 1) * 0.5 = 3.5. The box
                // leaves the spacing out.
                x += (width + spacing) * scaling;
                // Negative spacing or widths can move the position backwards, so both ends are
                // tracked. The box's right edge is included because the last glyph may reach past
                // the final position.
                left = std::min(left, x / scaling);
                right = std::max(right, std::max(x / scaling, box.right()));
            }
            fragment.text += glyph.unicode;
            laid.text += glyph.unicode;
            laid.characters.push_back({glyph.unicode, -1, false, laid.matrix.map(QPolygonF(box))});
        }
        laid.fragments.push_back(std::move(fragment));
    }
    const QRectF extent = font.vertical ? QRectF(-size / 2, lowest, size, -lowest)
                                        : QRectF(left, bottom, right - left, top - bottom);
    laid.quad = laid.matrix.map(QPolygonF(extent));
    // Uses the start's text matrix without scaling or rise, as x is already scaled and rise must
    // not build up from one string to the next.
    laid.endTextMatrix = QTransform::fromTranslate(x, y) * start.textMatrix;
    laid.endMatrix = QTransform(scaling, 0, 0, 1, 0, 0) * laid.endTextMatrix;
    return laid;
}

// Walks one container. The path holds the pickable numbers leading to it. Once terminal is set,
// the path stops growing and objects keep the logical value handed in, so everything inside counts
// as one pickable thing. State comes by value, so a form's changes do not reach its caller.
void PdfTextEngine::run(QPDFObjectHandle container, QPDFObjectHandle inherited, State state,
                        const QTransform& containerTransform, std::vector<int> path, bool terminal,
                        QPDFObjectHandle logical, int depth) {
    auto resources = bv::resourcesOf(container, inherited);
    // Held for the whole walk: the content, the pickables and the entries found in them are
    // references into this object.
    const std::shared_ptr<const Parsed> parsedContainer = parsed(container);
    const bv::Content& content = parsedContainer->content;
    const Pickables& pickables = parsedContainer->pickables;

    std::vector<State> saved;
    std::vector<PdfTextMark> marks;
    QTransform textMatrix;
    QTransform lineMatrix;
    // Yields a null object when the resources, the category or the name is unusable, so callers
    // can go on without checks of their own.
    auto category = [&](const char* key, QPDFObjectHandle name) {
        if (!resources.isDictionary() || !name.isName() || !resources.getKey(key).isDictionary()) {
            return QPDFObjectHandle::newNull();
        }
        return resources.getKey(key).getKey(name.getName());
    };
    // Moves from the start of the current line, not from where the last string ended.
    auto nextLine = [&](double tx, double ty) {
        lineMatrix = QTransform::fromTranslate(tx, ty) * lineMatrix;
        textMatrix = lineMatrix;
    };

    for (const auto& instruction : content.instructions) {
        const std::string& op = instruction.operatorName;
        auto& operands = instruction.operands;
        // Where a branch tests the operand count, a malformed instruction fails the test, falls
        // through the chain and changes nothing: a Tf with one operand leaves the earlier font in
        // force.
        if (op == "q") {
            saved.push_back(state);
        } else if (op == "Q") {
            if (!saved.empty()) {
                state = saved.back();
                saved.pop_back();
            }
        } else if (op == "cm" && operands.size() == 6) {
            // The new matrix goes on the left because it applies before the transform already in
            // force.
            state.ctm = matrixOf(operands, 0) * state.ctm;
        } else if (op == "BT") {
            // Resets just the two matrices; font, spacing and leading carry over from one text
            // block to the next.
            textMatrix = QTransform();
            lineMatrix = QTransform();
        } else if (op == "Tf" && operands.size() == 2) {
            state.font = category("/Font", operands[0]);
            // Loading waits until text is shown, so a font that is selected but not used costs
            // nothing.
            state.pdfFont = nullptr;
            state.fontSize = numberOf(operands[1]);
        } else if (op == "gs" && operands.size() == 1) {
            auto graphics = category("/ExtGState", operands[0]);
            if (graphics.isDictionary() && graphics.getKey("/Font").isArray() &&
                graphics.getKey("/Font").getArrayNItems() == 2) {
                state.font = graphics.getKey("/Font").getArrayItem(0);
                state.pdfFont = nullptr;
                state.fontSize = numberOf(graphics.getKey("/Font").getArrayItem(1));
            }
        } else if (op == "Tc" && operands.size() == 1) {
            state.charSpacing = numberOf(operands[0]);
        } else if (op == "Tw" && operands.size() == 1) {
            state.wordSpacing = numberOf(operands[0]);
        } else if (op == "Tz" && operands.size() == 1) {
            state.horizontalScaling = numberOf(operands[0]) / 100;
        } else if (op == "TL" && operands.size() == 1) {
            state.leading = numberOf(operands[0]);
        } else if (op == "Ts" && operands.size() == 1) {
            state.rise = numberOf(operands[0]);
        } else if (op == "Tr" && operands.size() == 1) {
            // Out-of-range modes stay out of range (and draw nothing) without overflowing an int.
            state.renderMode = static_cast<int>(std::clamp(numberOf(operands[0]), -1.0, 8.0));
        } else if (op == "Td" && operands.size() == 2) {
            nextLine(numberOf(operands[0]), numberOf(operands[1]));
        } else if (op == "TD" && operands.size() == 2) {
            // TD also sets the leading: "0 -14 TD" makes it 14, and a following T* moves down by
            // another 14.
            state.leading = -numberOf(operands[1]);
            nextLine(numberOf(operands[0]), numberOf(operands[1]));
        } else if (op == "Tm" && operands.size() == 6) {
            lineMatrix = matrixOf(operands, 0);
            textMatrix = lineMatrix;
        } else if (op == "T*") {
            nextLine(0, -state.leading);
        } else if (op == "BMC" && operands.size() == 1 && operands[0].isName()) {
            // Pushed even without properties, so that the matching EMC removes this mark and not
            // an enclosing one.
            marks.push_back({operands[0].getName(), QPDFObjectHandle::newNull()});
        } else if (op == "BDC" && operands.size() == 2 && operands[0].isName()) {
            auto properties = operands[1];
            if (properties.isName()) {
                properties = category("/Properties", properties);
            }
            marks.push_back({operands[0].getName(), properties});
        } else if (op == "EMC") {
            if (!marks.empty()) {
                marks.pop_back();
            }
        } else if (bv::isTextShowing(instruction)) {
            if (op == "\"" && operands.size() == 3) {
                // These spacings stay in the state and so apply to later strings too.
                state.wordSpacing = numberOf(operands[0]);
                state.charSpacing = numberOf(operands[1]);
            }
            if (op == "'" || op == "\"") {
                nextLine(0, -state.leading);
            }
            if (operands.empty()) {
                continue;
            }
            if (!state.pdfFont) {
                state.pdfFont = fontFor(state.font);
            }
            const auto* entry = pickables.at(instruction.begin);
            if (entry == nullptr) {
                continue;
            }
            // Taken before the text matrix advances, so it describes where this string starts.
            PdfTextStart start{textMatrix,        lineMatrix,        state.ctm,
                               state.charSpacing, state.wordSpacing, state.horizontalScaling,
                               state.rise,        state.fontSize,    state.pdfFont};
            // The text is the last operand of the showing operators, after the two spacings in the
            // case of the double quote. A lone string is wrapped in an array so that layout
            // handles a single form of input.
            auto shown = operands.back();
            auto array =
                shown.isArray() ? shown : QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{shown});
            PdfTextLayout laid = layout(start, array);
            textMatrix = laid.endTextMatrix;

            PdfTextObject object;
            object.path = path;
            object.logical = logical;
            // With a form as number 3 on the page and text as number 2 inside it, the path is {3,
            // 2}. Inside a terminal form it stays {3}, shared by all the text there.
            if (!terminal) {
                object.path.push_back(entry->number);
                if (entry->span) {
                    object.logical = category("/Properties", entry->spanName);
                }
            }
            object.marks = marks;
            object.matrix = laid.matrix;
            object.containerTransform = containerTransform;
            // The object's matrix ends in the container's space; placement and quad go on to the
            // page's space.
            object.placement = laid.matrix * containerTransform;
            object.quad = containerTransform.map(laid.quad);
            object.font = state.font;
            object.fontName = withoutSubsetTag(state.pdfFont->baseFont);
            if (object.fontName.empty()) {
                object.fontName = "Helvetica";
            }
            object.fontSize = state.fontSize;
            object.renderMode = state.renderMode;
            object.text = laid.text;
            object.endMatrix = laid.endMatrix;
            object.lineMatrix = lineMatrix;
            object.ctm = state.ctm;
            object.horizontalScaling = start.horizontalScaling;
            // Fragments are kept for array operands; for a lone string they stay empty.
            if (shown.isArray()) {
                object.fragments = std::move(laid.fragments);
            }
            // The index the object receives when it is pushed below. Nothing may be added to the
            // objects in between, or the characters would point to the wrong one.
            const int index = static_cast<int>(objects_.size());
            for (auto& character : laid.characters) {
                character.object = index;
                character.quad = containerTransform.map(character.quad);
                characters_.push_back(std::move(character));
            }
            objects_.push_back(std::move(object));
            starts_.push_back(start);
        } else if (op == "Do" && operands.size() == 1) {
            auto form = bv::formXObjectOf(resources, instruction);
            const auto* entry = pickables.at(instruction.begin);
            // The depth limit ends forms that draw themselves. The budget bounds the total: three
            // levels of forms, with ten drawings at each, would already mean 10 + 100 + 1000 =
            // 1110 walks.
            if (!form.isStream() || depth + 1 > kMaximumDepth || formBudget_ <= 0 || entry == nullptr) {
                continue;
            }
            --formBudget_;
            const QTransform formMatrix = matrixOf(form.getDict().getKey("/Matrix")) * state.ctm;
            const QTransform inner = formMatrix * containerTransform;
            std::vector<int> innerPath = path;
            bool innerTerminal = terminal;
            QPDFObjectHandle innerLogical = logical;
            if (!terminal) {
                innerPath.push_back(entry->number);
                if (form.getDict().getKey("/BVLogical").isString()) {
                    innerTerminal = true;
                    innerLogical = form.getDict();
                }
            }
            State formState = state;
            // The current transform is already part of the inner one. Keeping it here would apply
            // it twice: a shift of 100 would place the form's text at 200.
            formState.ctm = QTransform();
            const size_t first = objects_.size();
            try {
                run(form, resources, formState, inner, innerPath, innerTerminal, innerLogical, depth + 1);
            } catch (const std::exception&) {
                // A damaged form shows nothing; the page's own text still counts.
            }
            // Runs where the walk enters a terminal form, and covers objects from forms nested in
            // it. They all take the form's own transform as placement, since the form is picked as
            // a whole.
            if (innerTerminal && !terminal) {
                for (size_t i = first; i < objects_.size(); ++i) {
                    objects_[i].placement = inner;
                }
            }
        }
    }
}

// Returns the first character whose bounding box holds the point, else the nearest one within the
// tolerance, else -1. The tolerance applies to each axis separately, while nearness is the sum of
// both distances: 2 across and 1 up counts as 3.
int PdfTextEngine::characterAt(QPointF point, double tolerance) const {
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < characters_.size(); ++i) {
        const auto& character = characters_[i];
        if (character.generated || character.quad.isEmpty()) {
            continue;
        }
        const QRectF box = character.quad.boundingRect();
        if (box.contains(point)) {
            return static_cast<int>(i);
        }
        if (!box.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point)) {
            continue;
        }
        const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
        const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
        if (dx + dy < best) {
            best = dx + dy;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// A character's object wins directly unless it carries /ActualText, whose glyphs need not match
// what is read. In that case, or when no character is near, whole object quads are tested.
int PdfTextEngine::hit(QPointF point) const {
    const int index = characterAt(point, 3);
    const int candidate = index >= 0 ? characters_[static_cast<size_t>(index)].object : -1;
    if (candidate >= 0 && !hasActualText(objects_[static_cast<size_t>(candidate)])) {
        return candidate;
    }
    int result = -1;
    for (size_t i = 0; i < objects_.size(); ++i) {
        const auto& object = objects_[i];
        // With no character near the point, objects without /ActualText are ruled out, so empty
        // space inside their quads is not a hit.
        if (index < 0 && !hasActualText(object)) {
            continue;
        }
        if (object.quad.containsPoint(point, Qt::WindingFill)) {
            result = static_cast<int>(i);
        }
        // Later objects replace earlier ones, as they are drawn on top, but the search stops once
        // the character's own object contains the point.
        if (result >= 0 && result == candidate) {
            break;
        }
    }
    return result;
}

}  // namespace brimvale
