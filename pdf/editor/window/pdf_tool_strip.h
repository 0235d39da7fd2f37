#pragma once

#include <QColor>
#include <QScrollArea>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace brimvale {

class PDFEditorModel;

// The row under the editor's toolbar: the tools of the current mode with, for the markup tools
// and the pen, the ink colours; on the page grid, the page actions. Rebuilt from the model when
// what it offers changes; keeps the two ink choices of its view. Main thread; owned by the view.
class PDFToolStrip : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kColorCount = 4;
    // Yellow, pink, green, blue.
    static const std::array<QColor, kColorCount>& colors();

    struct Actions {
        // Asks where to save, with a suggested name; none when cancelled.
        std::function<std::optional<QString>(const QString& suggestedName)> chooseSavePath;
        // The file panel with several PDFs allowed; empty when cancelled.
        std::function<QStringList()> chooseFiles;
    };

    PDFToolStrip(PDFEditorModel& model, Actions actions, QWidget* parent = nullptr);

    int ink() const { return ink_; }
    int penInk() const { return penInk_; }
    // The colour the canvas draws with for the current tool.
    QColor currentColor() const;

Q_SIGNALS:
    void inkChanged();
    // The Signature tool was clicked: the view opens the signature sheet; the tool changes only
    // when a signature is accepted.
    void signatureRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void addToolButtons(QHBoxLayout* row);
    void addSwatches(QHBoxLayout* row);
    void addPageActions(QHBoxLayout* row);
    void extract();
    // The file-order sheet in append mode; its files are appended to the document.
    void presentAppendSheet();
    // Runs a page action; a failure becomes the model's error.
    void guarded(const std::function<void()>& action);

    PDFEditorModel& model_;
    Actions actions_;
    int ink_ = 0;
    int penInk_ = 3;
};

}  // namespace brimvale
