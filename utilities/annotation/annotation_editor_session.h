#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace brimvale {

class Pasteboard;
class UtilityAnnotationDocument;
class UtilityAnnotationEditorView;

// One open annotation editor: its window, the document made from the screenshot, the caller's
// save handler and the controller's close notice. The window is the session itself; closing it
// in any way (Save, Cancel, the close button, closeAllEditors) calls `didClose` once, and never
// asks about the edits. The editor writes no file: Save hands the edited image to `onSave`.
// Main thread; kept alive by the controller while open.
class UtilityAnnotationEditorSession : public QWidget {
    Q_OBJECT

public:
    // Takes the edited image; throws an Error (its sentence is shown) when it cannot keep it.
    using SaveHandler = std::function<void(const QImage&)>;

    UtilityAnnotationEditorSession(QImage image, SaveHandler onSave, std::function<void()> didClose,
                                   Pasteboard& pasteboard);
    ~UtilityAnnotationEditorSession() override;

    UtilityAnnotationDocument& document() const { return *document_; }
    UtilityAnnotationEditorView& view() const { return *view_; }

    // Renders the edit with its crop and hands it to the handler; closes the window when the
    // handler keeps it, else says why in a message over the window and stays open.
    void save();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<UtilityAnnotationDocument> document_;
    SaveHandler onSave_;
    std::function<void()> didClose_;
    UtilityAnnotationEditorView* view_;
};

}  // namespace brimvale
