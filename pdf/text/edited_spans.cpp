/*
 * Moves the content of a text form into a container's own content stream as a marked span, and
 * later clears away resources that spans and forms no longer need. embedSpan copies the form's
 * resources into the target, rewrites the content to the new names through renameResources and
 * records those names in the span's property list. pruneEditedSpans relies on that record to find
 * what a vanished span brought with it. pruneRecordedLevels does the clearing for form XObjects
 * along recorded levels.
 */
#include "pdf/text/edited_spans.h"

#include "pdf/bridge/resources.h"

namespace brimvale::bv {

namespace {

std::string unparseOperand(QPDFObjectHandle operand) {
    // Strings are written in hexadecimal so that no byte needs escaping: "A(" becomes <4128>. The
    // byte must be unsigned, or values from 128 up would give a negative index into `digits`.
    if (operand.isString()) {
        std::string text = "<";
        static const char digits[] = "0123456789abcdef";
        for (const unsigned char byte : operand.getStringValue()) {
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        return text + ">";
    }
    return operand.unparse();
}

}  // namespace

std::string renameResources(QPDFObjectHandle stream, const RenameMap& renames) {
    Content content(stream, false);
    if (renames.empty()) {
        return content.text;
    }
    // Goes from the last instruction to the first because begin and end are offsets into the text
    // as parsed. Changing /F1 to /F10 makes the text a byte longer, which shifts only what
    // follows, so the offsets still to be used stay right.
    for (auto instruction = content.instructions.rbegin(); instruction != content.instructions.rend();
         ++instruction) {
        auto category = renames.find(resourceCategory(*instruction));
        if (category == renames.end() || instruction->operands.empty()) {
            continue;
        }
        auto& operands = instruction->operands;
        // Tf has its name first, as in "/F1 12 Tf"; the other operators have it last, as in "/Im0
        // Do" or "/Span /P1 BDC". A BDC with an inline dictionary has no name there and is left as
        // it is.
        auto& naming = instruction->operatorName == "Tf" ? operands.front() : operands.back();
        if (!naming.isName()) {
            continue;
        }
        auto renamed = category->second.find(naming.getName());
        if (renamed == category->second.end()) {
            continue;
        }
        naming = QPDFObjectHandle::newName(renamed->second);
        std::string text;
        for (auto& operand : operands) {
            text += unparseOperand(operand) + " ";
        }
        text += instruction->operatorName;
        content.text.replace(instruction->begin, instruction->end - instruction->begin, text);
    }
    return content.text;
}

std::string embedSpan(Target& target, QPDFObjectHandle form, const BVPDFTextRun& run) {
    (void)run;
    auto dictionary = form.getDict();
    auto properties = QPDFObjectHandle::newDictionary();
    auto kept = QPDFObjectHandle::newDictionary();
    for (const char* key :
         {"/BVLogical", "/BVFontName", "/BVFontSize", "/BVRenderMode", "/BVParts", "/BVOriginalFont"}) {
        if (dictionary.hasKey(key)) {
            properties.replaceKey(key, dictionary.getKey(key));
        }
    }
    auto resources = dictionary.getKey("/Resources");
    if (resources.isDictionary() && resources.getKey("/Font").isDictionary() &&
        resources.getKey("/Font").hasKey("/Source")) {
        properties.replaceKey("/BVSourceFont", resources.getKey("/Font").getKey("/Source"));
    }
    RenameMap renames;
    if (resources.isDictionary()) {
        for (const auto& category : resources.getKeys()) {
            auto entries = resources.getKey(category);
            if (!entries.isDictionary()) {
                continue;
            }
            // The names are recorded per category as they are in the target, not as they were in
            // the form, since pruneEditedSpans compares them with the container's content.
            auto names = QPDFObjectHandle::newArray();
            for (const auto& name : entries.getKeys()) {
                const std::string added =
                    addResource(target.container, target.parentResources, category, entries.getKey(name));
                renames[category][name] = added;
                names.appendItem(QPDFObjectHandle::newName(added));
            }
            kept.replaceKey(category, names);
        }
    }
    properties.replaceKey("/BVResources", kept);
    const std::string name = addResource(target.container, target.parentResources, "/Properties", properties);
    // q and Q keep the span's graphics state from leaking into the content after it. The line
    // breaks separate the form's first and last tokens from them, and end a comment that closes
    // the content, which would otherwise swallow Q and EMC.
    return "/BrimvaleText " + name + " BDC q\n" + renameResources(form, renames) + "\nQ EMC";
}

void pruneRecordedLevels(const RecordedLevels& recorded) {
    // The forms of all levels are gathered before anything is pruned, so a form recorded at one
    // level is also recognised in another level's resources. Levels without a resource dictionary
    // of their own add nothing.
    std::set<QPDFObjGen> forms = recorded.pathForms;
    for (const auto& level : recorded.levels) {
        if (dictionaryOf(level.container).getKey("/Resources").isDictionary()) {
            forms.insert(level.forms.begin(), level.forms.end());
        }
    }
    if (forms.empty()) {
        return;
    }
    for (const auto& level : recorded.levels) {
        auto resources = dictionaryOf(level.container).getKey("/Resources");
        if (!resources.isDictionary() || !resources.getKey("/XObject").isDictionary()) {
            continue;
        }
        bool holds = false;
        for (auto& [name, object] : resources.getKey("/XObject").ditems()) {
            holds = holds || forms.count(object.getObjGen()) > 0;
        }
        if (holds) {
            pruneUnusedForms(level.container, resources, forms);
        }
    }
}

void pruneEditedSpans(QPDFObjectHandle object, std::set<QPDFObjGen>& visited) {
    // Ends the recursion when forms refer to each other in a circle, and handles a shared form
    // once. Direct objects all have the same number pair, so `object` should be an indirect one.
    if (!visited.insert(object.getObjGen()).second) {
        return;
    }
    auto dictionary = dictionaryOf(object);
    auto resources = dictionary.getKey("/Resources");
    if (!resources.isDictionary()) {
        return;
    }
    std::vector<std::string> edited;
    auto properties = resources.getKey("/Properties");
    if (properties.isDictionary()) {
        for (auto& [name, list] : properties.ditems()) {
            if (list.isDictionary() && list.getKey("/BVLogical").isString() &&
                list.getKey("/BVResources").isDictionary()) {
                edited.push_back(name);
            }
        }
    }
    if (!edited.empty()) {
        UsedNames used;
        VisitedObjects walked;
        collectUsedNames(object, resources, used, walked);
        UsedNames dropped;
        for (const auto& name : edited) {
            // A span whose property name still occurs in the content is kept whole. For the
            // others, the property list and the resources it recorded become candidates for
            // removal.
            if (used["/Properties"].count(name) > 0) {
                continue;
            }
            dropped["/Properties"].insert(name);
            for (auto& [category, names] : properties.getKey(name).getKey("/BVResources").ditems()) {
                if (!names.isArray()) {
                    continue;
                }
                for (auto item : names.aitems()) {
                    if (item.isName()) {
                        dropped[category].insert(item.getName());
                    }
                }
            }
        }
        // The resource dictionary may be shared with other pages or forms, so both it and each
        // changed category are copied before names are removed; otherwise those others would lose
        // entries they still use.
        auto copy = resources.shallowCopy();
        for (const auto& [category, names] : dropped) {
            auto entries = copy.getKey(category);
            if (!entries.isDictionary()) {
                continue;
            }
            auto kept = entries.shallowCopy();
            for (const auto& name : names) {
                // A candidate goes only if nothing in the content uses it: if a vanished span
                // recorded /F5 and other text still selects /F5, the font stays.
                if (used[category].count(name) == 0) {
                    kept.removeKey(name);
                }
            }
            copy.replaceKey(category, kept);
        }
        dictionary.replaceKey("/Resources", copy);
        // The walk below goes on from the pruned copy, so forms just dropped from it are not
        // visited.
        resources = copy;
    }
    auto xobjects = resources.getKey("/XObject");
    if (xobjects.isDictionary()) {
        for (auto& [name, form] : xobjects.ditems()) {
            if (form.isStream() && form.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
                pruneEditedSpans(form, visited);
            }
        }
    }
}

}  // namespace brimvale::bv
