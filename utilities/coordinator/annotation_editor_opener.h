#pragma once

#include <QImage>

#include <functional>

namespace brimvale {

// Opens annotation editors on screenshots and closes them all on sign-out. The editor windows
// live with the annotation area; the coordinator reaches them only through this. Main thread.
class AnnotationEditorOpener {
public:
    // Receives the edited picture; throws when it cannot be filed (the editor then stays open).
    using SaveHandler = std::function<void(const QImage& edited)>;

    virtual ~AnnotationEditorOpener() = default;
    // False when no editor could be opened.
    virtual bool openEditor(const QImage& image, SaveHandler save) = 0;
    virtual void closeAll() = 0;
};

// Opens nothing, for tests that never annotate.
class NullAnnotationEditorOpener : public AnnotationEditorOpener {
public:
    bool openEditor(const QImage&, SaveHandler) override { return false; }
    void closeAll() override {}
};

}  // namespace brimvale
