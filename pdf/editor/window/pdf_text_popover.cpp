/*
 * Shows a small popup for entering text and reports the outcome through one callback. The
 * constructor builds either a one-line field or a multi-line editor, and the other methods choose
 * their behaviour by which of the two exists. Buttons and keys all end in done, which closes the
 * popup and then calls back with the text, with nothing, or with a request to delete. Closing the
 * popup in any other way makes no call.
 */
#include "pdf/editor/window/pdf_text_popover.h"

#include "foundation/localization/localizer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace brimvale {

PDFTextPopover::PDFTextPopover(const char* title, const QString& value, bool singleLine, bool canDelete,
                               Finish finish, QWidget* parent)
    : QFrame(parent, Qt::Popup), finish_(std::move(finish)) {
    setObjectName(QStringLiteral("pdfTextPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* heading = new QLabel(Localizer::tr(title), this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    // Exactly one of line_ and editor_ is made and the other stays null; text, showAt and
    // keyPressEvent rely on that.
    if (singleLine) {
        line_ = new QLineEdit(value, this);
        line_->setObjectName(QStringLiteral("popoverText"));
        line_->setPlaceholderText(Localizer::tr("Text"));
        connect(line_, &QLineEdit::returnPressed, this, [this] { done(text(), false); });
        layout->addWidget(line_);
    } else {
        editor_ = new QPlainTextEdit(value, this);
        editor_->setObjectName(QStringLiteral("popoverText"));
        editor_->setFixedHeight(80);
        editor_->setTabChangesFocus(true);
        // The editor handles Return itself, so Ctrl+Return has to be caught before the editor sees
        // it.
        editor_->installEventFilter(this);
        layout->addWidget(editor_);
    }
    auto* row = new QHBoxLayout;
    if (canDelete) {
        auto* remove = new QPushButton(Localizer::tr("Delete"), this);
        remove->setObjectName(QStringLiteral("popoverDelete"));
        remove->setAutoDefault(false);
        connect(remove, &QPushButton::clicked, this, [this] { done(std::nullopt, true); });
        row->addWidget(remove);
    }
    row->addStretch(1);
    auto* cancel = new QPushButton(Localizer::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("popoverCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(std::nullopt, false); });
    row->addWidget(cancel);
    auto* apply = new QPushButton(Localizer::tr("Apply"), this);
    apply->setObjectName(QStringLiteral("popoverApply"));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { done(text(), false); });
    row->addWidget(apply);
    layout->addLayout(row);
}

QString PDFTextPopover::text() const {
    return line_ ? line_->text() : editor_->toPlainText();
}

void PDFTextPopover::showAt(const QPoint& anchor) {
    adjustSize();
    // Centred above the anchor with a gap of 4. For a frame 200 high and an anchor at (500, 300)
    // this gives (340, 96); on a screen whose usable area starts at y 100 the frame goes below
    // instead, at y 304.
    QPoint position(anchor.x() - width() / 2, anchor.y() - height() - 4);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        if (position.y() < area.top()) {
            position.setY(anchor.y() + 4);
        }
        // The inner max keeps the upper bound from falling under the lower one on a screen
        // narrower than the frame, which std::clamp does not allow.
        position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(position);
    show();
    if (line_) {
        line_->setFocus();
        line_->selectAll();
    } else {
        editor_->setFocus();
        editor_->moveCursor(QTextCursor::End);
    }
}

void PDFTextPopover::keyPressEvent(QKeyEvent* event) {
    // Return in the multi-line editor starts a new line; Ctrl+Return applies there.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (line_ || (event->modifiers() & Qt::ControlModifier))) {
        done(text(), false);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(std::nullopt, false);
        return;
    }
    QFrame::keyPressEvent(event);
}

bool PDFTextPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            done(text(), false);
            // Keeps the editor from handling the same key after the popup has closed.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Return in the one-line field can arrive both as returnPressed and as a key event, so the
// callback is taken out before anything else and a second call finds none. Closing only schedules
// the deletion, and the callback runs from a local after the popup is closed, so it may open
// another one.
void PDFTextPopover::done(std::optional<QString> text, bool deleting) {
    Finish finish = std::move(finish_);
    finish_ = nullptr;
    close();
    if (finish) {
        finish(std::move(text), deleting);
    }
}

}  // namespace brimvale
