/*
 * Applies one form action to a PDF held in memory: the bytes are parsed, the addressed widget is
 * resolved to its field, the field's value and its widgets' states or appearances are changed, and
 * the whole document is written out again. Both entry points follow that path and differ in the
 * field types they accept. The value is written to the field object, and copies on separate widget
 * objects are removed so that they cannot contradict it. Edits touch only the parsed document, so
 * a refusal simply drops it.
 */
#include "pdf/bridge/form_write_back.h"

#include "pdf/bridge/choice_appearance.h"
#include "pdf/bridge/document_io.h"
#include "pdf/bridge/form_fields.h"

#include <set>
#include <string>
#include <vector>

namespace brimvale {

namespace {

// Without a /Kids array the field is its own single widget, both dictionaries being merged in one
// object. Otherwise only direct kids with /Subtype /Widget count: a kid that is itself a field is
// skipped, not searched.
std::vector<QPDFObjectHandle> widgetsOf(QPDFObjectHandle field) {
    auto kids = field.getKey("/Kids");
    if (!kids.isArray()) {
        return {field};
    }
    std::vector<QPDFObjectHandle> widgets;
    for (auto& kid : kids.getArrayAsVector()) {
        if (kid.isDictionary() && kid.getKey("/Subtype").isNameAndEquals("/Widget")) {
            widgets.push_back(kid);
        }
    }
    return widgets;
}

// Direct objects all carry the same empty object id, so comparing ids alone would make any two of
// them equal. Requiring both to be indirect means that a direct object matches nothing, not even
// itself.
bool sameObject(QPDFObjectHandle a, QPDFObjectHandle b) {
    return a.isIndirect() && b.isIndirect() && a.getObjGen() == b.getObjGen();
}

bool clickButton(QPDFFormFieldObjectHelper field, QPDFObjectHandle widget, bool radio) {
    auto ap = widget.getKey("/AP");
    auto normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
    if (!normal.isDictionary()) {
        return false;
    }
    // getKeys is ordered by the names' bytes.
    std::string onState;
    // The first name other than /Off is the on-state: keys /Off and /Yes give /Yes.
    for (const auto& key : normal.getKeys()) {
        if (key != "/Off") {
            onState = key;
            break;
        }
    }
    if (onState.empty()) {
        return false;
    }
    // The widget's own /AS tells whether this very button is lit. The field's value, possibly
    // inherited, is asked only when /AS is not a name.
    auto as = widget.getKey("/AS");
    auto current = as.isName() ? as : field.getInheritableFieldValue("/V");
    const bool on = current.isName() && current.getName() == onState;
    const int flags = field.getFlags();
    bool newOn = !on;
    // Clicking a lit radio button would clear it; with this flag it stays lit, so the group never
    // ends up empty through a click.
    if (radio && on && (flags & bv::kFieldNoToggleToOff)) {
        newOn = true;
    }
    // Check boxes that share an on-state name switch together. Radio buttons do so only with the
    // unison flag; otherwise just the clicked one lights up.
    const bool unison = radio ? (flags & bv::kFieldRadiosInUnison) != 0 : true;
    auto fieldObject = field.getObjectHandle();
    fieldObject.replaceKey("/V", QPDFObjectHandle::newName(newOn ? onState : "/Off"));
    // Every widget is set, not only the clicked one, so that the rest of a group goes out. With
    // on-states /A and /B, a click on /B stores /B in the field; the first widget has no /B in its
    // /N and gets /Off.
    for (auto& other : widgetsOf(fieldObject)) {
        auto otherAp = other.getKey("/AP");
        auto otherNormal = otherAp.isDictionary() ? otherAp.getKey("/N") : QPDFObjectHandle::newNull();
        const bool turnsOn = newOn && (unison || sameObject(other, widget)) && otherNormal.isDictionary() &&
                             otherNormal.hasKey(onState);
        other.replaceKey("/AS", QPDFObjectHandle::newName(turnsOn ? onState : "/Off"));
        // In a merged field and widget this is the object that has just received /V, so removing
        // it there would lose the new value.
        if (!sameObject(other, fieldObject)) {
            other.removeKey("/V");
        }
    }
    return true;
}

// Checks all the requested values before the first change, so a false result leaves the field as
// it was.
bool selectChoices(QPDF& pdf, QPDFFormFieldObjectHelper field, const QStringList& values) {
    const auto options = bv::choiceOptions(field);
    std::set<std::string> requested;
    for (const auto& value : values) {
        requested.insert(value.toStdString());
    }
    std::vector<QPDFObjectHandle> recorded;
    std::vector<QPDFObjectHandle> indexes;
    std::set<int> selected;
    std::string displayText;
    for (const auto& option : options) {
        // Erasing a match strikes it off the request, so what remains afterwards is unknown to the
        // options. Results follow the options' order: with options a, b, c, a request for c and a
        // records a, c and shows the text of c.
        if (requested.erase(option.exportValue)) {
            recorded.push_back(QPDFObjectHandle::newUnicodeString(option.exportValue));
            indexes.push_back(QPDFObjectHandle::newInteger(option.optIndex));
            selected.insert(option.optIndex);
            displayText = option.displayText;
        }
    }
    const int flags = field.getFlags();
    // Free text must be the sole value: "x" alone is accepted, "a" with "x" is refused even if "a"
    // is an option.
    if (requested.size() == 1 && (flags & bv::kFieldEdit) && values.size() == 1) {
        const std::string text = values.front().toStdString();
        recorded.push_back(QPDFObjectHandle::newUnicodeString(text));
        displayText = text;
    } else {
        if (!requested.empty()) {
            return false;
        }
        // A multi-select field may be left with nothing selected; /V then becomes an empty array.
        if (!(flags & bv::kFieldMultiSelect) && recorded.size() != 1) {
            return false;
        }
    }
    auto fieldObject = field.getObjectHandle();
    // Set directly: qpdf's setV would ask viewers to regenerate appearances, which are drawn here.
    fieldObject.replaceKey("/V",
                           recorded.size() == 1 ? recorded.front() : QPDFObjectHandle::newArray(recorded));
    // Free text and an empty selection have no option index, and an old /I would still point at
    // the previous choice.
    if (indexes.empty()) {
        fieldObject.removeKey("/I");
    } else {
        fieldObject.replaceKey("/I", QPDFObjectHandle::newArray(indexes));
    }
    for (auto& widget : widgetsOf(fieldObject)) {
        if (!sameObject(widget, fieldObject)) {
            widget.removeKey("/V");
            widget.removeKey("/I");
        }
        bv::buildChoiceAppearance(pdf, field, widget, options, selected, displayText);
    }
    return true;
}

}  // namespace

std::optional<QByteArray> BVPDFSetFormValues(const QByteArray& document, qint64 page, qint64 annotation,
                                             const QStringList& values, std::optional<int> objectNumber) {
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        auto pdf = bv::read(document);
        auto widget =
            bv::widgetAt(*pdf, static_cast<long>(page), static_cast<long>(annotation), objectNumber);
        auto field = bv::fieldOfWidget(*pdf, widget);
        if (!widget.getKey("/Subtype").isNameAndEquals("/Widget") || field.isNull() ||
            (field.getFlags() & bv::kFieldReadOnly)) {
            return std::nullopt;
        }
        const std::string type = field.getFieldType();
        const int flags = field.getFlags();
        bool done = false;
        // Push buttons keep no value to switch. They and the other field types leave `done` false
        // and end as a refusal.
        if (type == "/Btn" && !(flags & bv::kFieldPushButton)) {
            done = clickButton(field, widget, (flags & bv::kFieldRadio) != 0);
        } else if (type == "/Ch") {
            done = selectChoices(*pdf, field, values);
        }
        if (!done) {
            return std::nullopt;
        }
        return bv::write(*pdf);
    });
}

std::optional<QByteArray> BVPDFSetTextFieldValue(const QByteArray& document, qint64 page, qint64 annotation,
                                                 const QString& text, std::optional<int> objectNumber) {
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        auto pdf = bv::read(document);
        auto widget =
            bv::widgetAt(*pdf, static_cast<long>(page), static_cast<long>(annotation), objectNumber);
        auto field = bv::fieldOfWidget(*pdf, widget);
        if (!widget.getKey("/Subtype").isNameAndEquals("/Widget") || field.isNull() ||
            (field.getFlags() & bv::kFieldReadOnly) || field.getFieldType() != "/Tx") {
            return std::nullopt;
        }
        const std::string value = text.toStdString();
        auto fieldObject = field.getObjectHandle();
        // An empty text is stored as an empty string; the key is not removed.
        fieldObject.replaceKey("/V", QPDFObjectHandle::newUnicodeString(value));
        for (auto& other : widgetsOf(fieldObject)) {
            if (!sameObject(other, fieldObject)) {
                other.removeKey("/V");
            }
            bv::buildTextFieldAppearance(*pdf, field, other, value);
        }
        return bv::write(*pdf);
    });
}

}  // namespace brimvale
