/*
 * Finds the form field behind an annotation and reads its options and values. BVPDFFormFields
 * drives the chain: widgetAt turns a page and position into a widget, fieldOfWidget climbs to the
 * field that holds the value, and choiceOptions and textValue turn its entries into UTF-8. The
 * helpers report bad input by throwing, and bv::guarded around the chain turns that into an empty
 * result. Positions count what countedAnnotations keeps, so its filter decides which widget a
 * number means.
 */
#include "pdf/bridge/form_fields.h"

#include "pdf/bridge/document_io.h"

#include <QStringDecoder>

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>

#include <stdexcept>

namespace brimvale {

namespace bv {

bool isRectangle(QPDFObjectHandle rect) {
    if (!rect.isArray() || rect.getArrayNItems() != 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!rect.getArrayItem(i).isNumber()) {
            return false;
        }
    }
    return true;
}

namespace {

QString checkedUtf8(const std::string& text) {
    // Stateless makes a sequence cut off at the end an error too; a stateful decoder would hold it
    // back and wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError()) {
        throw std::runtime_error("invalid text");
    }
    return decoded;
}

}  // namespace

std::vector<QPDFObjectHandle> countedAnnotations(QPDFObjectHandle page) {
    std::vector<QPDFObjectHandle> counted;
    auto annots = page.getKey("/Annots");
    if (!annots.isArray()) {
        return counted;
    }
    for (auto& annot : annots.getArrayAsVector()) {
        if (annot.isDictionary() && annot.getKey("/Subtype").isName() && isRectangle(annot.getKey("/Rect"))) {
            counted.push_back(annot);
        }
    }
    return counted;
}

QPDFObjectHandle widgetAt(QPDF& pdf, long page, long annotation, std::optional<int> objectNumber) {
    auto pages = pdf.getAllPages();
    if (page < 0 || page >= static_cast<long>(pages.size())) {
        throw std::out_of_range("page index");
    }
    // Negative positions are refused here; the cast to size_t further down would turn -1 into a
    // huge index.
    if (!pages[static_cast<size_t>(page)].getKey("/Annots").isArray() || annotation < 0) {
        throw std::runtime_error("missing annotation");
    }
    auto counted = countedAnnotations(pages[static_cast<size_t>(page)]);
    if (annotation >= static_cast<long>(counted.size())) {
        throw std::runtime_error("missing annotation");
    }
    auto widget = counted[static_cast<size_t>(annotation)];
    // A widget written directly into /Annots has object number 0, so it fails against a real
    // number.
    if (objectNumber && widget.getObjectID() != *objectNumber) {
        throw std::runtime_error("missing annotation");
    }
    return widget;
}

QPDFFormFieldObjectHelper fieldOfWidget(QPDF& pdf, QPDFObjectHandle widget) {
    auto parent = widget.getKey("/Parent");
    // This route does not look at the document's field list, so a parent missing from /AcroForm
    // /Fields is still found. A widget with its own /T is left to the helper below.
    if (!widget.hasKey("/T") && parent.isDictionary() && parent.getKey("/Kids").isArray()) {
        return QPDFFormFieldObjectHelper(parent);
    }
    QPDFAcroFormDocumentHelper form(pdf);
    return form.getFieldForAnnotation(QPDFAnnotationObjectHelper(widget));
}

std::string textValue(QPDFObjectHandle string) {
    const std::string raw = string.getStringValue();
    std::string text;
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = raw.substr(3);
    } else {
        text = string.getUTF8Value();
    }
    // Called for its throw alone; the decoded string is not used.
    checkedUtf8(text);
    return text;
}

std::vector<ChoiceOption> choiceOptions(QPDFFormFieldObjectHelper field) {
    std::vector<ChoiceOption> options;
    auto opt = field.getInheritableFieldValue("/Opt");
    if (!opt.isArray()) {
        return options;
    }
    const int count = opt.getArrayNItems();
    for (int i = 0; i < count; ++i) {
        auto entry = opt.getArrayItem(i);
        if (entry.isString()) {
            const std::string text = textValue(entry);
            // The index is the place in /Opt, not in the result: with (b) 5 (d), the number 5 is
            // skipped and (d) keeps index 2.
            options.push_back({i, text, text});
        } else if (entry.isArray() && entry.getArrayNItems() == 2 && entry.getArrayItem(0).isString() &&
                   entry.getArrayItem(1).isString()) {
            // A pair holds the export value first and the shown text second.
            options.push_back({i, textValue(entry.getArrayItem(0)), textValue(entry.getArrayItem(1))});
        }
    }
    return options;
}

}  // namespace bv

std::optional<PdfChoiceField> BVPDFFormFields(const QByteArray& document, qint64 page, qint64 annotation,
                                              std::optional<int> objectNumber) {
    return bv::guarded<std::optional<PdfChoiceField>>([&]() -> std::optional<PdfChoiceField> {
        auto pdf = bv::read(document);
        auto widget =
            bv::widgetAt(*pdf, static_cast<long>(page), static_cast<long>(annotation), objectNumber);
        auto field = bv::fieldOfWidget(*pdf, widget);
        // getFlags includes an /Ff inherited from a parent, so a read-only parent blocks its
        // widgets too.
        if (field.isNull() || field.getFieldType() != "/Ch" || (field.getFlags() & bv::kFieldReadOnly)) {
            return std::nullopt;
        }
        PdfChoiceField result;
        for (const auto& option : bv::choiceOptions(field)) {
            result.titles.append(QString::fromStdString(option.displayText));
            result.exports.append(QString::fromStdString(option.exportValue));
        }
        auto value = field.getInheritableFieldValue("/V");
        // A single choice is a string and several are an array; a missing /V leaves `selected`
        // empty, and values are not compared with the options.
        if (value.isString()) {
            result.selected.append(QString::fromStdString(bv::textValue(value)));
        } else if (value.isArray()) {
            for (auto& item : value.getArrayAsVector()) {
                if (item.isString()) {
                    result.selected.append(QString::fromStdString(bv::textValue(item)));
                }
            }
        }
        result.flags = field.getFlags();
        return result;
    });
}

}  // namespace brimvale
