#pragma once

#include <QString>
#include <QWidget>

namespace brimvale {

class ApiCodeEditor;

// The frame around one of the debugger's multi-line editors or file fields: a rounded rectangle
// of radius 8 in a fill colour, a 1-point line in the border colour inside it, and the content
// clipped to the rounded shape. The content's own background is turned off so the fill shows
// through; `Fill::panel` is the surface colour of the debugger's panels, `Fill::editor` the
// field colour.
class ApiEditorFrame : public QWidget {
    Q_OBJECT

public:
    enum class Fill { editor, panel };

    explicit ApiEditorFrame(QWidget* content, Fill fill = Fill::editor, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    Fill fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    Fill fill_;
};

// An example laid over the top-left corner of an empty code editor, in the field font and the
// muted colour at 70 % opacity, 11 points from the left and 8 from the top. It takes no clicks
// (they reach the editor below) and is shown exactly while the editor's text is empty and no
// input method is composing: a single space hides it.
class ApiEditorPlaceholder : public QWidget {
    Q_OBJECT

public:
    ApiEditorPlaceholder(const QString& text, ApiCodeEditor* editor);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QString text_;
    ApiCodeEditor* editor_;
};

}  // namespace brimvale
