#pragma once

#include <QPlainTextEdit>

namespace brimvale {

// The read-only text of a log session. It never lays the whole log out again for new output:
// it appends the new tail and deletes the lines the session cut from the front, in one edit
// block, and keeps the reader's place (following the end only when the reader was there).
class ContainerLogView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ContainerLogView(QWidget* parent = nullptr);

    // `text` is the session's whole text; `trimmed` the UTF-16 units it cut from its front in
    // this generation.
    void display(const QString& text, int generation, qint64 trimmed);

private:
    struct Shown {
        int generation = -1;
        qint64 trimmed = 0;
        qint64 length = 0;
    };

    Shown shown_;
};

}  // namespace brimvale
