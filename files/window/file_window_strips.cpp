/*
 * Widgets that sit around the file window's lists: a panel offering to connect, the destination
 * row with its transfer button, two permission check boxes, and the chips of added folders. The
 * first two do not touch the model: they are given a callback or an Inputs value, and clicks leave
 * through that callback or through signals. The other two hold a reference to a FileTransferModel,
 * which must outlive them; they write the user's changes into it and show its state again when it
 * signals a change. All four renew their wording on a LanguageChange event.
 */
#include "files/window/file_window_strips.h"

#include "core/error.h"
#include "files/window/file_action_style.h"
#include "files/window/file_transfer_model.h"
#include "files/window/file_window_texts.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// The panel's rounded outline on the page colour.
class DisconnectedPanel : public QWidget {
public:
    using QWidget::QWidget;

    // The centred column of texts: as wide as the panel allows, up to 360 px, so its wrapped
    // title is measured at the width it is drawn at.
    QWidget* stack = nullptr;
    // Must be set, like text, before retranslate runs; stack and connectButton may still be null,
    // as those two are tested before use.
    QLabel* title = nullptr;
    QLabel* text = nullptr;
    // Stays null when the panel is made without a connect callback.
    QPushButton* connectButton = nullptr;

    // Sets the words for the current language, then measures again, since a longer translation can
    // wrap onto more lines.
    void retranslate() {
        title->setText(Localizer::tr("Connect a remote computer"));
        text->setText(Localizer::tr("Connect to browse remote files and transfer files."));
        if (connectButton != nullptr) {
            connectButton->setText(Localizer::tr("Connect remote computer"));
        }
        fitTexts();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        fitTexts();
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel in on each side, so that the 1 px line centred on this path falls on whole
        // pixels and is not cut at the widget's edge.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, AppTheme::pageBackground.resolved());
        // The outline is the text colour at 12 % opacity, so it is taken from the palette in use
        // at each painting.
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.12);
        painter.setPen(QPen(line, 1));
        painter.drawPath(shape);
    }

private:
    // Fixes the column's width and gives wrapped labels the height that width calls for. A panel
    // 300 wide gives a column of 252; from 408 on it stays at 360; at 48 or less it is 0 and does
    // not go negative.
    void fitTexts() {
        // A resize that comes before the column is assigned has nothing to fit.
        if (stack == nullptr) {
            return;
        }
        // 48 is the left and right margin of 24 each that makeDisconnectedFilePanel sets; change
        // them together.
        const int inner = std::clamp(width() - 48, 0, 360);
        stack->setFixedWidth(inner);
        // A wrapped label in a column is otherwise given the height of its one-line hint.
        for (QLabel* label : stack->findChildren<QLabel*>()) {
            if (label->wordWrap()) {
                label->setMinimumHeight(label->heightForWidth(inner));
            }
        }
    }
};

// Font and palette are copied, changed in one property and set back, so the label keeps the rest
// of what it inherited.
QLabel* secondaryLabel(const QString& text, qreal points, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

}  // namespace

// The panel belongs to `parent` as Qt children do; with a null `parent` it is the caller's to
// delete. An empty `onConnect` gives a panel without a button.
QWidget* makeDisconnectedFilePanel(const std::function<void()>& onConnect, QWidget* parent) {
    auto* panel = new DisconnectedPanel(parent);
    panel->setObjectName(QStringLiteral("fileRemoteDisconnected"));
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(24, 24, 24, 44);
    outer->addStretch(1);
    auto* stack = new QWidget(panel);
    // Holds until fitTexts sets a fixed width, which replaces it.
    stack->setMaximumWidth(360);
    panel->stack = stack;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* icon = new TolmIcon(QStringLiteral("desktop"), 52, stack);
    icon->setColor(AppTheme::accent.resolved());
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    // The labels start without words; the retranslate call at the end supplies them.
    auto* title = new QLabel(stack);
    title->setObjectName(QStringLiteral("fileDisconnectedTitle"));
    panel->title = title;
    QFont big = title->font();
    big.setPixelSize(22);
    big.setWeight(QFont::DemiBold);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(12);
    auto* text = secondaryLabel(QString(), 10.5, stack);
    text->setObjectName(QStringLiteral("fileDisconnectedText"));
    panel->text = text;
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    if (onConnect) {
        column->addSpacing(24);
        auto* connect = new QPushButton(stack);
        panel->connectButton = connect;
        connect->setObjectName(QStringLiteral("fileRemoteConnect"));
        connect->setMaximumWidth(230 + 32);
        applyFileActionStyle(connect, true);
        // The lambda keeps its own copy of the callback, because `onConnect` is a reference that
        // may be gone by the time of a click. With `panel` as context, the connection ends with
        // the panel.
        QObject::connect(connect, &QPushButton::clicked, panel, [onConnect] { onConnect(); });
        column->addWidget(connect, 0, Qt::AlignHCenter);
    }
    outer->addWidget(stack, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // Comes last: it writes to title and text, and gives the button its words only if
    // connectButton is already assigned.
    panel->retranslate();
    return panel;
}

// The destination row is one flat button with the icon and labels laid inside it, so it is clicked
// and focused as a single control. The row and the transfer button are made once here; arrange
// puts both into either sideBySide_ or stacked_, and the other layout stays empty.
FileDestinationStrip::FileDestinationStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileDestinationStrip"));
    row_ = new QPushButton(this);
    row_->setObjectName(QStringLiteral("fileDestinationRow"));
    row_->setFlat(true);
    row_->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto* rowLayout = new QHBoxLayout(row_);
    rowLayout->setContentsMargins(4, 2, 4, 2);
    rowIcon_ = new TolmIcon(QStringLiteral("folder"), 18, row_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    rowCaption_ = secondaryLabel(QString(), 9, row_);
    rowCaption_->setObjectName(QStringLiteral("fileDestinationCaption"));
    rowText_ = new QLabel(row_);
    rowText_->setObjectName(QStringLiteral("fileDestinationText"));
    texts->addWidget(rowCaption_);
    texts->addWidget(rowText_);
    rowChange_ = new QLabel(row_);
    rowChange_->setObjectName(QStringLiteral("fileDestinationChange"));
    rowChange_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::accent.resolved().name()));
    auto* chevron = new QLabel(QStringLiteral("\u203A"), row_);
    rowLayout->addWidget(rowIcon_);
    rowLayout->addLayout(texts, 1);
    rowLayout->addWidget(rowChange_);
    rowLayout->addWidget(chevron);
    for (QWidget* child : {static_cast<QWidget*>(rowIcon_), static_cast<QWidget*>(rowCaption_),
                           static_cast<QWidget*>(rowText_), static_cast<QWidget*>(rowChange_),
                           static_cast<QWidget*>(chevron)}) {
        // Lets the pointer through to the button beneath, so the row reacts as one piece wherever
        // it is pressed.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    transfer_ = new QPushButton(this);
    transfer_->setObjectName(QStringLiteral("fileStripTransfer"));
    applyFileActionStyle(transfer_, true);
    connect(row_, &QPushButton::clicked, this, &FileDestinationStrip::destinationRequested);
    connect(transfer_, &QPushButton::clicked, this, &FileDestinationStrip::transferRequested);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    sideBySide_ = new QHBoxLayout;
    sideBySide_->setSpacing(8);
    stacked_ = new QVBoxLayout;
    stacked_->setSpacing(8);
    column->addLayout(sideBySide_);
    column->addLayout(stacked_);
    // Both layouts are still empty, so this first call places the two widgets whatever inRow_
    // holds.
    arrange();
}

// Takes the whole state at once; texts, visibility and placing are all derived from it in arrange.
void FileDestinationStrip::setInputs(const Inputs& inputs) {
    inputs_ = inputs;
    arrange();
}

// Derives what the strip shows from inputs_ and the current width. It runs on new inputs, on each
// resize and on a language change, so repeating it with nothing changed must leave the same
// result.
void FileDestinationStrip::arrange() {
    const bool remote = inputs_.side == FileSide::remote;
    const QString joined = joinedPathText(inputs_.destinationFolder, QStringLiteral(" / "));
    const QString word = remote ? Localizer::tr("Receive") : Localizer::tr("Send");
    // The row and the button side by side only when short and when both fit at their own widths.
    const QString compactLabel = Localizer::tr("%@ (%lld)", word, qint64(inputs_.count));
    // The side-by-side choice measures the short label, as that is the one shown in that case.
    const QFontMetrics metrics(transfer_->font());
    // Without a destination the prompt stands in for the path, and its width is the one measured
    // below.
    const QString shownFolder = joined.isEmpty() ? Localizer::tr("Choose destination folder") : joined;
    const int rowNeed = 44 + QFontMetrics(rowText_->font()).horizontalAdvance(shownFolder);
    const int buttonNeed = metrics.horizontalAdvance(compactLabel) + 32 + 28;
    // With a folder text 150 px wide and a button label 90 px wide, the row needs 194 and the
    // button 150; with the spacing of 8 and 24 more, the strip must be at least 376 wide. In a
    // window that is not short the two are stacked at any width.
    const bool side = inputs_.shortHeight && rowNeed + buttonNeed + 8 + 24 <= width();
    const bool compact = inputs_.shortHeight;

    rowIcon_->setName(remote ? QStringLiteral("folder") : QStringLiteral("desktopcomputer"));
    rowCaption_->setVisible(!compact);
    rowCaption_->setText(remote ? Localizer::tr("Save to this device")
                                : Localizer::tr("Send to \u00B7 %@", inputs_.peerName));
    rowText_->setText(shownFolder);
    rowChange_->setText(Localizer::tr("Change"));
    rowChange_->setVisible(!compact);
    row_->setMinimumHeight(compact ? 44 : 48);
    // The spoken name carries the direction and the folder, so a screen reader still gets them
    // when the caption is hidden.
    const QString spoken = joined.isEmpty() ? Localizer::tr("choose destination folder") : joined;
    row_->setAccessibleName(remote ? Localizer::tr("Save to this device, %@", spoken)
                                   : Localizer::tr("Send to %@, %@", inputs_.peerName, spoken));
    // The arrow points down for receiving and up for sending. In English, three files to send read
    // "Send (3)" side by side and "Send · 3 selected" stacked, each after the arrow.
    transfer_->setText(
        (remote ? QStringLiteral("\u2193  ") : QStringLiteral("\u2191  ")) +
        (side ? compactLabel : Localizer::tr("%@ \u00B7 %lld selected", word, qint64(inputs_.count))));
    transfer_->setEnabled(inputs_.canTransfer);

    // The widgets move only when the placing flips, or on the first call, when neither layout
    // holds anything; other resizes leave the layouts alone.
    if (side != inRow_ || (sideBySide_->count() == 0 && stacked_->count() == 0)) {
        // removeWidget does nothing for a widget the layout does not hold, so there is no need to
        // ask which layout had them. Both stay children of the strip.
        sideBySide_->removeWidget(row_);
        sideBySide_->removeWidget(transfer_);
        stacked_->removeWidget(row_);
        stacked_->removeWidget(transfer_);
        if (side) {
            sideBySide_->addWidget(row_, 1);
            sideBySide_->addWidget(transfer_, 0);
        } else {
            stacked_->addWidget(row_);
            stacked_->addWidget(transfer_);
        }
        inRow_ = side;
    }
    layout()->setContentsMargins(compact ? 6 : 12, compact ? 6 : 12, compact ? 6 : 12, compact ? 6 : 12);
}

// The width decides between side by side and stacked, so the choice is made anew here.
void FileDestinationStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void FileDestinationStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        arrange();
    }
}

void FileDestinationStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A fill without an outline needs no half-pixel inset.
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, AppTheme::cardBackground.resolved());
}

// Control runs in a ring that refresh closes: a toggle writes the policy to the model,
// policyChanged calls refresh, and refresh sets the boxes with their signals blocked, so no second
// write follows.
FileServingSwitches::FileServingSwitches(FileTransferModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("fileServingSwitches"));
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row_ = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Each call appends its label to sentences_, and retranslate takes index 0 for sharing and 1
    // for deletion, so the order of the two calls below matters.
    const auto add = [this, row](const QString& name) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* box = new QCheckBox(this);
        box->setObjectName(name);
        auto* text = secondaryLabel(QString(), 9, this);
        text->setObjectName(name + QStringLiteral("Sentence"));
        text->setWordWrap(true);
        sentences_.push_back(text);
        text->setContentsMargins(24, 0, 0, 0);
        column->addWidget(box);
        column->addWidget(text);
        row->addLayout(column, 1);
        return box;
    };
    share_ = add(QStringLiteral("fileShareMyFolders"));
    deletion_ = add(QStringLiteral("fileAllowRemoteDeletion"));
    retranslate();
    // Reads both boxes whichever one was toggled, so the policy handed over carries the other
    // setting along.
    const auto apply = [this] {
        FileSharingPolicy policy;
        policy.shareMyFolders = share_->isChecked();
        policy.allowRemoteDeletion = deletion_->isChecked();
        model_.setPolicy(policy);
    };
    connect(share_, &QCheckBox::toggled, this, apply);
    connect(deletion_, &QCheckBox::toggled, this, apply);
    connect(&model_, &FileTransferModel::policyChanged, this, &FileServingSwitches::refresh);
    // Shows the policy the model already has, since the signal only tells of later changes.
    refresh();
}

void FileServingSwitches::retranslate() {
    share_->setText(Localizer::tr("Share my folders with the connected device"));
    deletion_->setText(Localizer::tr("Allow the connected device to delete files"));
    const QString sentences[] = {
        Localizer::tr("It can then browse, fetch and write into Desktop, Documents, Downloads and Pictures, "
                      "not only the Brimvale folder."),
        Localizer::tr("It can then permanently delete files and folders in the folders it can reach here.")};
    // Condensed, the sentences are the switches' tooltips.
    share_->setToolTip(sentences[0]);
    deletion_->setToolTip(sentences[1]);
    sentences_[0]->setText(sentences[0]);
    sentences_[1]->setText(sentences[1]);
}

void FileServingSwitches::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The tooltips are set in either state, so a hidden sentence can still be read by pointing at its
// check box.
void FileServingSwitches::setCondensed(bool condensed) {
    for (QLabel* sentence : sentences_) {
        sentence->setVisible(!condensed);
    }
}

// Turns the existing layout instead of building another, so the boxes keep their state and focus.
// The gap shrinks from 16 to 6 when they stand one above the other.
void FileServingSwitches::setStacked(bool stacked) {
    row_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row_->setSpacing(stacked ? 6 : 16);
}

void FileServingSwitches::refresh() {
    const FileSharingPolicy policy = model_.policy();
    // Without the blockers each setChecked could write back to the model. If both settings go from
    // off to on, ticking the first box would send a policy with sharing on and deletion still off,
    // undoing half of the change being shown.
    const QSignalBlocker shareBlocker(share_);
    const QSignalBlocker deletionBlocker(deletion_);
    share_->setChecked(policy.shareMyFolders);
    deletion_->setChecked(policy.allowRemoteDeletion);
}

// Clicks change only the model: adding and removing go there, and the chips follow when
// localFoldersChanged calls rebuild.
FileAddedFolders::FileAddedFolders(FileTransferModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("fileAddedFolders"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("fileAddedFoldersCaption"));
    QFont bold = caption_->font();
    bold.setPointSizeF(10);
    bold.setWeight(QFont::DemiBold);
    caption_->setFont(bold);
    row->addWidget(caption_);
    chips_ = new QHBoxLayout;
    chips_->setSpacing(6);
    row->addLayout(chips_);
    empty_ = secondaryLabel(QString(), 9, this);
    empty_->setObjectName(QStringLiteral("fileAddedFoldersEmpty"));
    // Beside the sidebar of a narrow main window the hint takes two lines rather than pushing
    // "Add Folder…" out of sight.
    empty_->setWordWrap(true);
    // While shown, the hint has a stretch factor of 4 against the 1 of the empty space after it.
    // When it is hidden, that space alone takes the spare width and keeps the button at the far
    // end.
    row->addWidget(empty_, 4);
    row->addStretch(1);
    add_ = new QPushButton(this);
    add_->setObjectName(QStringLiteral("fileAddFolder"));
    applyFileActionStyle(add_, false);
    row->addWidget(add_);
    connect(add_, &QPushButton::clicked, this, &FileAddedFolders::addChosenFolder);
    connect(&model_, &FileTransferModel::localFoldersChanged, this, &FileAddedFolders::rebuild);
    // Fills the chips from the list the model already holds and, through retranslate, gives the
    // caption, hint and button their words.
    rebuild();
}

void FileAddedFolders::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The chips stay (one may hold the keyboard); only their words are said again.
void FileAddedFolders::retranslate() {
    caption_->setText(Localizer::tr("Added folders"));
    empty_->setText(Localizer::tr("Add a folder to offer it beside the shared folders."));
    add_->setText(Localizer::tr("Add Folder\u2026"));
    const std::vector<LocalFileFolder>& folders = model_.localFolders();
    // Chip i stands for folder i, as rebuild adds them in the model's order. The loop ends at the
    // shorter of the two: with 2 chips and 3 folders only the first two pairs are visited.
    for (int i = 0; i < chips_->count() && i < static_cast<int>(folders.size()); ++i) {
        QWidget* chip = chips_->itemAt(i)->widget();
        const LocalFileFolder& folder = folders[static_cast<std::size_t>(i)];
        // Its trouble, in place of its path.
        if (folder.error) {
            // The converted bytes are a temporary that lives until the end of this statement, so
            // the pointer into them must not be kept beyond it.
            chip->findChild<QLabel*>(QStringLiteral("fileAddedFolderName"))
                ->setToolTip(Localizer::tr(folder.error->toUtf8().constData()));
        }
        // Both lookups here go by object name, so the names must match those rebuild gives the
        // label and the button.
        auto* remove = chip->findChild<QToolButton*>(QStringLiteral("fileRemoveFolder"));
        remove->setToolTip(Localizer::tr("Remove %1").arg(folder.alias));
        remove->setAccessibleName(Localizer::tr("Remove %1").arg(folder.alias));
    }
}

// A chooseFolder callback, when set, takes the place of the dialog. Nothing is drawn here: a new
// chip appears once the model signals the change.
void FileAddedFolders::addChosenFolder() {
    const QString path = chooseFolder ? chooseFolder()
                                      : QFileDialog::getExistingDirectory(
                                            this, Localizer::tr("Add a folder"), QDir::homePath(),
                                            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty path means the user cancelled the dialog; the list stays as it is and no failure is
    // reported.
    if (path.isEmpty()) {
        return;
    }
    // An Error from the model is turned into the failed signal with its message, so it does not
    // escape through the click handler.
    try {
        model_.addLocalFolder(path);
    } catch (const Error& error) {
        Q_EMIT failed(error.message());
    }
}

// Discards the chips and makes one for each folder in the model. The state of the button and the
// hint is read here too, so it changes with the next rebuild, not at the moment loading ends.
void FileAddedFolders::rebuild() {
    while (QLayoutItem* item = chips_->takeAt(0)) {
        // A layout item does not own its widget, so the chip and the item are deleted separately;
        // deleting the chip takes its label and button along.
        delete item->widget();
        delete item;
    }
    const std::vector<LocalFileFolder>& folders = model_.localFolders();
    // Until the kept list is back, an addition would be based on an empty one.
    add_->setEnabled(!model_.loadingFolders());
    // An empty list means "no folders" only once loading is over; before that the hint stays
    // hidden.
    empty_->setVisible(folders.empty() && !model_.loadingFolders());
    for (const LocalFileFolder& folder : folders) {
        auto* chip = new QWidget(this);
        chip->setObjectName(QStringLiteral("fileAddedFolder"));
        // Has Qt paint this plain QWidget's background from the style sheet set next.
        chip->setAttribute(Qt::WA_StyledBackground);
        // The selector names the chip itself, so the label and the button inside do not get the
        // border as well.
        chip->setStyleSheet(QStringLiteral("#fileAddedFolder { border: 1px solid %1; border-radius: 8px; }")
                                .arg(AppTheme::border.resolved().name()));
        auto* inside = new QHBoxLayout(chip);
        inside->setContentsMargins(8, 2, 2, 2);
        inside->setSpacing(2);
        auto* name = new QLabel(folder.alias, chip);
        name->setObjectName(QStringLiteral("fileAddedFolderName"));
        if (folder.error) {
            QPalette warning = name->palette();
            // The deeper red that reads on the light card as on the dark one.
            warning.setColor(QPalette::WindowText, QColor(0xC4, 0x14, 0x1B));
            name->setPalette(warning);
        } else {
            // A path needs no translation, so it is set once here; a folder with an error gets its
            // translated tooltip from retranslate.
            name->setToolTip(folder.originalPath);
        }
        inside->addWidget(name);
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("fileRemoveFolder"));
        remove->setText(QStringLiteral("\u2715"));
        remove->setAutoRaise(true);
        // Captured by value: `folder` refers into the model's list, which changes when a folder is
        // removed, while the lambda lives as long as the button.
        const QString alias = folder.alias;
        connect(remove, &QToolButton::clicked, this, [this, alias] { model_.removeLocalFolder(alias); });
        inside->addWidget(remove);
        chips_->addWidget(chip);
    }
    // Needed after the loop, because the remove buttons' tooltips and spoken names, and the error
    // tooltips, are set only there.
    retranslate();
}

}  // namespace brimvale
