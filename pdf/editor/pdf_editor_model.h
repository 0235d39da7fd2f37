#pragma once

#include "pdf/bridge/document_facts.h"
#include "pdf/bridge/page_list_edit.h"
#include "pdf/editor/pdf_editor_types.h"
#include "pdf/text/text_run.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPDF;

namespace brimvale {

// The one object behind an open PDF editor window: the document as an immutable byte snapshot
// with what it is known to hold, the page selection, the reader's page and zoom, the mode and
// tool, the last error message, and the undo and redo history. Every change of the document
// arrives as complete new bytes and goes through commit(). Lives on the main thread; owned by its
// window. Operations that throw leave every part of the model as it was.
class PDFEditorModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kHistoryLimit = 24;
    static constexpr qint64 kHistoryByteLimit = 128ll * 1024 * 1024;

    // Throws the errors of openDocument; a model opened from a file starts saved.
    PDFEditorModel(QByteArray data, std::optional<QString> path, QObject* parent = nullptr);

    // Reads the bytes as a document the editor can show: throws PDFToolError when they are not a
    // PDF, need a password or hold no pages. An encrypted document that opens is returned.
    static PdfDocumentFacts openDocument(const QByteArray& data);

    const PdfDocumentFacts& document() const { return document_; }
    const PDFEditorSnapshot& snapshot() const { return snapshot_; }
    const std::optional<QString>& path() const { return path_; }
    std::optional<double> zoom() const { return zoom_; }
    int page() const { return page_; }
    const PageSet& selected() const { return selected_; }
    bool showsPages() const { return showsPages_; }
    PDFEditorMode mode() const { return mode_; }
    PDFEditorTool tool() const { return tool_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<PDFHandwriting>& signature() const { return signature_; }
    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    int undoCount() const { return static_cast<int>(undoStack_.size()); }

    // The file's name, or "Merged PDF" for a document that lives only in memory.
    QString displayName() const;
    bool hasUnsavedChanges() const;

    void commit(const QByteArray& data, const PageSet& selection);
    // Asked once, before the first change of a document whose signature fields hold signed byte
    // ranges (saving any change invalidates them); a no refuses the change with CancellationError.
    // Without a check, changes go ahead.
    void setSignedChangeCheck(std::function<bool()> check) { signedChangeCheck_ = std::move(check); }
    // A change made on a private working copy of the document; its result passes through the
    // bridge's rewrite before it is committed.
    void rewrite(const PageSet& selection, const std::function<void(QPDF&)>& edit);
    void undo();
    void redo();

    void selectPage(int index, bool extend, bool toggle);
    void setMode(PDFEditorMode mode);
    void togglePageGrid();
    void setZoom(std::optional<double> zoom);
    void setPage(int page);
    // Views show failures here and clear them when the message is dismissed.
    void setError(std::optional<QString> error);
    void setSignature(std::optional<PDFHandwriting> signature);
    void setTool(PDFEditorTool tool);

    // Writes the current snapshot to `path` (Save and Save As) and makes it the document's file.
    // A save to the document's own file is refused when another program changed it since it was
    // last read or written here.
    void save(const QString& path);
    // Writes `data` to `path`, which must not be `currentPath`; changes nothing of any model.
    static void exportCopy(const QByteArray& data, const QString& path,
                           const std::optional<QString>& currentPath);

    // A smaller copy of `data` with its images re-encoded at `quality`, or `data` itself when
    // that is not smaller; the result has the same pages. Throws "This PDF is read-only." for
    // encrypted or unreadable input and "The compressed PDF could not be written." when the
    // bridge fails. Reads no model state; any thread.
    static QByteArray compressedData(const QByteArray& data, PDFCompressionQuality quality);

    // One page of the document to build: page `page` of the `file`-th byte buffer.
    struct SourcePage {
        int file;
        int page;
        bool operator==(const SourcePage&) const = default;
    };
    // The current document's pages, in order.
    std::vector<SourcePage> sourcePages() const;
    // The bridge's page-list edit; throws "The edited PDF could not be written." when it fails.
    static QByteArray editPages(const QList<QByteArray>& files, const std::vector<SourcePage>& pages,
                                PageEditMode mode);
    // Every page of every file (bytes and page count), file after file.
    static QByteArray mergeFiles(const std::vector<std::pair<QByteArray, qint64>>& files);
    // Each operation below is one undo step, or throws and changes nothing.
    void appendFiles(const QStringList& paths);
    void insertBlankPage();
    void duplicateSelectedPages();
    void rotateSelectedPages();
    void deleteSelectedPages();
    // Moves the selected pages into the gap before page `destination` (the page count: the end).
    void moveSelectedPages(int destination);
    // A new document of the selected pages; the model stays as it is.
    QByteArray extractSelectedPages() const;
    // A new document, without a file, of every page of the files in order; it opens on the grid.
    static std::unique_ptr<PDFEditorModel> merged(const QStringList& paths);

    // Annotations (all one undo step each; positions count a page's annotations as the bridge
    // does; rectangles and points in the page's own space).
    // One markup of `subtype` ("Highlight", "Underline", "StrikeOut") per line; none: no change.
    void addMarkups(const std::vector<PDFMarkupLine>& lines, const QString& subtype, const QColor& color);
    // One ink drawing of all strokes on `page`; strokes without points: no change.
    void addInk(const std::vector<std::vector<QPointF>>& strokes, int page, const QColor& color);
    // Removes the annotation at `index` of the page; a position outside the list changes nothing.
    void removeAnnotation(int index, int page);
    // A new sticky note or free-text box at `at` (its top-left corner, kept on the page), or the
    // text of the note, box or text field at position `existing`.
    void addText(const QString& text, int page, std::optional<int> existing, bool freeText, QPointF at);
    // Switches a check box or radio button (`values` empty) or sets a choice field, through the
    // bridge. `objectNumber` is the annotation's object, checked by the bridge.
    void setFormValues(int index, int page, const QStringList& values,
                       std::optional<int> objectNumber = std::nullopt);

    // Text-run editing. The run under `point` (page space) of page `page`; throws "This PDF is
    // read-only." or "Click an editable text run. …". The caller keeps the run, the page and the
    // snapshot id current at the pick for the replacement.
    BVPDFTextRun pickTextRun(int page, QPointF point) const;
    // One undo step with the run's new text; nothing when the text is the same. Throws "The
    // document changed. Select the text again." when the snapshot is no longer `snapshotID`.
    void replaceTextRun(const BVPDFTextRun& run, const QString& text, int page, const QUuid& snapshotID);

    // The path with dot segments removed and symbolic links resolved, also for a missing file.
    static QString canonicalPath(const QString& path);

Q_SIGNALS:
    void documentChanged();
    void snapshotChanged();
    void pathChanged();
    void zoomChanged();
    void pageChanged();
    void selectionChanged();
    void showsPagesChanged();
    void modeChanged();
    void toolChanged();
    void errorChanged();
    void signatureChanged();
    // The saved state changed: hasUnsavedChanges and the history may read differently.
    void savedStateChanged();

private:
    // A document that opens only through its security handler is never changed and never written
    // decrypted: every change says "This PDF is read-only." before anything else runs.
    void refuseChanges() const;

    struct HistoryEntry {
        PDFEditorSnapshot snapshot;
        int page;
        PageSet selection;
    };

    void applySnapshot(PDFEditorSnapshot snapshot, PdfDocumentFacts document, int page,
                       const PageSet& selection);
    void stepHistory(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to);
    void setSelected(PageSet selected);
    // Reads and checks a file whose pages are to be added: its bytes and page count.
    static std::pair<QByteArray, qint64> addableFile(const QString& path);
    bool saveWriteCheck(const QString& writePath, const QString& target,
                        const std::optional<QString>& current) const;

    PdfDocumentFacts document_;
    PDFEditorSnapshot snapshot_;
    std::optional<QString> path_;
    std::optional<double> zoom_ = 1.0;
    int page_ = 0;
    PageSet selected_{0};
    bool showsPages_ = false;
    std::function<bool()> signedChangeCheck_;
    bool signedChangeAccepted_ = false;
    PDFEditorMode mode_ = PDFEditorMode::annotate;
    PDFEditorTool tool_ = PDFEditorTool::select;
    std::optional<QString> error_;
    std::optional<PDFHandwriting> signature_;
    int selectionAnchor_ = 0;
    std::optional<QUuid> savedID_;
    std::optional<QByteArray> savedFileData_;
    std::vector<HistoryEntry> undoStack_;
    std::vector<HistoryEntry> redoStack_;
};

}  // namespace brimvale
