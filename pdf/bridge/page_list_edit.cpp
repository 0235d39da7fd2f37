/*
 * Builds a new PDF from a list of (document, page) pairs by editing the first document in place
 * and copying pages of the others into it. The order matters: all sources are mended while they
 * are still whole, then pages are copied without their annotations, the outline and catalog are
 * put right, the page tree is replaced, and last come the annotations, link fixes and forms of the
 * later sources. Failures inside are thrown, so a half-made edit is never written.
 */
#include "pdf/bridge/page_list_edit.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_edit_fixups.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimvale {

namespace {

// One opened input. It owns the qpdf document that its page handles belong to, so it must live
// until the result is written.
struct PageSource {
    bv::Document document;
    std::vector<QPDFObjectHandle> pages;
    std::set<qint64> used;
    // Annotation arrays taken off the used pages of later sources, by page index; it stays empty
    // for the base, whose pages are not copied.
    std::map<qint64, QPDFObjectHandle> savedAnnots;
    bool hasPageLabels = false;
};

// Catalog keys an extracted document keeps; everything else speaks for the whole original.
const std::set<std::string>& keptCatalogKeys() {
    static const std::set<std::string> keys{"/Type",    "/Version", "/Pages", "/AcroForm", "/PageLabels",  "/Outlines",
                                            "/Names",   "/Dests",   "/Lang",  "/OutputIntents", "/OCProperties"};
    return keys;
}

// A label dictionary for plain decimal numbers; `start` is the number shown on the page where the
// label begins.
QPDFObjectHandle decimalLabel(qint64 start) {
    // qpdf 11.3 keeps its own label builder private: the dictionary is written out.
    auto label = QPDFObjectHandle::newDictionary();
    label.replaceKey("/S", QPDFObjectHandle::newName("/D"));
    label.replaceKey("/St", QPDFObjectHandle::newInteger(start));
    return label;
}

// Strips an extracted document of what belonged to the whole one. Embedded files stay if a kept
// page refers to them, through its /AF array or a file attachment annotation's /FS. `newPages` is
// passed in because the page tree still lists the old pages at this point.
void cleanExtracted(QPDF& target, const std::vector<QPDFObjectHandle>& newPages) {
    std::set<QPDFObjGen> attached;
    for (auto page : newPages) {
        auto files = page.getKey("/AF");
        if (files.isArray()) {
            for (auto& file : files.getArrayAsVector()) {
                attached.insert(file.getObjGen());
            }
        }
        auto annots = page.getKey("/Annots");
        if (annots.isArray()) {
            for (auto& annot : annots.getArrayAsVector()) {
                if (annot.isDictionary() && annot.getKey("/FS").isDictionary()) {
                    attached.insert(annot.getKey("/FS").getObjGen());
                }
            }
        }
    }
    auto catalog = target.getRoot();
    auto names = catalog.getKey("/Names");
    if (names.isDictionary()) {
        auto embedded = names.getKey("/EmbeddedFiles");
        if (embedded.isDictionary()) {
            QPDFNameTreeObjectHelper tree(embedded, target, true);
            // Names are gathered first and removed afterwards, since removing entries while
            // walking the tree would disturb the iteration.
            std::vector<std::string> dropped;
            for (auto& [name, spec] : tree) {
                if (!attached.contains(spec.getObjGen())) {
                    dropped.push_back(name);
                }
            }
            for (const auto& name : dropped) {
                tree.remove(name);
            }
            if (tree.begin() == tree.end()) {
                names.removeKey("/EmbeddedFiles");
            }
        }
        // getKeys() returns a set of its own, so keys can be removed inside the loop.
        for (const auto& key : names.getKeys()) {
            if (key != "/Dests" && key != "/EmbeddedFiles") {
                names.removeKey(key);
            }
        }
    }
    for (const auto& key : catalog.getKeys()) {
        if (!keptCatalogKeys().contains(key)) {
            catalog.removeKey(key);
        }
    }
    if (names.isDictionary() && names.getKeys().empty()) {
        catalog.removeKey("/Names");
    }
    auto form = catalog.getKey("/AcroForm");
    if (form.isDictionary()) {
        // /XFA is a second description of the whole form, in XML, and would still list fields of
        // dropped pages.
        form.removeKey("/XFA");
    }
    // The /Info dictionary holds title, author and the like of the document the pages came from.
    target.getTrailer().removeKey("/Info");
}

}  // namespace

std::optional<QByteArray> BVPDFEditPages(const QList<QByteArray>& documents, const QList<qint64>& files,
                                         const QList<qint64>& pages, PageEditMode mode) {
    if (documents.isEmpty() || pages.isEmpty() || files.size() != pages.size()) {
        return std::nullopt;
    }
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        std::vector<PageSource> sources;
        for (const QByteArray& bytes : documents) {
            PageSource source;
            source.document = bv::read(bytes);
            // The pages are hung directly under the root page node later. Values such as
            // /Resources or /MediaBox that a page inherited from a node in between would be lost
            // without this.
            source.document->pushInheritedAttributesToPage();
            source.pages = source.document->getAllPages();
            sources.push_back(std::move(source));
        }
        for (qsizetype j = 0; j < pages.size(); ++j) {
            // A file index out of range, negative ones included after the cast, makes at() throw.
            auto& source = sources.at(static_cast<size_t>(files[j]));
            const qint64 page = pages[j];
            // insert() fails on a repeated page, so a source gives each page at most once; to use
            // a page twice, the caller passes the document again as another source.
            if (page < 0 || page > std::numeric_limits<qint32>::max() ||
                page >= static_cast<qint64>(source.pages.size()) || !source.used.insert(page).second) {
                throw std::out_of_range("page list");
            }
        }
        std::vector<bv::EditSource> edits;
        std::vector<std::vector<bv::LinkFix>> linkFixes(sources.size());
        for (size_t s = 0; s < sources.size(); ++s) {
            // The edit entry borrows the document pointer and copies the handles, which still
            // refer to the same objects. `sources` must therefore not be resized from here on.
            edits.push_back({sources[s].document.get(), sources[s].pages, sources[s].used, s == 0});
            bv::mendSourceBeforeCopy(edits.back(), mode == PageEditMode::duplicate, linkFixes[s]);
        }
        for (size_t s = 0; s < sources.size(); ++s) {
            auto& source = sources[s];
            source.hasPageLabels = QPDFPageLabelDocumentHelper(*source.document).hasPageLabels();
            if (s == 0) {
                continue;
            }
            for (qint64 k : source.used) {
                auto page = source.pages[static_cast<size_t>(k)];
                auto annots = page.getKey("/Annots");
                if (annots.isArray()) {
                    // Copied back once the page itself is in the target.
                    source.savedAnnots[k] = annots;
                    // Annotations can lead to other pages, so they wait until every wanted page of
                    // the source has its copy.
                    page.removeKey("/Annots");
                }
            }
        }
        bool anyLabels = false;
        for (const auto& source : sources) {
            anyLabels = anyLabels || source.hasPageLabels;
        }

        QPDF& target = *sources.front().document;
        auto pagesNode = target.getRoot().getKey("/Pages");
        std::vector<QPDFObjectHandle> kids;
        std::vector<QPDFObjectHandle> numbers;
        for (qsizetype j = 0; j < pages.size(); ++j) {
            const size_t s = static_cast<size_t>(files[j]);
            auto& source = sources[s];
            auto page = source.pages[static_cast<size_t>(pages[j])];
            if (s > 0) {
                page = bv::copyForeign(target, page);
                // The copy of a page tree node is not a dictionary, so a damaged file that lists
                // one as a page stops the edit.
                if (!page.isDictionary()) {
                    throw std::runtime_error("page tree node as page");
                }
            }
            page.replaceKey("/Parent", pagesNode);
            kids.push_back(page);
            if (anyLabels) {
                // Asks by the page's number in its source, and must come before /PageLabels of the
                // target is replaced, as the base's labels are read from there.
                QPDFObjectHandle label =
                    QPDFPageLabelDocumentHelper(*source.document).getLabelForPage(pages[j]);
                if (label.isNull()) {
                    // A page without a label gets its place in the result: the third page, j = 2,
                    // is labelled 3.
                    label = decimalLabel(j + 1);
                } else if (s > 0) {
                    label = bv::import(target, *source.document, label);
                }
                // /Nums holds pairs of zero-based page index and label. With one pair per page, no
                // label runs on into the next page.
                numbers.push_back(QPDFObjectHandle::newInteger(j));
                numbers.push_back(label);
            }
        }
        if (anyLabels) {
            auto labels = QPDFObjectHandle::newDictionary();
            labels.replaceKey("/Nums", QPDFObjectHandle::newArray(numbers));
            target.getRoot().replaceKey("/PageLabels", labels);
        }
        auto& base = sources.front();
        const bool baseLostPages = base.used.size() < base.pages.size();
        // Otherwise the base's outline is still right and stays untouched; pages added from later
        // sources bring no outline items unless the mode is merge.
        if (mode == PageEditMode::merge || baseLostPages) {
            bv::rebuildOutline(target, edits, mode == PageEditMode::extract);
        }
        // An extract that keeps every page of the base is still the whole document, so nothing is
        // stripped.
        if (mode == PageEditMode::extract && baseLostPages) {
            cleanExtracted(target, kids);
        }
        pagesNode.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
        pagesNode.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(kids.size())));
        for (size_t k = 0; k < base.pages.size(); ++k) {
            if (!base.used.contains(static_cast<qint64>(k))) {
                // Whatever still refers to a dropped page now finds null, so the page and its
                // content are not carried into the output by a stray reference.
                target.replaceObject(base.pages[k].getObjGen(), QPDFObjectHandle::newNull());
            }
        }
        // /Kids was replaced by hand, so qpdf's own page list is out of date until it is rebuilt.
        target.updateAllPagesCache();
        for (size_t s = 1; s < sources.size(); ++s) {
            auto& source = sources[s];
            for (auto& [k, annots] : source.savedAnnots) {
                // Asking again for a page already copied gives the same copy, so the annotations
                // land on the page now in the result.
                auto copy = bv::copyForeign(target, source.pages[static_cast<size_t>(k)]);
                copy.replaceKey("/Annots", bv::import(target, *source.document, annots));
            }
            // Needs the annotations in place, since a fix names its link by page and annotation
            // index.
            bv::applyLinkFixes(target, edits[s], base.pages, linkFixes[s]);
            bv::mergeForm(target, *source.document);
            if (mode == PageEditMode::merge) {
                bv::mergeEmbeddedFiles(target, *source.document);
            }
        }
        return bv::write(target);
    });
}

}  // namespace brimvale
