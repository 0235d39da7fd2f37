#pragma once

#include <QPointF>
#include <QString>
#include <QUuid>

#include <memory>

// The edit tool's way to the original text of a page: pick the text run under a click, then
// replace its text. The editor's model provides it once the text engine is connected; until then
// UnavailableTextRunEditing answers every pick with the "no editable text" message.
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

// Every pick fails as on a page without editable text (after the read-only check).
class UnavailableTextRunEditing : public PDFTextRunEditing {
public:
    explicit UnavailableTextRunEditing(PDFEditorModel& model) : model_(model) {}

    PDFPickedTextRun pickTextRun(int page, QPointF point) override;
    void replaceTextRun(const PDFPickedTextRun& run, const QString& text, int page,
                        const QUuid& snapshotID) override;

private:
    PDFEditorModel& model_;
};

}  // namespace brimvale
