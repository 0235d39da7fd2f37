/*
 * Keeps a user-ordered list of file paths and hands it to a callback when the action button is
 * pressed. The entries vector is the single source for the display: adding, moving and removing
 * change the vector first and then rebuild the row widgets from it, which also decides whether the
 * action button is enabled. Paths enter from the constructor, the file chooser or a drop on the
 * list, and all of them pass through the same add step. The sheet closes as accepted only after
 * the callback returns without throwing.
 */
#include "pdf/editor/window/pdf_file_order_sheet.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Keeps only URLs that name local files, in the order the drag carries them. A web link is
// skipped, so a drag of nothing but links gives an empty list, which the drop handler treats as a
// refusal.
QStringList droppedFiles(const QMimeData* mime) {
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

// Builds one small icon button for a row. The parent must not be null, because its style supplies
// the icon; the parent also owns the button, so the button goes away with its row.
QToolButton* rowButton(QStyle::StandardPixmap icon, const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(14, 14));
    return button;
}

}  // namespace

// The order of steps matters here. Adding the initial paths rebuilds the rows, which uses the row
// layout and the action button, so it comes last, after both exist.
PDFFileOrderSheet::PDFFileOrderSheet(const QStringList& paths, bool merging, Actions actions, QWidget* parent)
    : QDialog(parent), merging_(merging), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("pdfFileOrderSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(465);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    // The layout holds the dialog at its size hint, so the sheet grows when the error label
    // appears and the user can't resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    title_ = new QLabel(this);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    column->addWidget(title_);

    note_ = new QLabel(this);
    note_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note_);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("fileList"));
    // The 48 is the left and right margins of 24 each: 465 - 48 = 417 for the list, and 417 + 48
    // fills the sheet's width again.
    scroll->setFixedSize(465 - 48, 160);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("fileRows"));
    // A faint rounded well behind the rows, in either appearance.
    list_->setAttribute(Qt::WA_StyledBackground);
    list_->setStyleSheet(QStringLiteral("QWidget#fileRows { background: rgba(128, 128, 128, 22); border-radius: 6px; }"));
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The list widget was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    // The whole list takes dropped files; it shows no highlight while a drag hovers.
    scroll->viewport()->setAcceptDrops(true);
    // Drag events arrive at the viewport, not at the dialog, so the sheet has to watch it through
    // an event filter.
    scroll->viewport()->installEventFilter(this);
    column->addWidget(scroll);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #d70015;"));
    // Plain text keeps markup characters in a message literal, instead of letting the label read
    // them as rich text.
    error_->setTextFormat(Qt::PlainText);
    error_->hide();
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    addButton_ = new QPushButton(this);
    addButton_->setObjectName(QStringLiteral("addFiles"));
    // In a dialog, an auto-default button becomes the default while it has focus. With that off
    // here and on Cancel, Enter stays with the action button.
    addButton_->setAutoDefault(false);
    connect(addButton_, &QPushButton::clicked, this, [this] {
        if (actions_.chooseFiles) {
            add(actions_.chooseFiles());
        }
    });
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    actionButton_ = new QPushButton(this);
    actionButton_->setObjectName(QStringLiteral("action"));
    actionButton_->setDefault(true);
    connect(actionButton_, &QPushButton::clicked, this, &PDFFileOrderSheet::runAction);
    buttons->addWidget(addButton_);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(actionButton_);
    column->addLayout(buttons);

    retranslate();
    add(paths);
}

QStringList PDFFileOrderSheet::paths() const {
    QStringList paths;
    for (const Entry& entry : entries_) {
        paths.append(entry.path);
    }
    return paths;
}

QString PDFFileOrderSheet::error() const {
    // Tests the explicit hidden flag rather than visibility on screen, so a message can be read
    // even while the sheet itself is not shown.
    return error_->isHidden() ? QString() : error_->text();
}

// Each path gets a fresh id, so duplicates stay separate entries. An empty list, as from a
// cancelled chooser, adds nothing and merely rebuilds the same rows.
void PDFFileOrderSheet::add(const QStringList& paths) {
    for (const QString& path : paths) {
        entries_.push_back({QUuid::createUuid(), path});
    }
    rebuildRows();
}

// Swaps whole entries, so an id travels with its path. With three entries, index 2 trades places
// with index 1, while 0, 3 and negative values do nothing.
void PDFFileOrderSheet::moveEarlier(int index) {
    if (index > 0 && index < static_cast<int>(entries_.size())) {
        std::swap(entries_[static_cast<size_t>(index)], entries_[static_cast<size_t>(index - 1)]);
        rebuildRows();
    }
}

void PDFFileOrderSheet::moveLater(int index) {
    // The last entry has nothing after it: with three entries, index 1 gives 2 < 3 and moves,
    // while index 2 gives 3 < 3 and is ignored.
    if (index >= 0 && index + 1 < static_cast<int>(entries_.size())) {
        std::swap(entries_[static_cast<size_t>(index)], entries_[static_cast<size_t>(index + 1)]);
        rebuildRows();
    }
}

void PDFFileOrderSheet::remove(int index) {
    if (index >= 0 && index < static_cast<int>(entries_.size())) {
        entries_.erase(entries_.begin() + index);
        rebuildRows();
    }
}

void PDFFileOrderSheet::runAction() {
    // This method is public and can be called without the button, so the minimum is checked here
    // as well as in the button's enabled state: two files to merge, one to append.
    if (static_cast<int>(entries_.size()) < minimumEntries()) {
        return;
    }
    try {
        if (actions_.complete) {
            actions_.complete(paths());
        }
    } catch (const CancellationError&) {
        // The user declined the change: the sheet stays as it was.
        return;
    } catch (const Error& error) {
        // The list stays as it is, so the user can change it and try again.
        error_->setText(error.message());
        error_->show();
        return;
    }
    accept();
}

// Discards the row widgets and builds new ones from the entries. Object names and click handlers
// carry the position, so they must be renewed after any change in order or count.
void PDFFileOrderSheet::rebuildRows() {
    // Taking item 0 until none is left also removes the dividers and the final stretch, which has
    // no widget. Deleting a layout item doesn't delete its widget, hence the separate handling of
    // the two.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the sheet at once, so lookups find only the new rows; deleted later because
            // the click that got here may come from one of its buttons.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const int count = static_cast<int>(entries_.size());
    for (int index = 0; index < count; ++index) {
        const Entry& entry = entries_[static_cast<size_t>(index)];
        auto* row = new QWidget(list_);
        row->setObjectName(QStringLiteral("fileRow-%1").arg(index));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 10, 10, 10);
        auto* icon = new QLabel(row);
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
        line->addWidget(icon);
        auto* name = new QLabel(row);
        name->setObjectName(QStringLiteral("fileName"));
        name->setTextFormat(Qt::PlainText);
        // One line: a long name is cut at the row's end, the full path is in the tooltip.
        name->setText(QFileInfo(entry.path).fileName());
        name->setToolTip(entry.path);
        // The ignored width hint stops a long name from widening its row; the label just takes the
        // space the icon and buttons leave.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        auto* up = rowButton(QStyle::SP_ArrowUp, QStringLiteral("moveEarlier"), row);
        up->setAccessibleName(Localizer::tr("Move Earlier"));
        up->setToolTip(up->accessibleName());
        up->setEnabled(index > 0);
        // The index is captured by value and is valid only for this set of rows; the rebuild after
        // each change replaces the handler along with its button.
        connect(up, &QToolButton::clicked, this, [this, index] { moveEarlier(index); });
        auto* down = rowButton(QStyle::SP_ArrowDown, QStringLiteral("moveLater"), row);
        down->setAccessibleName(Localizer::tr("Move Later"));
        down->setToolTip(down->accessibleName());
        down->setEnabled(index + 1 < count);
        connect(down, &QToolButton::clicked, this, [this, index] { moveLater(index); });
        auto* remove = rowButton(QStyle::SP_DialogCloseButton, QStringLiteral("remove"), row);
        remove->setAccessibleName(Localizer::tr("Remove"));
        remove->setToolTip(remove->accessibleName());
        // The explicit this-> is needed because the local button variable has the same name as the
        // method and hides it.
        connect(remove, &QToolButton::clicked, this, [this, index] { this->remove(index); });
        line->addWidget(up);
        line->addWidget(down);
        line->addWidget(remove);
        rows_->addWidget(row);
        auto* divider = new QFrame(list_);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setForegroundRole(QPalette::Mid);
        rows_->addWidget(divider);
    }
    // The stretch takes up spare height, so a short list stays at the top.
    rows_->addStretch(1);
    // With one file, the button is disabled for a merge and enabled for an append.
    actionButton_->setEnabled(count >= minimumEntries());
}

void PDFFileOrderSheet::retranslate() {
    title_->setText(merging_ ? Localizer::tr("Merge PDFs") : Localizer::tr("Append Files"));
    setWindowTitle(title_->text());
    note_->setText(Localizer::tr("Files are added in the order shown."));
    addButton_->setText(Localizer::tr("Add PDFs…"));
    cancelButton_->setText(Localizer::tr("Cancel"));
    actionButton_->setText(merging_ ? Localizer::tr("Merge") : Localizer::tr("Append"));
}

// Handles drags over the list viewport. Returning true ends the event here, before the scroll
// area's own handling can see it; other event types go on to the base class.
bool PDFFileOrderSheet::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Entering only requires that the drag has URLs; whether they are local files is decided
        // at the drop.
        if (enter->mimeData()->hasUrls()) {
            enter->acceptProposedAction();
        } else {
            enter->ignore();
        }
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (move->mimeData()->hasUrls()) {
            move->acceptProposedAction();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = droppedFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
        } else {
            add(paths);
            drop->acceptProposedAction();
        }
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void PDFFileOrderSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Row tooltips and accessible names are translated while the rows are built, so a language
        // change needs a rebuild too; the entries and their order are untouched.
        rebuildRows();
    }
    QDialog::changeEvent(event);
}

}  // namespace brimvale
