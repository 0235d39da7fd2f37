#pragma once

#include "foundation/theme/adaptive_color.h"
#include "json/engine/json_formatted_output.h"
#include "json/views/json_text_view.h"

#include <QSyntaxHighlighter>
#include <QWidget>

#include <memory>

namespace brimvale {

// Colours a formatted text from its tokens, resolving the palette when it runs; the view runs it
// again when the appearance changes.
class JSONTokenHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit JSONTokenHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

    void setOutput(std::shared_ptr<const JSONFormattedOutput> output) { output_ = std::move(output); }

protected:
    void highlightBlock(const QString& text) override;

private:
    std::shared_ptr<const JSONFormattedOutput> output_;
};

// The read-only pane of the text mode: the coloured formatted text. Its text is replaced only
// when a different output object arrives, and the reader's scroll offset is kept across that. A
// large output is shown by a JSONTextCanvas over the output's own string and line starts.
class JSONTextCanvas;

class JSONOutputView : public QWidget {
    Q_OBJECT

public:
    explicit JSONOutputView(QWidget* parent = nullptr);

    void setOutput(const std::shared_ptr<const JSONFormattedOutput>& output);
    const std::shared_ptr<const JSONFormattedOutput>& output() const { return output_; }
    JSONSourceTextView* textView() const { return view_; }
    // The view of a large output, which lays out only what is on screen.
    JSONTextCanvas* canvas() const { return canvas_; }
    bool showsLargeText() const { return large_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    JSONSourceTextView* view_;
    JSONTextCanvas* canvas_;
    bool large_ = false;
    JSONTokenHighlighter* highlighter_;
    std::shared_ptr<const JSONFormattedOutput> output_;
    Appearance highlightedIn_ = Appearance::light;
};

}  // namespace brimvale
