#include "containers/views/container_log_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace brimvale {

namespace {

// A carriage return would become a paragraph break of its own in the document and shift every
// offset after it; it is shown as a space so the session's counts hold.
QString displayable(QString text) {
    text.replace(u'\r', u' ');
    return text;
}

}  // namespace

ContainerLogView::ContainerLogView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("containersLogText"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(tasksMonospacedFont(12.5));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(Localizer::tr("Container logs"));
    document()->setDocumentMargin(6);
    setUndoRedoEnabled(false);
}

void ContainerLogView::display(const QString& text, int generation, qint64 trimmed) {
    const qint64 length = text.size();
    const qint64 cut = trimmed - shown_.trimmed;
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum() - 24;
    const int firstVisible = cursorForPosition(QPoint(0, 0)).position();
    QTextDocument* doc = document();
    // The document's length counts one more character than the text it holds.
    const qint64 held = doc->characterCount() - 1;

    if (generation == shown_.generation && cut == 0 && length == shown_.length) {
        return;
    }
    if (generation != shown_.generation || cut < 0 || cut >= held) {
        setPlainText(displayable(text));
        shown_ = {generation, trimmed, length};
        bar->setValue(bar->maximum());
        return;
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (cut > 0) {
        cursor.setPosition(0);
        cursor.setPosition(int(cut), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const qint64 now = doc->characterCount() - 1;
    if (now < length) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(displayable(text.mid(now)));
    }
    cursor.endEditBlock();
    shown_ = {generation, trimmed, length};
    if (atEnd) {
        bar->setValue(bar->maximum());
    } else if (cut > 0) {
        // Keep the first visible line in place: its character moved back by the cut.
        const QTextBlock block = doc->findBlock(int(std::max<qint64>(firstVisible - cut, 0)));
        bar->setValue(block.firstLineNumber());
    }
}

}  // namespace brimvale
