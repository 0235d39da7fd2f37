#pragma once

#include <QTextEdit>

namespace brimvale {

// A sentence shown whole however narrow its room: lines break between words, and a run longer
// than a line (a path, a file name) breaks anywhere, where a word-wrapped label would run it past
// its edge. Plain text, selectable, on the background of what holds it; as tall as its lines at
// the width it gets. Main thread.
class WrappedSentence : public QTextEdit {
    Q_OBJECT

public:
    explicit WrappedSentence(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return toPlainText(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void followPalette();
};

}  // namespace brimvale
