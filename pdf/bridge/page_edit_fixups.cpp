/*
 * Keeps links, form fields, outlines, named destinations and embedded files consistent when only
 * some pages of a document are kept or pages of several documents are joined. mendSourceBeforeCopy
 * edits a source while its pages are still its own and records the links that need a page of the
 * target; applyLinkFixes fills those in once the pages are copied. mergeForm and
 * mergeEmbeddedFiles then bring over what hangs off the document root, and rebuildOutline gathers
 * the outlines and named destinations of the sources. Objects of a base source are used as they
 * are and edited in place, while those of other sources are imported into the target.
 */
#include "pdf/bridge/page_edit_fixups.h"

#include "pdf/bridge/content.h"
#include "pdf/bridge/document_io.h"

#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include <map>
#include <stdexcept>

namespace brimvale::bv {

namespace {

using Conflicts = std::map<std::string, std::map<std::string, std::string>>;

// Maps a page's object number to its position in source.pages, so that the page reference in a
// destination can be turned into an index. If a page object is listed twice, the later position
// wins.
std::map<QPDFObjGen, qint64> pageIndex(const EditSource& source) {
    std::map<QPDFObjGen, qint64> index;
    for (size_t i = 0; i < source.pages.size(); ++i) {
        index[source.pages[i].getObjGen()] = static_cast<qint64>(i);
    }
    return index;
}

// Turns a named destination into the explicit one it stands for, taking /D when the name leads to
// a dictionary. Anything else comes back unchanged, so callers still have to check that they got
// an array.
QPDFObjectHandle resolved(QPDF& document, QPDFObjectHandle destination) {
    if (destination.isString() || destination.isName()) {
        destination = QPDFOutlineDocumentHelper(document).resolveNamedDest(destination);
        if (destination.isDictionary()) {
            destination = destination.getKey("/D");
        }
    }
    return destination;
}

// Link rules for the kept pages of one source.
void mendLinks(const EditSource& source, bool duplicate, std::vector<LinkFix>& fixes) {
    const auto index = pageIndex(source);
    for (const qint64 k : source.used) {
        auto page = source.pages[static_cast<size_t>(k)];
        auto annots = page.getKey("/Annots");
        if (!annots.isArray()) {
            continue;
        }
        const int count = annots.getArrayNItems();
        for (int i = 0; i < count; ++i) {
            auto link = annots.getArrayItem(i);
            if (!link.isDictionary() || !link.getKey("/Subtype").isNameAndEquals("/Link")) {
                continue;
            }
            QPDFObjectHandle holder = link;
            std::string key = "/Dest";
            // A link's own /Dest is used before its action. holder and key remember where the
            // destination sits, so the same code can rewrite either form.
            if (!link.hasKey("/Dest")) {
                auto action = link.getKey("/A");
                if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/GoTo")) {
                    continue;
                }
                holder = action;
                key = "/D";
            }
            auto dest = resolved(*source.document, holder.getKey(key));
            if (!dest.isArray() || dest.getArrayNItems() < 1) {
                continue;
            }
            // A destination that refers to no page in source.pages is left alone, since there is
            // no index to judge it by.
            const auto found = index.find(dest.getArrayItem(0).getObjGen());
            if (found == index.end()) {
                continue;
            }
            const qint64 t = found->second;
            if (source.used.contains(t)) {
                // The explicit array replaces a name because mergeNamedDests may give that name a
                // suffix in the target, and the link would then miss it or reach another
                // document's entry.
                if (!source.base) {
                    holder.replaceKey(key, dest);
                }
            } else if (duplicate && !source.base) {
                // The page slot is emptied and the link's place recorded, for applyLinkFixes to
                // fill with the base page at the same index. Only a copy of the array is changed,
                // because the original may also serve a named destination or another link.
                auto copy = dest.shallowCopy();
                copy.setArrayItem(0, QPDFObjectHandle::newNull());
                holder.replaceKey(key, copy);
                fixes.push_back(
                    {static_cast<qint32>(k), static_cast<qint32>(i), static_cast<qint32>(t), key == "/D"});
            } else {
                // The annotation stays in /Annots without its destination. Removing it from the
                // array would shift the annotation indexes already stored in fixes. For an action,
                // the link drops /A as a whole and the action object itself is not changed.
                link.removeKey(key == "/D" ? "/A" : "/Dest");
            }
        }
    }
}

// Brings a button field back in step after some of its widgets were dropped. State names such as
// /2 can be positions among the kids, so they have to follow the widgets to their new positions.
// oldKids is the full list from before pruning and keptIndexes holds the positions in it that
// stay, in ascending order.
void renumberButtonStates(QPDFObjectHandle field, const std::vector<QPDFObjectHandle>& oldKids,
                          const std::vector<int>& keptIndexes) {
    QPDFFormFieldObjectHelper helper(field);
    if (!helper.isRadioButton() && !helper.isCheckbox()) {
        return;
    }
    // One kid that is not a plain widget, or that has a name of its own, makes the whole field
    // ineligible, because the kids are then not simply the buttons of this field.
    for (auto kid : oldKids) {
        if (!kid.isDictionary() || !kid.getKey("/Subtype").isNameAndEquals("/Widget") || kid.hasKey("/T")) {
            return;
        }
    }
    auto opt = helper.getInheritableFieldValue("/Opt");
    // State names are treated as positions only when /Opt has exactly one entry for each old kid.
    // With three kids of which 0 and 2 stay, the last widget's /2 becomes /1 and /Opt keeps its
    // entries 0 and 2. Otherwise names and /Opt are left as they are.
    const bool parallel = opt.isArray() && opt.getArrayNItems() == static_cast<int>(oldKids.size());
    auto dv = helper.getInheritableFieldValue("/DV");
    std::string value = "/Off";
    std::string defaultName = "/Off";
    std::vector<QPDFObjectHandle> options;
    for (size_t i = 0; i < keptIndexes.size(); ++i) {
        const int from = keptIndexes[i];
        auto widget = oldKids[static_cast<size_t>(from)];
        auto as = widget.getKey("/AS");
        auto ap = widget.getKey("/AP");
        auto normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
        const std::string oldName = "/" + std::to_string(from);
        const std::string newName = "/" + std::to_string(i);
        bool rename = false;
        if (parallel) {
            rename = oldName != newName && normal.isDictionary() && normal.hasKey(oldName);
            options.push_back(opt.getArrayItem(from));
        }
        // The default survives only if a kept widget has that state, and it takes the new name
        // when the state is renamed. If the widget it named is gone, it remains /Off.
        if (dv.isName() && normal.isDictionary() && normal.hasKey(dv.getName())) {
            defaultName = rename && dv.getName() == oldName ? newName : dv.getName();
        }
        if (rename) {
            // The appearance dictionary and each state dictionary are copied before the rename,
            // because other widgets may share them and still need the old names.
            auto copy = ap.shallowCopy();
            // The normal, rollover and down appearances use the same state names, so each one that
            // has the old name is renamed, and /AS below follows.
            for (const char* state : {"/N", "/R", "/D"}) {
                auto states = copy.getKey(state);
                if (states.isDictionary() && states.hasKey(oldName)) {
                    auto moved = states.shallowCopy();
                    moved.replaceKey(newName, moved.getKey(oldName));
                    moved.removeKey(oldName);
                    copy.replaceKey(state, moved);
                }
            }
            widget.replaceKey("/AP", copy);
            if (as.isName() && as.getName() == oldName) {
                widget.replaceKey("/AS", QPDFObjectHandle::newName(newName));
            }
        }
        // Read again after the rename, so that the field's value carries the new name. If several
        // kept widgets are on, the last one decides; if none is, the value is /Off.
        auto state = widget.getKey("/AS");
        if (state.isName() && state.getName() != "/Off") {
            value = state.getName();
        }
        // The value is kept on the field alone, so a widget cannot hold on to an outdated one.
        widget.removeKey("/V");
    }
    if (parallel) {
        // Written on the field itself even when /Opt came from an ancestor, whose other
        // descendants may still rely on the full list.
        field.replaceKey("/Opt", QPDFObjectHandle::newArray(options));
    }
    field.replaceKey("/V", QPDFObjectHandle::newName(value));
    if (dv.isName()) {
        field.replaceKey("/DV", QPDFObjectHandle::newName(defaultName));
    }
}

// Removes the dropped widgets below a field, depth first, and returns whether the field itself
// stays. A field without /Kids stays unless it is in removed; one with /Kids stays only if at
// least one kid does, so an empty /Kids array means it goes. The ids of the fields that stay are
// added to kept, which pruneForm uses to filter the calculation order.
bool pruneField(QPDFObjectHandle field, const std::set<QPDFObjGen>& removed, std::set<QPDFObjGen>& visiting,
                std::set<QPDFObjGen>& kept) {
    if (!field.isDictionary()) {
        return false;
    }
    const QPDFObjGen id = field.getObjGen();
    if (field.isIndirect() && removed.contains(id)) {
        return false;
    }
    auto kids = field.getKey("/Kids");
    if (!kids.isArray()) {
        kept.insert(id);
        return true;
    }
    // visiting holds just the fields on the path from the root to this one, and the id is taken
    // out again after the kids. A field that is its own ancestor therefore throws instead of
    // recursing without end, while one reached by two separate paths does not.
    if (field.isIndirect() && !visiting.insert(id).second) {
        throw std::runtime_error("cyclic field tree");
    }
    const auto oldKids = kids.getArrayAsVector();
    std::vector<QPDFObjectHandle> keptKids;
    std::vector<int> keptIndexes;
    for (size_t d = 0; d < oldKids.size(); ++d) {
        if (pruneField(oldKids[d], removed, visiting, kept)) {
            keptKids.push_back(oldKids[d]);
            keptIndexes.push_back(static_cast<int>(d));
        }
    }
    visiting.erase(id);
    // Positions shift only when some kids go and some stay. With none left the field is dropped,
    // and with all left nothing has moved.
    if (!keptKids.empty() && keptKids.size() < oldKids.size()) {
        renumberButtonStates(field, oldKids, keptIndexes);
    }
    field.replaceKey("/Kids", QPDFObjectHandle::newArray(keptKids));
    if (keptKids.empty()) {
        return false;
    }
    kept.insert(id);
    return true;
}

// Collects the widgets on the pages that are not used, then takes them out of the field tree. If
// there are none, the form is left untouched.
void pruneForm(const EditSource& source) {
    std::set<QPDFObjGen> removed;
    for (size_t k = 0; k < source.pages.size(); ++k) {
        if (source.used.contains(static_cast<qint64>(k))) {
            continue;
        }
        auto page = source.pages[k];
        auto annots = page.getKey("/Annots");
        if (!annots.isArray()) {
            continue;
        }
        for (auto annotation : annots.getArrayAsVector()) {
            // Widgets are matched with the field tree by object number, which only indirect
            // objects have.
            if (annotation.isDictionary() && annotation.isIndirect() &&
                annotation.getKey("/Subtype").isNameAndEquals("/Widget")) {
                removed.insert(annotation.getObjGen());
            }
        }
    }
    auto form = source.document->getRoot().getKey("/AcroForm");
    if (removed.empty() || !form.isDictionary() || !form.getKey("/Fields").isArray()) {
        return;
    }
    std::set<QPDFObjGen> visiting;
    std::set<QPDFObjGen> kept;
    std::vector<QPDFObjectHandle> fields;
    for (auto field : form.getKey("/Fields").getArrayAsVector()) {
        if (pruneField(field, removed, visiting, kept)) {
            fields.push_back(field);
        }
    }
    form.replaceKey("/Fields", QPDFObjectHandle::newArray(fields));
    // The calculation order refers to fields by reference, so entries for fields that were pruned
    // are taken out here as well.
    auto order = form.getKey("/CO");
    if (order.isArray()) {
        std::vector<QPDFObjectHandle> keptOrder;
        for (auto entry : order.getArrayAsVector()) {
            if (kept.contains(entry.getObjGen())) {
                keptOrder.push_back(entry);
            }
        }
        form.replaceKey("/CO", QPDFObjectHandle::newArray(keptOrder));
    }
}

// Applies the font renames recorded by mergeResources to the default appearance strings of a field
// and its descendants. If /F1 became /F1_1, then "/F1 12 Tf 0 g" turns into "/F1_1 12 Tf 0 g".
void updateDAFonts(QPDF& target, QPDFObjectHandle field, const Conflicts& conflicts,
                   std::set<QPDFObjGen>& visited) {
    if (!field.isDictionary()) {
        return;
    }
    // Stops at a field already seen. That ends cycles, and it keeps a string from being renamed
    // twice, which would go wrong where a new name is also the old name of another font.
    if (field.isIndirect() && !visited.insert(field.getObjGen()).second) {
        return;
    }
    const auto fonts = conflicts.find("/Font");
    auto da = field.getKey("/DA");
    if (da.isString() && fonts != conflicts.end()) {
        std::string text = da.getStringValue();
        const Content parsed(target, text, false);
        // Goes from the last instruction to the first, because a replacement may change the length
        // of the text and the begin and end offsets of the instructions before it must still hold.
        for (auto it = parsed.instructions.rbegin(); it != parsed.instructions.rend(); ++it) {
            if (it->operatorName != "Tf" || it->operands.size() != 2 || !it->operands[0].isName()) {
                continue;
            }
            const auto renamed = fonts->second.find(it->operands[0].getName());
            if (renamed == fonts->second.end()) {
                continue;
            }
            const std::string replacement = QPDFObjectHandle::newName(renamed->second).unparse() + " " +
                                            it->operands[1].unparse() + " Tf";
            text.replace(it->begin, it->end - it->begin, replacement);
        }
        field.replaceKey("/DA", QPDFObjectHandle::newString(text));
    }
    auto kids = field.getKey("/Kids");
    if (kids.isArray()) {
        for (auto kid : kids.getArrayAsVector()) {
            updateDAFonts(target, kid, conflicts, visited);
        }
    }
}

// Tells whether a destination, given by name, as an array or in a dictionary with /D, leads to one
// of keptPages. Anything that does not resolve to a non-empty array counts as not kept.
bool isKeptDestination(const EditSource& source, const std::set<QPDFObjGen>& keptPages,
                       QPDFObjectHandle destination) {
    if (destination.isDictionary()) {
        destination = destination.getKey("/D");
    }
    destination = resolved(*source.document, destination);
    if (!destination.isArray() || destination.getArrayNItems() < 1) {
        return false;
    }
    return keptPages.contains(destination.getArrayItem(0).getObjGen());
}

struct OutlineNode {
    QPDFObjectHandle item;
    bool open = false;
    std::vector<OutlineNode> children;
};

// A base source's objects already belong to the target, so they are handed back as they are.
QPDFObjectHandle copyValue(QPDF& target, const EditSource& source, QPDFObjectHandle object) {
    return source.base ? object : import(target, *source.document, object);
}

// Gathers the outline items that stay into result, as a tree that linkOutline later turns into PDF
// links. Children are handled before their parent, because whether a heading stays can depend on
// whether any of them did.
void collectOutline(std::vector<OutlineNode>& result, QPDF& target, const EditSource& source,
                    const std::set<QPDFObjGen>& keptPages, std::vector<QPDFOutlineObjectHelper> items,
                    bool prune) {
    for (auto& item : items) {
        auto g = item.getObjectHandle();
        auto a = g.getKey("/A");
        const bool pageDestination =
            g.hasKey("/Dest") || (a.isDictionary() && a.getKey("/S").isNameAndEquals("/GoTo"));
        auto d = item.getDest();
        std::vector<OutlineNode> children;
        collectOutline(children, target, source, keptPages, item.getKids(), prune);
        // An item that leads to a page stays only if the page does. Other items, such as plain
        // headings or those with another kind of action, go only when prune is set and no child is
        // left.
        const bool keep =
            pageDestination ? isKeptDestination(source, keptPages, d) : !(prune && children.empty());
        if (!keep) {
            // The children of a dropped item move up to its level, in its place, so a kept page
            // does not lose its entry along with its parent.
            for (auto& child : children) {
                result.push_back(std::move(child));
            }
            continue;
        }
        QPDFObjectHandle made = g;
        if (!source.base) {
            made = target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            for (const char* key : {"/Title", "/C", "/F"}) {
                if (g.hasKey(key)) {
                    made.replaceKey(key, copyValue(target, source, g.getKey(key)));
                }
            }
            // A GoTo action is written as a plain /Dest, whose value is the destination itself and
            // not a name that may be renamed in the target.
            if (pageDestination) {
                made.replaceKey("/Dest", copyValue(target, source, d.isDictionary() ? d.getKey("/D") : d));
            } else if (a.isDictionary()) {
                made.replaceKey("/A", copyValue(target, source, a));
            }
        }
        result.push_back({made, item.getCount() > 0, std::move(children)});
    }
}

// Writes the parent, sibling and child references for one level and those below it, and returns
// how many items show when parent is open. The references are set or removed at each node, since
// base items still carry those of their old neighbours.
int linkOutline(QPDFObjectHandle parent, const std::vector<OutlineNode>& nodes) {
    if (nodes.empty()) {
        parent.removeKey("/First");
        parent.removeKey("/Last");
        return 0;
    }
    parent.replaceKey("/First", nodes.front().item);
    parent.replaceKey("/Last", nodes.back().item);
    int count = static_cast<int>(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto item = nodes[i].item;
        item.replaceKey("/Parent", parent);
        if (i == 0) {
            item.removeKey("/Prev");
        } else {
            item.replaceKey("/Prev", nodes[i - 1].item);
        }
        if (i + 1 == nodes.size()) {
            item.removeKey("/Next");
        } else {
            item.replaceKey("/Next", nodes[i + 1].item);
        }
        const int c = linkOutline(item, nodes[i].children);
        if (c != 0) {
            // /Count is negative for a closed item. For two siblings, the first with three leaf
            // children, an open first item gets 3 and the level returns 5; a closed one gets -3
            // and the level returns 2.
            item.replaceKey("/Count", QPDFObjectHandle::newInteger(nodes[i].open ? c : -c));
        } else {
            item.removeKey("/Count");
        }
        if (nodes[i].open) {
            count += c;
        }
    }
    return count;
}

// Handles both places where names can be kept: the /Dests dictionary of the catalog and the name
// tree under /Names. In a base source, entries that lead to dropped pages are removed in place;
// from other sources, the entries that stay are copied over under names not yet taken.
void mergeNamedDests(QPDF& target, const EditSource& source, const std::set<QPDFObjGen>& keptPages) {
    auto dests = source.document->getRoot().getKey("/Dests");
    if (dests.isDictionary()) {
        if (source.base) {
            for (const auto& key : dests.getKeys()) {
                if (!isKeptDestination(source, keptPages, dests.getKey(key))) {
                    dests.removeKey(key);
                }
            }
            if (dests.getKeys().empty()) {
                target.getRoot().removeKey("/Dests");
            }
        } else {
            auto targetDests = target.getRoot().getKey("/Dests");
            if (!targetDests.isDictionary()) {
                targetDests = QPDFObjectHandle::newDictionary();
                target.getRoot().replaceKey("/Dests", targetDests);
            }
            std::set<std::string> used;
            for (const auto& key : targetDests.getKeys()) {
                used.insert(key);
            }
            for (const auto& key : dests.getKeys()) {
                if (isKeptDestination(source, keptPages, dests.getKey(key))) {
                    // The name may gain a suffix here, which is why mendLinks and collectOutline
                    // give copied links and outline items explicit destinations.
                    targetDests.replaceKey(uniqueName(key, used),
                                           copyValue(target, source, dests.getKey(key)));
                }
            }
        }
    }
    auto names = source.document->getRoot().getKey("/Names");
    if (!names.isDictionary() || !names.getKey("/Dests").isDictionary()) {
        return;
    }
    QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), *source.document, true);
    if (source.base) {
        // Names are collected first and removed afterwards, so the tree does not change while it
        // is being iterated.
        std::vector<std::string> dropped;
        for (auto& [name, value] : tree) {
            if (!isKeptDestination(source, keptPages, value)) {
                dropped.push_back(name);
            }
        }
        for (const auto& name : dropped) {
            tree.remove(name);
        }
        if (tree.begin() == tree.end()) {
            names.removeKey("/Dests");
        }
        return;
    }
    auto targetNames = target.getRoot().getKey("/Names");
    if (!targetNames.isDictionary()) {
        targetNames = QPDFObjectHandle::newDictionary();
        target.getRoot().replaceKey("/Names", targetNames);
    }
    if (!targetNames.getKey("/Dests").isDictionary()) {
        targetNames.replaceKey("/Dests", QPDFNameTreeObjectHelper::newEmpty(target, true).getObjectHandle());
    }
    QPDFNameTreeObjectHelper targetTree(targetNames.getKey("/Dests"), target, true);
    // Loaded from the target's tree, so names added by earlier sources count as taken too.
    std::set<std::string> used;
    for (auto& [name, value] : targetTree) {
        used.insert(name);
    }
    for (auto& [name, value] : tree) {
        if (isKeptDestination(source, keptPages, value)) {
            targetTree.insert(uniqueName(name, used), copyValue(target, source, value));
        }
    }
}

}  // namespace

// Returns base, or base with the first free number from 2 on, and marks the result as used. With
// "Total" and "Total (2)" taken, "Total" gives "Total (3)".
std::string uniqueName(const std::string& base, std::set<std::string>& used) {
    std::string name = base;
    for (int n = 2; used.contains(name); ++n) {
        name = base + " (" + std::to_string(n) + ")";
    }
    used.insert(name);
    return name;
}

// Has to run before the pages are copied, because the copies take over the mended links and
// fields. The entries added to fixes belong to this source and are later passed to applyLinkFixes
// with it.
void mendSourceBeforeCopy(const EditSource& source, bool duplicate, std::vector<LinkFix>& fixes) {
    mendLinks(source, duplicate, fixes);
    pruneForm(source);
}

// Puts a base page into each destination that mendLinks left without one. fix.target is an index
// into the source's pages, so basePages must list the matching pages in the same order. An index
// out of range throws.
void applyLinkFixes(QPDF& target, const EditSource& source, const std::vector<QPDFObjectHandle>& basePages,
                    const std::vector<LinkFix>& fixes) {
    for (const auto& fix : fixes) {
        auto page = copyForeign(target, source.pages.at(static_cast<size_t>(fix.page)));
        auto link = page.getKey("/Annots").getArrayItem(fix.annotation);
        auto dest = fix.viaAction ? link.getKey("/A").getKey("/D") : link.getKey("/Dest");
        if (fix.target < 0 || fix.target >= static_cast<qint32>(basePages.size())) {
            throw std::out_of_range("link target");
        }
        dest.setArrayItem(0, basePages[static_cast<size_t>(fix.target)]);
    }
}

// Adds the form of source to that of target. A target without a form takes the whole form over;
// otherwise fields, resources and calculation order are merged one by one.
void mergeForm(QPDF& target, QPDF& source) {
    auto form = source.getRoot().getKey("/AcroForm");
    if (!form.isDictionary() || !form.getKey("/Fields").isArray()) {
        return;
    }
    auto targetForm = target.getRoot().getKey("/AcroForm");
    if (!targetForm.isDictionary()) {
        target.getRoot().replaceKey("/AcroForm", import(target, source, form));
        return;
    }
    auto fields = targetForm.getKey("/Fields");
    if (!fields.isArray()) {
        fields = QPDFObjectHandle::newArray();
        targetForm.replaceKey("/Fields", fields);
    }
    // Only the names of top-level fields are collected: a child's full name starts with its
    // parent's, so a unique name at the top keeps the whole subtree distinct.
    std::set<std::string> used;
    for (auto field : fields.getArrayAsVector()) {
        if (field.isDictionary() && field.getKey("/T").isString()) {
            used.insert(field.getKey("/T").getUTF8Value());
        }
    }
    Conflicts conflicts;
    auto resources = form.getKey("/DR");
    if (resources.isDictionary()) {
        auto imported = import(target, source, resources);
        imported.makeResourcesIndirect(target);
        auto targetResources = targetForm.getKey("/DR");
        if (!targetResources.isDictionary()) {
            targetResources = QPDFObjectHandle::newDictionary();
            targetForm.replaceKey("/DR", targetResources);
        }
        // Fills conflicts with the resources that had to be renamed because the target uses the
        // name for something else; updateDAFonts needs it below.
        targetResources.mergeResources(imported, &conflicts);
    }
    for (auto field : form.getKey("/Fields").getArrayAsVector()) {
        auto imported = import(target, source, field);
        if (imported.isNull()) {
            continue;
        }
        if (imported.isDictionary() && imported.getKey("/T").isString()) {
            imported.replaceKey("/T", QPDFObjectHandle::newUnicodeString(
                                          uniqueName(imported.getKey("/T").getUTF8Value(), used)));
        }
        // Fields may rely on the default appearance and alignment of their form. The target's form
        // can have different ones, so they are copied onto the field. This comes before
        // updateDAFonts, so that fonts in a copied /DA are renamed as well.
        for (const char* key : {"/DA", "/Q"}) {
            if (imported.isDictionary() && !imported.hasKey(key) && form.hasKey(key)) {
                imported.replaceKey(key, import(target, source, form.getKey(key)));
            }
        }
        if (!conflicts.empty()) {
            std::set<QPDFObjGen> visited;
            updateDAFonts(target, imported, conflicts, visited);
        }
        fields.appendItem(imported);
    }
    auto order = form.getKey("/CO");
    if (order.isArray()) {
        auto targetOrder = targetForm.getKey("/CO");
        if (!targetOrder.isArray()) {
            targetOrder = QPDFObjectHandle::newArray();
            targetForm.replaceKey("/CO", targetOrder);
        }
        for (auto entry : order.getArrayAsVector()) {
            targetOrder.appendItem(import(target, source, entry));
        }
    }
    // The flag is only ever switched on: if either form asks for appearances to be generated, the
    // merged one does.
    auto needs = form.getKey("/NeedAppearances");
    if (needs.isBool() && needs.getBoolValue()) {
        targetForm.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(true));
    }
}

// Copies the embedded files under names not yet taken in the target, then appends the source's
// associated files to the target's /AF array, which is created if there is none.
void mergeEmbeddedFiles(QPDF& target, QPDF& source) {
    QPDFEmbeddedFileDocumentHelper targetFiles(target);
    std::set<std::string> used;
    for (const auto& [name, spec] : targetFiles.getEmbeddedFiles()) {
        used.insert(name);
    }
    QPDFEmbeddedFileDocumentHelper sourceFiles(source);
    for (const auto& [name, spec] : sourceFiles.getEmbeddedFiles()) {
        auto imported = import(target, source, spec->getObjectHandle());
        if (imported.isNull()) {
            continue;
        }
        targetFiles.replaceEmbeddedFile(uniqueName(name, used), QPDFFileSpecObjectHelper(imported));
    }
    auto associated = source.getRoot().getKey("/AF");
    if (associated.isArray()) {
        auto targetAssociated = target.getRoot().getKey("/AF");
        if (!targetAssociated.isArray()) {
            targetAssociated = QPDFObjectHandle::newArray();
            target.getRoot().replaceKey("/AF", targetAssociated);
        }
        for (auto entry : associated.getArrayAsVector()) {
            targetAssociated.appendItem(import(target, source, entry));
        }
    }
}

// Collects the items of each source in the order given and links them once at the end, so the
// target gets a single outline. Each source is judged by its own kept pages, because object
// numbers mean nothing outside their document.
void rebuildOutline(QPDF& target, const std::vector<EditSource>& sources, bool prune) {
    std::vector<OutlineNode> nodes;
    for (const auto& source : sources) {
        std::set<QPDFObjGen> keptPages;
        for (const qint64 i : source.used) {
            keptPages.insert(source.pages[static_cast<size_t>(i)].getObjGen());
        }
        QPDFOutlineDocumentHelper outlines(*source.document);
        collectOutline(nodes, target, source, keptPages, outlines.getTopLevelOutlines(), prune);
        mergeNamedDests(target, source, keptPages);
        if (source.base) {
            // The open action can be a destination array or a GoTo action, and is removed when its
            // page is gone. Names that mergeNamedDests has just dropped no longer resolve, so an
            // action using one goes too.
            auto action = target.getRoot().getKey("/OpenAction");
            if ((action.isArray() && !isKeptDestination(source, keptPages, action)) ||
                (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo") &&
                 !isKeptDestination(source, keptPages, action.getKey("/D")))) {
                target.getRoot().removeKey("/OpenAction");
            }
        }
    }
    if (nodes.empty()) {
        target.getRoot().removeKey("/Outlines");
        return;
    }
    auto outlines = target.getRoot().getKey("/Outlines");
    if (!outlines.isDictionary()) {
        outlines = target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        target.getRoot().replaceKey("/Outlines", outlines);
    }
    // linkOutline also sets /First and /Last on the outline root. Its result is the number of
    // items showing over all levels, which is what the root's /Count holds.
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(linkOutline(outlines, nodes)));
}

}  // namespace brimvale::bv
