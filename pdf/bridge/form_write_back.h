#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// One user action on a check box, radio button or choice field, applied to the document's bytes.
namespace brimvale {

// Switches the button behind annotation `annotation` of page `page` (`values` unused), or sets the
// choice field's value to the export values in `values` (or, for an editable combo box, one free
// text) and draws its widgets anew. `objectNumber`, when given, must be the annotation's object.
// Nothing, and the caller's bytes unchanged, for every refusal: unreadable or encrypted bytes, no
// widget at the address, no field, a read-only field, a text field or push button, a button
// without an on-state, values that are not options, a single-choice field given none or several.
std::optional<QByteArray> BVPDFSetFormValues(const QByteArray& document, qint64 page, qint64 annotation,
                                             const QStringList& values,
                                             std::optional<int> objectNumber = std::nullopt);

// Sets the text field behind the annotation to `text` (empty clears it) and draws its widgets anew.
// Nothing for the refusals above, and for a field that is not a text field.
std::optional<QByteArray> BVPDFSetTextFieldValue(const QByteArray& document, qint64 page, qint64 annotation,
                                                 const QString& text,
                                                 std::optional<int> objectNumber = std::nullopt);

}  // namespace brimvale
