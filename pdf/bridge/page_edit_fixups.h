#pragma once

#include <QtGlobal>

#include <set>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// What a page-list edit must mend besides the page list: links, outline, named destinations and
// the open action, form fields and embedded files. Each works on one source document of the edit
// (the first one is the target every other source is copied into).
namespace brimvale::bv {

// A link of a duplicated page to a page of its own document that was not duplicated: mended once
// the page is in the target, to lead to that page of the base.
struct LinkFix {
    qint32 page = 0;
    qint32 annotation = 0;
    qint32 target = 0;
    bool viaAction = false;
};

// The pages of one source: all of them, and the indexes of those the result keeps.
struct EditSource {
    QPDF* document = nullptr;
    std::vector<QPDFObjectHandle> pages;
    std::set<qint64> used;
    bool base = false;
};

// The annotation pass of one source, before its pages are copied: links of kept pages that lead
// to dropped pages lose their destination (or, in a duplicate edit, wait for a fix); links of a
// later source get explicit destinations; fields whose widgets all lay on dropped pages leave the
// form, and radio and check-box states are renumbered. Throws "cyclic field tree".
void mendSourceBeforeCopy(const EditSource& source, bool duplicate, std::vector<LinkFix>& fixes);

// Step 11 for a later source, after its pages and annotations are in the target.
void applyLinkFixes(QPDF& target, const EditSource& source, const std::vector<QPDFObjectHandle>& basePages,
                    const std::vector<LinkFix>& fixes);
// The source's fields join the target's form under names of their own ("Name (2)").
void mergeForm(QPDF& target, QPDF& source);
// The source's embedded files join the target's under names of their own.
void mergeEmbeddedFiles(QPDF& target, QPDF& source);

// The outline of the result from the outlines of every source, with named destinations merged or
// pruned and the base's open action checked. `prune` drops items without a page destination that
// keep no children (an extract).
void rebuildOutline(QPDF& target, const std::vector<EditSource>& sources, bool prune);

// `base`, or `base (2)`, `base (3)`, …: the first not in `used`, which it joins.
std::string uniqueName(const std::string& base, std::set<std::string>& used);

}  // namespace brimvale::bv
