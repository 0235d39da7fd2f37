#pragma once

#include <QPointF>
#include <QString>
#include <QUuid>

#include <memory>

// The edit tool's way to the original text of a page: pick the text run under a click, then
// replace its text. ModelTextRunEditing does both through the editor's model and its text engine.
namespace brimvale {

class PDFEditorModel;

// One picked run: its current text, and whatever the engine needs to find it again.
struct PDFPickedTextRun {
    QString text;
    std::shared_ptr<const void> engineRun;
};

class PDFTextRunEditing {
public:
    virtual ~PDFTextRunEditing() = default;
    // Throws PDFToolError ("This PDF is read-only.", "Click an editable text run. …").
    virtual PDFPickedTextRun pickTextRun(int page, QPointF point) = 0;
    // Throws PDFToolError ("The document changed. Select the text again.", …); the same text
    // changes nothing.
    virtual void replaceTextRun(const PDFPickedTextRun& run, const QString& text, int page,
                                const QUuid& snapshotID) = 0;
};

// Picks and replacements through the model: the run rides along in the picked value, so the
// replacement finds exactly what was picked.
class ModelTextRunEditing : public PDFTextRunEditing {
public:
    explicit ModelTextRunEditing(PDFEditorModel& model) : model_(model) {}

    PDFPickedTextRun pickTextRun(int page, QPointF point) override;
    void replaceTextRun(const PDFPickedTextRun& run, const QString& text, int page,
                        const QUuid& snapshotID) override;

private:
    PDFEditorModel& model_;
};

}  // namespace brimvale
