/*
 * Works out which resource names content refers to and builds resource dictionaries from the
 * answer. collectUsedNames walks an owner's instructions and the forms, patterns, glyphs and
 * appearances that lack resources of their own; effectiveResources uses the result to cut the
 * inherited dictionary down, and addResource adds an entry to that and attaches it to the owner.
 * Content without /Resources looks its names up in the inherited dictionary, which is why that
 * dictionary is handed down unchanged through the recursion.
 */
#include "pdf/bridge/resources.h"

#include <map>

namespace brimvale::bv {

namespace {

// `firstOperand` tells where the name stands: "/F1 9 Tf" has it first, while "0.5 /P0 scn" and
// "/Span /MC0 BDC" have it last.
struct OperatorCategory {
    std::string category;
    bool firstOperand;
};

const std::map<std::string, OperatorCategory>& operatorCategories() {
    static const std::map<std::string, OperatorCategory> table{
        {"Tf", {"/Font", true}},        {"Do", {"/XObject", false}},    {"gs", {"/ExtGState", false}},
        {"sh", {"/Shading", false}},    {"CS", {"/ColorSpace", false}}, {"cs", {"/ColorSpace", false}},
        {"SCN", {"/Pattern", false}},   {"scn", {"/Pattern", false}},   {"BDC", {"/Properties", false}},
        {"DP", {"/Properties", false}},
    };
    return table;
}

bool hasOwnResources(QPDFObjectHandle object) {
    return dictionaryOf(object).isDictionary() && dictionaryOf(object).getKey("/Resources").isDictionary();
}

// Calls back into collectUsedNames with the same visited set, so an appearance shared by several
// annotations is walked once. Appearances with their own resources are skipped, since their names
// do not refer to the inherited dictionary.
void collectFromAppearances(QPDFObjectHandle page, QPDFObjectHandle inherited, UsedNames& used,
                            VisitedObjects& visited) {
    auto annotations = page.getKey("/Annots");
    if (!annotations.isArray()) {
        return;
    }
    for (auto annotation : annotations.aitems()) {
        if (!annotation.isDictionary()) {
            continue;
        }
        auto appearances = annotation.getKey("/AP");
        if (!appearances.isDictionary()) {
            continue;
        }
        for (auto& [key, entry] : appearances.ditems()) {
            // An entry is either a single stream or a dictionary of streams keyed by state, such
            // as /On and /Off of a check box. Both are brought into one list.
            std::vector<QPDFObjectHandle> streams;
            if (entry.isStream()) {
                streams.push_back(entry);
            } else if (entry.isDictionary()) {
                for (auto& [state, stream] : entry.ditems()) {
                    streams.push_back(stream);
                }
            }
            for (auto& stream : streams) {
                if (stream.isStream() && !hasOwnResources(stream)) {
                    collectUsedNames(stream, inherited, used, visited);
                }
            }
        }
    }
}

}  // namespace

QPDFObjectHandle dictionaryOf(QPDFObjectHandle object) {
    return object.isStream() ? object.getDict() : object;
}

const std::set<std::string>& resourceCategories() {
    static const std::set<std::string> categories{"/Font",    "/XObject",    "/ColorSpace", "/ExtGState",
                                                  "/Pattern", "/Properties", "/Shading"};
    return categories;
}

// Returns the dictionary itself, not a copy, so a change made through the result reaches whoever
// else shares it.
QPDFObjectHandle resourcesOf(QPDFObjectHandle owner, QPDFObjectHandle inherited) {
    auto dictionary = dictionaryOf(owner);
    if (dictionary.isDictionary()) {
        auto resources = dictionary.getKey("/Resources");
        if (resources.isDictionary()) {
            return resources;
        }
    }
    return inherited;
}

// Goes by the operator alone. A "0.2 scn" still gives /Pattern and a BDC with an inline dictionary
// still gives /Properties, so a caller has to check that the operand is a name.
std::string resourceCategory(const Instruction& instruction) {
    const auto& table = operatorCategories();
    auto found = table.find(instruction.operatorName);
    return found == table.end() ? std::string() : found->second.category;
}

QPDFObjectHandle formXObjectOf(QPDFObjectHandle resources, const Instruction& instruction) {
    if (instruction.operatorName != "Do" || instruction.operands.size() != 1 ||
        !instruction.operands[0].isName() || !resources.isDictionary()) {
        return QPDFObjectHandle::newNull();
    }
    auto xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
        return QPDFObjectHandle::newNull();
    }
    auto form = xobjects.getKey(instruction.operands[0].getName());
    if (form.isStream() && form.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
        return form;
    }
    return QPDFObjectHandle::newNull();
}

void collectUsedNames(QPDFObjectHandle owner, QPDFObjectHandle inherited, UsedNames& used,
                      VisitedObjects& visited) {
    // Marking the owner before reading it ends the recursion for a form that draws itself,
    // directly or through others.
    if (!visited.insert(owner.getObjGen()).second) {
        return;
    }
    const Content content(owner, false);
    const auto& table = operatorCategories();
    for (const auto& instruction : content.instructions) {
        // The operands of ID are the inline image's dictionary as key and value pairs: "/W 8 /CS
        // /CS0" is read at i = 0 and 2 and records /CS0. Device names are recorded too, which does
        // no harm because effectiveResources copies only names that exist.
        if (instruction.operatorName == "ID" && instruction.operands.size() > 1) {
            for (size_t i = 0; i + 1 < instruction.operands.size(); i += 2) {
                auto key = instruction.operands[i];
                auto value = instruction.operands[i + 1];
                if ((key.isNameAndEquals("/CS") || key.isNameAndEquals("/ColorSpace")) && value.isName()) {
                    used["/ColorSpace"].insert(value.getName());
                }
            }
        }
        auto row = table.find(instruction.operatorName);
        if (instruction.operands.empty() || row == table.end()) {
            continue;
        }
        const std::string& category = row->second.category;
        auto naming = row->second.firstOperand ? instruction.operands.front() : instruction.operands.back();
        if (!naming.isName()) {
            continue;
        }
        // The name is recorded even if the inherited dictionary lacks it; `resource` then stays
        // null and the steps below find nothing to follow.
        used[category].insert(naming.getName());
        QPDFObjectHandle resource = QPDFObjectHandle::newNull();
        if (inherited.isDictionary() && inherited.getKey(category).isDictionary()) {
            resource = inherited.getKey(category).getKey(naming.getName());
        }
        QPDFObjectHandle dictionary = dictionaryOf(resource);

        // Such a property list names further resources that no instruction here need mention. With
        // "/Font [/Kept]" in it, /Kept counts as a used font; otherwise pruning would drop it.
        if (category == "/Properties" && dictionary.isDictionary() &&
            dictionary.getKey("/BVLogical").isString() && dictionary.getKey("/BVResources").isDictionary()) {
            for (auto& [kept, names] : dictionary.getKey("/BVResources").ditems()) {
                if (!names.isArray()) {
                    continue;
                }
                for (auto name : names.aitems()) {
                    if (name.isName()) {
                        used[kept].insert(name.getName());
                    }
                }
            }
        }

        // Two things may need following: `font` for its glyph procedures, `examined` for a stream
        // or dictionary. A graphics state can supply both, its font as the first item of a [font
        // size] array and its soft mask group under /G. An /SMask that is the name /None gives
        // nothing to examine.
        QPDFObjectHandle font = QPDFObjectHandle::newNull();
        QPDFObjectHandle examined = resource;
        if (category == "/Font") {
            font = resource;
        } else if (category == "/ExtGState" && dictionary.isDictionary()) {
            auto fontEntry = dictionary.getKey("/Font");
            if (fontEntry.isArray() && fontEntry.getArrayNItems() == 2) {
                font = fontEntry.getArrayItem(0);
            }
            auto mask = dictionary.getKey("/SMask");
            examined = mask.isDictionary() ? mask.getKey("/G") : QPDFObjectHandle::newNull();
        }
        // Glyph procedures of a Type 3 font without /Resources draw with the inherited ones, so
        // their names count as well.
        if (font.isDictionary() && font.getKey("/Subtype").isNameAndEquals("/Type3") &&
            !font.getKey("/Resources").isDictionary() && font.getKey("/CharProcs").isDictionary()) {
            for (auto& [glyph, procedure] : font.getKey("/CharProcs").ditems()) {
                if (procedure.isStream()) {
                    collectUsedNames(procedure, inherited, used, visited);
                }
            }
        }
        if (examined.isStream()) {
            auto streamDictionary = examined.getDict();
            // Tiling patterns carry no /Form subtype and are recognised by category. Images fail
            // both tests, so their data is never parsed as content.
            if ((streamDictionary.getKey("/Subtype").isNameAndEquals("/Form") || category == "/Pattern") &&
                !streamDictionary.getKey("/Resources").isDictionary()) {
                collectUsedNames(examined, inherited, used, visited);
            }
        }
        // Images and shadings may give their colour space by name, and a shading may be a plain
        // dictionary, hence dictionaryOf.
        auto examinedDictionary = dictionaryOf(examined);
        if (examinedDictionary.isDictionary() && examinedDictionary.getKey("/ColorSpace").isName()) {
            used["/ColorSpace"].insert(examinedDictionary.getKey("/ColorSpace").getName());
        }
    }
    // To qpdf a stream is not a dictionary, so forms and glyphs end here and pages go on to their
    // annotations.
    if (owner.isDictionary()) {
        collectFromAppearances(owner, inherited, used, visited);
    }
}

// Own resources win outright: they are copied unpruned and `inherited` is ignored. The copy is
// shallow, so the category dictionaries inside are still shared.
QPDFObjectHandle effectiveResources(QPDFObjectHandle owner, QPDFObjectHandle inherited) {
    auto own = dictionaryOf(owner).getKey("/Resources");
    if (own.isDictionary()) {
        return own.shallowCopy();
    }
    auto result = QPDFObjectHandle::newDictionary();
    if (!inherited.isDictionary()) {
        return result;
    }
    UsedNames used;
    VisitedObjects visited;
    collectUsedNames(owner, inherited, used, visited);
    for (const char* name : {"/DefaultRGB", "/DefaultCMYK", "/DefaultGray"}) {
        used["/ColorSpace"].insert(name);
    }
    const auto& categories = resourceCategories();
    for (const auto& key : inherited.getKeys()) {
        auto value = inherited.getKey(key);
        // Only known categories are pruned. If /Font holds /F1 and /F2 and the content uses /F1,
        // just /F1 is kept, and a category left empty is omitted. Other entries, such as the
        // /ProcSet array, pass through whole.
        if (value.isDictionary() && categories.count(key) > 0) {
            auto kept = QPDFObjectHandle::newDictionary();
            for (const auto& name : used[key]) {
                if (value.hasKey(name)) {
                    kept.replaceKey(name, value.getKey(name));
                }
            }
            if (!kept.getKeys().empty()) {
                result.replaceKey(key, kept);
            }
        } else {
            result.replaceKey(key, value);
        }
    }
    return result;
}

std::string addResource(QPDFObjectHandle owner, QPDFObjectHandle inherited, const std::string& category,
                        QPDFObjectHandle object) {
    auto resources = effectiveResources(owner, inherited);
    auto existing = resources.getKey(category);
    // The category dictionary may still belong to other owners too, so it is copied before the new
    // name goes in.
    auto dictionary = existing.isDictionary() ? existing.shallowCopy() : QPDFObjectHandle::newDictionary();
    std::string name;
    for (long n = 0;; ++n) {
        name = "/BV" + std::to_string(n);
        if (!dictionary.hasKey(name)) {
            break;
        }
    }
    dictionary.replaceKey(name, object);
    resources.replaceKey(category, dictionary);
    dictionaryOf(owner).replaceKey("/Resources", resources);
    return name;
}

// `names` is also the visited set: a name goes in before its form is opened, so cycles end, and a
// name the caller put in beforehand is not followed. Forms with their own /Resources are not
// entered, because the same name there can mean another object.
void collectDrawnXObjects(const Content& content, QPDFObjectHandle resources, std::set<std::string>& names) {
    for (const auto& instruction : content.instructions) {
        if (instruction.operatorName != "Do" || instruction.operands.size() != 1 ||
            !instruction.operands[0].isName()) {
            continue;
        }
        if (!names.insert(instruction.operands[0].getName()).second) {
            continue;
        }
        auto form = formXObjectOf(resources, instruction);
        if (form.isStream() && !form.getDict().getKey("/Resources").isDictionary()) {
            const Content inner(form, false);
            collectDrawnXObjects(inner, resources, names);
        }
    }
}

}  // namespace brimvale::bv
