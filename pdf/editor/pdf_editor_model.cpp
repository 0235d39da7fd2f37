/*
 * Keeps the edited PDF as whole snapshots of its bytes, with the facts read from them, the current
 * page, the selection and the undo and redo stacks. An edit passed to rewrite changes a parsed
 * copy, whose new bytes go to commit; commit checks them, records the old state and calls
 * applySnapshot. Undo and redo reach applySnapshot through stepHistory. New bytes are opened
 * before any state changes, so a document that fails to open leaves the model as it was.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "core/error.h"
#include "foundation/localization/localized_string.h"
#include "pdf/bridge/document_io.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"

#include <QCoreApplication>

#include <algorithm>

namespace brimvale {

PdfDocumentFacts PDFEditorModel::openDocument(const QByteArray& data) {
    PdfDocumentFacts facts = readDocumentFacts(data);
    switch (facts.opening) {
        case PdfDocumentFacts::Opening::notAPdf:
            throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This file could not be opened as a PDF."));
        case PdfDocumentFacts::Opening::locked:
            throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is password locked."));
        case PdfDocumentFacts::Opening::opened:
            break;
    }
    // applySnapshot relies on this: its clamp to count - 1 needs at least one page.
    if (facts.pageCount <= 0) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF has no pages."));
    }
    return facts;
}

// Members are initialised in the order the class declares them, so document_ has to be declared
// before snapshot_, whose initialiser moves `data` away.
PDFEditorModel::PDFEditorModel(QByteArray data, std::optional<QString> path, QObject* parent)
    : QObject(parent),
      document_(openDocument(data)),
      snapshot_(PDFEditorSnapshot::make(std::move(data))),
      path_(std::move(path)) {
    if (path_) {
        savedID_ = snapshot_.id;
        savedFileData_ = snapshot_.data;
    }
}

QString PDFEditorModel::displayName() const {
    if (!path_) {
        return localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Merged PDF")));
    }
    return path_->section(QLatin1Char('/'), -1);
}

bool PDFEditorModel::hasUnsavedChanges() const {
    // Compares ids, not bytes: undoing back to the saved snapshot brings its id back, and the
    // document counts as saved again.
    return !savedID_ || *savedID_ != snapshot_.id;
}

void PDFEditorModel::refuseChanges() const {
    if (document_.encrypted || !document_.allowsChanges) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
    }
}

void PDFEditorModel::commit(const QByteArray& data, const PageSet& selection) {
    refuseChanges();
    PdfDocumentFacts opened = openDocument(data);
    // After a yes, later commits skip the question; a no cancels this edit and leaves the question
    // open for the next.
    if (document_.signedFields && !signedChangeAccepted_ && signedChangeCheck_) {
        if (!signedChangeCheck_()) {
            throw CancellationError();
        }
        signedChangeAccepted_ = true;
    }
    // The checks that can refuse the edit all come before this, so a refused or cancelled one adds
    // no history.
    undoStack_.push_back({snapshot_, page_, selected_});
    qint64 total = 0;
    for (const auto& entry : undoStack_) {
        total += entry.snapshot.data.size();
    }
    // The newest entry always stays, however large.
    while (undoStack_.size() >= 2 && (undoStack_.size() > kHistoryLimit || total > kHistoryByteLimit)) {
        total -= undoStack_.front().snapshot.data.size();
        undoStack_.erase(undoStack_.begin());
    }
    redoStack_.clear();
    const int page = selection.empty() ? 0 : *selection.begin();
    applySnapshot(PDFEditorSnapshot::make(data), std::move(opened), page, selection);
}

void PDFEditorModel::rewrite(const PageSet& selection, const std::function<void(QPDF&)>& edit) {
    // Checked here as well as in commit, so that `edit` does not run at all on a read-only
    // document.
    refuseChanges();
    openDocument(snapshot_.data);
    const auto workingCopy = bv::read(snapshot_.data);
    edit(*workingCopy);
    std::optional<QByteArray> written;
    // Only a failure to write turns into the message below; what `edit` throws reaches the caller
    // unchanged.
    try {
        written = bv::write(*workingCopy);
    } catch (const std::exception&) {
    }
    const auto rewritten = written ? BVPDFRewrite(*written) : std::nullopt;
    if (!rewritten) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The edited PDF could not be written."));
    }
    commit(*rewritten, selection);
}

void PDFEditorModel::undo() {
    stepHistory(undoStack_, redoStack_);
}

void PDFEditorModel::redo() {
    stepHistory(redoStack_, undoStack_);
}

void PDFEditorModel::stepHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to) {
    if (from.empty()) {
        return;
    }
    HistoryEntry entry = from.back();
    PdfDocumentFacts opened;
    try {
        opened = openDocument(entry.snapshot.data);
    } catch (const PDFToolError&) {
        // An entry that no longer opens stays where it is and the step does nothing.
        return;
    }
    // The current state moves to the other stack with its page and selection, so the opposite step
    // can return to it.
    to.push_back({snapshot_, page_, selected_});
    from.pop_back();
    applySnapshot(std::move(entry.snapshot), std::move(opened), entry.page, entry.selection);
}

void PDFEditorModel::applySnapshot(PDFEditorSnapshot snapshot, PdfDocumentFacts document, int page,
                                   const PageSet& selection) {
    const int count = static_cast<int>(document.pageCount);
    document_ = std::move(document);
    Q_EMIT documentChanged();
    // Page 4 with selection {4}, applied to a three-page document, becomes page 2 with selection
    // {2}.
    const int clamped = std::clamp(page, 0, count - 1);
    page_ = clamped;
    Q_EMIT pageChanged();
    PageSet kept;
    for (const int index : selection) {
        if (index >= 0 && index < count) {
            kept.insert(index);
        }
    }
    setSelected(kept.empty() ? PageSet{clamped} : kept);
    selectionAnchor_ = clamped;
    // Last, so that whoever follows the snapshot finds document, page and selection in place.
    snapshot_ = std::move(snapshot);
    Q_EMIT snapshotChanged();
    Q_EMIT savedStateChanged();
}

void PDFEditorModel::setSelected(PageSet selected) {
    if (selected_ != selected) {
        selected_ = std::move(selected);
        Q_EMIT selectionChanged();
    }
}

void PDFEditorModel::selectPage(int index, bool extend, bool toggle) {
    if (index < 0 || index >= document_.pageCount) {
        return;
    }
    PageSet selected = selected_;
    // Extending wins over toggling and leaves the anchor alone: with the anchor at 2, extending to
    // 5 selects 2 to 5, and extending to 0 after that selects 0 to 2.
    if (extend) {
        selected.clear();
        for (int i = std::min(selectionAnchor_, index); i <= std::max(selectionAnchor_, index); ++i) {
            selected.insert(i);
        }
    } else if (toggle) {
        if (selected.contains(index)) {
            // The last selected page cannot be toggled off, which keeps *selected_.begin() below
            // valid.
            if (selected.size() > 1) {
                selected.erase(index);
            }
        } else {
            selected.insert(index);
        }
        selectionAnchor_ = index;
    } else {
        selected = {index};
        selectionAnchor_ = index;
    }
    setSelected(std::move(selected));
    // When `index` was just toggled off, the view moves to the first page still selected.
    setPage(selected_.contains(index) ? index : *selected_.begin());
}

void PDFEditorModel::setMode(PDFEditorMode mode) {
    // Choosing a mode also leaves the page grid and resets the tool, even when the mode is the
    // same as before.
    if (showsPages_) {
        showsPages_ = false;
        Q_EMIT showsPagesChanged();
    }
    mode_ = mode;
    Q_EMIT modeChanged();
    setTool(defaultTool(mode));
}

void PDFEditorModel::togglePageGrid() {
    // The grid opens with just the current page selected, which also becomes the anchor for
    // extending.
    if (!showsPages_) {
        selectPage(page_, false, false);
    }
    showsPages_ = !showsPages_;
    Q_EMIT showsPagesChanged();
}

void PDFEditorModel::setZoom(std::optional<double> zoom) {
    if (zoom_ != zoom) {
        zoom_ = zoom;
        Q_EMIT zoomChanged();
    }
}

void PDFEditorModel::setPage(int page) {
    if (page_ != page && page >= 0 && page < document_.pageCount) {
        page_ = page;
        Q_EMIT pageChanged();
    }
}

void PDFEditorModel::setError(std::optional<QString> error) {
    // Signalled without a comparison, so the same error twice in a row is announced twice.
    error_ = std::move(error);
    Q_EMIT errorChanged();
}

void PDFEditorModel::setSignature(std::optional<PDFHandwriting> signature) {
    signature_ = std::move(signature);
    Q_EMIT signatureChanged();
}

void PDFEditorModel::setTool(PDFEditorTool tool) {
    tool_ = tool;
    Q_EMIT toolChanged();
}

}  // namespace brimvale
