/*
 * Implements the page operations of the editor model. Most describe the new document as an ordered
 * list of file and page pairs, have the bridge build it through editPages, and pass the bytes to
 * commit with the pages to select afterwards; rotation uses the bridge's transform instead.
 * Extracting returns its bytes without a commit, and merging puts them in a new model. The bytes
 * are complete before commit is called, so a refusal or failure on the way leaves the open
 * document as it was. Page indexes count from 0, and the selection is walked in ascending order.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "core/atomic_file.h"
#include "pdf/bridge/blank_page.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace brimvale {

namespace {

// The half-open range from `from` to from + count: (5, 2) gives {5, 6}, and a count of 0 gives an
// empty set.
PageSet consecutivePages(int from, int count) {
    PageSet pages;
    for (int i = from; i < from + count; ++i) {
        pages.insert(i);
    }
    return pages;
}

// The bridge opens no encrypted document, so a page operation on one would otherwise end in "could
// not be written"; the user is told the real reason before anything runs.
void refuseEncrypted(const PdfDocumentFacts& document) {
    if (document.encrypted) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
    }
}

}  // namespace

// The document as it stands, written as a page list for the operations to insert into or filter.
// The pairs name file 0, so callers must pass the snapshot first in the files they give editPages.
std::vector<PDFEditorModel::SourcePage> PDFEditorModel::sourcePages() const {
    std::vector<SourcePage> pages;
    for (int i = 0; i < document_.pageCount; ++i) {
        pages.push_back({0, i});
    }
    return pages;
}

// Entry n of `pages` becomes page n of the result, and its file number is an index into `files`.
// The bridge takes the pairs as two parallel lists, which must stay equally long.
QByteArray PDFEditorModel::editPages(const QList<QByteArray>& files, const std::vector<SourcePage>& pages,
                                     PageEditMode mode) {
    QList<qint64> fileIndexes;
    QList<qint64> pageIndexes;
    for (const auto& page : pages) {
        fileIndexes.append(page.file);
        pageIndexes.append(page.page);
    }
    auto result = BVPDFEditPages(files, fileIndexes, pageIndexes, mode);
    if (!result) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The edited PDF could not be written."));
    }
    return *result;
}

// Each file comes with its page count. Counts of 2 and 3 give the pairs (0,0), (0,1), (1,0),
// (1,1), (1,2): files in the order given, each with its pages in order.
QByteArray PDFEditorModel::mergeFiles(const std::vector<std::pair<QByteArray, qint64>>& files) {
    QList<QByteArray> buffers;
    std::vector<SourcePage> pages;
    for (size_t file = 0; file < files.size(); ++file) {
        buffers.append(files[file].first);
        for (qint64 page = 0; page < files[file].second; ++page) {
            pages.push_back({static_cast<int>(file), static_cast<int>(page)});
        }
    }
    return editPages(buffers, pages, PageEditMode::merge);
}

// Reads a file whose pages are to be taken over and returns its bytes with the page count. The
// document is opened just for its facts; the merge later works from the bytes.
std::pair<QByteArray, qint64> PDFEditorModel::addableFile(const QString& path) {
    std::optional<QByteArray> data = readFile(path, std::numeric_limits<qint64>::max());
    if (!data) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"),
                                  ENOENT);
    }
    const QString name = QFileInfo(path).fileName();
    PdfDocumentFacts facts;
    try {
        facts = openDocument(*data);
    } catch (const PDFToolError& refusal) {
        throw PDFToolError(refusal, name);  // which of the files chosen together
    }
    // An encrypted file is refused even if its flags allow copying, since its pages would land in
    // a document without that protection.
    if (facts.encrypted || !facts.allowsCopying) {
        throw PDFToolError(
            PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF does not allow pages to be copied.")),
            name);
    }
    return {std::move(*data), facts.pageCount};
}

void PDFEditorModel::appendFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    refuseEncrypted(document_);
    // The open document goes first, so its pages keep their indexes and the added ones start at
    // the old page count. With 5 pages, adding files of 3 and 4 selects 5 to 11.
    std::vector<std::pair<QByteArray, qint64>> files{{snapshot_.data, document_.pageCount}};
    qint64 added = 0;
    for (const QString& path : paths) {
        // Throws on the first file that cannot be used. As nothing is merged until the loop ends,
        // one bad file means that none are added.
        files.push_back(addableFile(path));
        added += files.back().second;
    }
    const int count = static_cast<int>(document_.pageCount);
    commit(mergeFiles(files), consecutivePages(count, static_cast<int>(added)));
}

void PDFEditorModel::insertBlankPage() {
    refuseEncrypted(document_);
    // The last selected page, or the current page when nothing is selected.
    const int reference = selected_.empty() ? page_ : *selected_.rbegin();
    const auto blank = blankPageDocumentLike(snapshot_.data, reference);
    if (!blank) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "A PDF page could not be copied."));
    }
    auto pages = sourcePages();
    // File 1 is the blank document and 0 its only page. After the last page, reference + 1 equals
    // the page count, which is still a valid place to insert.
    pages.insert(pages.begin() + reference + 1, SourcePage{1, 0});
    commit(editPages({snapshot_.data, *blank}, pages, PageEditMode::edit), {reference + 1});
}

void PDFEditorModel::duplicateSelectedPages() {
    refuseEncrypted(document_);
    const int reference = selected_.empty() ? page_ : *selected_.rbegin();
    const int insertion = reference + 1;
    // A set, so the copies come in document order whatever order the pages were selected in.
    const PageSet chosen = selected_.empty() ? PageSet{page_} : selected_;
    std::vector<SourcePage> copies;
    for (const int index : chosen) {
        copies.push_back({1, index});
    }
    auto pages = sourcePages();
    pages.insert(pages.begin() + insertion, copies.begin(), copies.end());
    // The snapshot is passed twice so that copies, as file 1, differ from the originals in file 0.
    // Duplicating {1, 3} of 5 pages gives (0,0) to (0,3), then (1,1), (1,3), then (0,4), with
    // pages 4 and 5 selected.
    commit(editPages({snapshot_.data, snapshot_.data}, pages, PageEditMode::duplicate),
           consecutivePages(insertion, static_cast<int>(copies.size())));
}

void PDFEditorModel::rotateSelectedPages() {
    refuseEncrypted(document_);
    std::set<qint64> indexes(selected_.begin(), selected_.end());
    const auto rotated = BVPDFTransformPages(snapshot_.data, indexes);
    if (!rotated) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The edited PDF could not be written."));
    }
    // Turning pages does not move them, so the same selection still fits and a further turn acts
    // on the same pages.
    commit(*rotated, selected_);
}

void PDFEditorModel::deleteSelectedPages() {
    // Tested first, so deleting the whole of an encrypted document reports this reason and not the
    // read-only one. It also means that at least one page is left for the index computed below.
    if (static_cast<qint64>(selected_.size()) >= document_.pageCount) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "Keep at least one page in the document."));
    }
    refuseEncrypted(document_);
    std::vector<SourcePage> pages;
    for (const auto& page : sourcePages()) {
        if (!selected_.contains(page.page)) {
            pages.push_back(page);
        }
    }
    const int first = selected_.empty() ? 0 : *selected_.begin();
    const int remaining = static_cast<int>(pages.size());
    // Selects the page that moved into the first gap, or the new last page if there is none.
    // Deleting page 0 of 3 gives min(1, 0) = 0; deleting page 4 of 5 gives min(3, 4) = 3.
    commit(editPages({snapshot_.data}, pages, PageEditMode::edit), {std::min(remaining - 1, first)});
}

// `destination` is a gap between pages as they stand before the move: 0 is in front of the first
// page, the page count behind the last.
void PDFEditorModel::moveSelectedPages(int destination) {
    if (destination < 0 || destination > document_.pageCount || selected_.empty()) {
        return;
    }
    // Selected pages in front of the gap are taken out first, which shifts the gap down by their
    // number. Moving {0, 1} to gap 3 gives 3 - 2 = 1, so five pages become 2, 0, 1, 3, 4 with {1,
    // 2} selected.
    const int below = static_cast<int>(std::count_if(
        selected_.begin(), selected_.end(), [destination](int index) { return index < destination; }));
    const int insertion = destination - below;
    const PageSet target = consecutivePages(insertion, static_cast<int>(selected_.size()));
    // Equal only when the selection is one block already in that place: page 2 moved to gap 2 or
    // gap 3 lands on 2 both times. Returning here adds no undo step.
    if (target == selected_) {
        return;
    }
    refuseEncrypted(document_);
    std::vector<SourcePage> pages;
    std::vector<SourcePage> moved;
    for (const auto& page : sourcePages()) {
        (selected_.contains(page.page) ? moved : pages).push_back(page);
    }
    pages.insert(pages.begin() + insertion, moved.begin(), moved.end());
    commit(editPages({snapshot_.data}, pages, PageEditMode::edit), target);
}

QByteArray PDFEditorModel::extractSelectedPages() const {
    // The pages would leave decrypted: an encrypted document's pages are never copied out.
    if (document_.encrypted || !document_.allowsCopying) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF does not allow pages to be copied."));
    }
    std::vector<SourcePage> pages;
    // Ascending, so the extract follows the document's order.
    for (const int index : selected_) {
        pages.push_back({0, index});
    }
    return editPages({snapshot_.data}, pages, PageEditMode::extract);
}

std::unique_ptr<PDFEditorModel> PDFEditorModel::merged(const QStringList& paths) {
    if (paths.size() < 2) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "Choose at least two PDFs to merge."));
    }
    std::vector<std::pair<QByteArray, qint64>> files;
    for (const QString& path : paths) {
        files.push_back(addableFile(path));
    }
    // Without a path the model has no file of its own, so the merge counts as unsaved until it is
    // first saved.
    auto model = std::make_unique<PDFEditorModel>(mergeFiles(files), std::nullopt);
    model->showsPages_ = true;
    return model;
}

}  // namespace brimvale
