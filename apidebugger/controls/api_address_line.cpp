#include "apidebugger/controls/api_address_line.h"

#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QTextBlock>
#include <QTextLayout>

namespace brimvale {

namespace {

constexpr int kMostLines = 3;
constexpr int kAddressPadding = 12;

}  // namespace

ApiAddressLine::ApiAddressLine(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setFont(tasksMonospacedFont(12.5));
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setViewportMargins(kAddressPadding, kAddressPadding, kAddressPadding, kAddressPadding);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, tasksPrimaryText.resolved());
    setPalette(palette);
    fitHeight();
}

void ApiAddressLine::setAddress(const QString& address) {
    if (toPlainText() != address) {
        setPlainText(address);
    }
    fitHeight();
}

int ApiAddressLine::lineCount() const {
    int lines = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        lines += block.layout() != nullptr ? std::max(1, block.layout()->lineCount()) : 1;
    }
    return std::max(1, lines);
}

void ApiAddressLine::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void ApiAddressLine::fitHeight() {
    const int lines = std::min(kMostLines, lineCount());
    const int text = lines * fontMetrics().lineSpacing() + 2 * static_cast<int>(document()->documentMargin());
    setFixedHeight(text + 2 * kAddressPadding + 2 * frameWidth());
}

}  // namespace brimvale
