#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>

// The form fields behind widget annotations: the lookups the read-out and the write-back share,
// and the read-out of a choice field the editor's choice popover shows.
namespace brimvale {

// A choice field as the popover needs it: option texts and export values in order, the current
// value(s) and the field's flags, unchanged.
struct PdfChoiceField {
    QStringList titles;
    QStringList exports;
    QStringList selected;
    qint64 flags = 0;
};

// The choice field behind annotation `annotation` of page `page` (both from 0, annotations counted
// as bv::countedAnnotations counts them). When `objectNumber` is given, the annotation found must be
// that object, so the editor and the bridge cannot disagree about which widget is meant. Nothing
// for unreadable or encrypted bytes, an address that finds no annotation, a widget of no field,
// a field that is not a choice field, a read-only one, or option texts that are not valid text.
std::optional<PdfChoiceField> BVPDFFormFields(const QByteArray& document, qint64 page, qint64 annotation,
                                              std::optional<int> objectNumber = std::nullopt);

namespace bv {

// Field flags (/Ff) the form code reads.
inline constexpr int kFieldReadOnly = 1;
inline constexpr int kFieldMultiline = 0x1000;
inline constexpr int kFieldNoToggleToOff = 0x4000;
inline constexpr int kFieldRadio = 0x8000;
inline constexpr int kFieldPushButton = 0x10000;
inline constexpr int kFieldCombo = 0x20000;
inline constexpr int kFieldEdit = 0x40000;
inline constexpr int kFieldMultiSelect = 0x200000;
inline constexpr int kFieldRadiosInUnison = 0x2000000;

struct ChoiceOption {
    int optIndex = 0;
    std::string exportValue;
    std::string displayText;
};

// An array of four numbers.
bool isRectangle(QPDFObjectHandle rect);

// The entries of a page's /Annots the editor and the bridge count: dictionaries with a name
// /Subtype and a /Rect of four numbers. Others are skipped, not counted.
std::vector<QPDFObjectHandle> countedAnnotations(QPDFObjectHandle page);

// Throws std::out_of_range for a page outside the document and std::runtime_error("missing
// annotation") when the page has too few counted annotations or the object number disagrees.
QPDFObjectHandle widgetAt(QPDF& pdf, long page, long annotation,
                          std::optional<int> objectNumber = std::nullopt);

// The field a widget belongs to: its parent when the widget has no /T of its own and the parent
// holds /Kids, else what qpdf's form helper finds (null when none).
QPDFFormFieldObjectHelper fieldOfWidget(QPDF& pdf, QPDFObjectHandle widget);

// The usable entries of the field's inherited /Opt. Throws std::runtime_error("invalid text") for
// a text that is not valid UTF-8 once decoded.
std::vector<ChoiceOption> choiceOptions(QPDFFormFieldObjectHelper field);

// A PDF text string as UTF-8: UTF-16 with a byte-order mark, UTF-8 with one (dropped), else
// PDFDocEncoding. Throws std::runtime_error("invalid text") when the result is not valid UTF-8.
std::string textValue(QPDFObjectHandle string);

}  // namespace bv

}  // namespace brimvale
