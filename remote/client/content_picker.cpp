/*
 * Shows a fixed-size dialog in which the user picks the app windows or the display to control on a
 * remote computer, sets desktop size, frame rate and quality, and starts the session. Choices
 * gather in draft_ and in selected_, the ids of the ticked windows. build() makes the widgets
 * once, and refresh() writes the state of the client and the draft into them; clientChanged()
 * first drops choices the host no longer offers. refreshList() rebuilds the app rows as model
 * items whose custom roles AppRowDelegate paints. startControl() checks the draft, hands it to the
 * client and closes the sheet once the client is starting.
 */
#include "remote/client/content_picker.h"

#include "core/error.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/language_change.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localizer.h"
#include "media/stream_quality_controls.h"
#include "remote/client/content_picker_model.h"
#include "remote/client/remote_client.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

// Data that refreshList() stores on each row and the delegate reads back. Ticks and open state
// travel as plain roles because the view's own selection is switched off. kWindowIDRole is what
// ties a row to its window, as row numbers change with each rebuild or search.
enum PickerRole {
    kSubtitleRole = Qt::UserRole + 1,
    kSelectedRole,
    kOpenRole,
    kWindowIDRole,
};

// One app of the list: icon, name over its window or "Already open", and a check box.
class AppRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width comes from the delegate's parent, so the delegate has to be created with the list
    // as its parent; with any other parent the width is 0. The height is the same for all rows,
    // which the list's uniform item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // As wide as the list shows, so it never scrolls sideways.
        const auto* view = qobject_cast<const QAbstractItemView*>(parent());
        return QSize(view != nullptr ? view->viewport()->width() : 0, ContentPicker::kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The view hands the same painter to row after row, so pens, fonts and hints set here must
        // not leak into the next one. Every path below has to reach restore().
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = option.palette;
        const bool selected = index.data(kSelectedRole).toBool();
        const bool open = index.data(kOpenRole).toBool();
        const bool enabled = (index.flags() & Qt::ItemIsEnabled) != 0;
        // One pixel is left free above and below, so the tinted backgrounds of two ticked
        // neighbours stay two pixels apart.
        const QRect row = option.rect.adjusted(0, 1, 0, -1);
        if (selected) {
            QColor fill = palette.color(QPalette::Highlight);
            fill.setAlphaF(0.15);
            QPainterPath path;
            path.addRoundedRect(row, 8, 8);
            painter->fillPath(path, fill);
        }
        // The row is laid out from both ends and the text takes the rest. For a row at x 0 and 400
        // wide, the icon spans 8 to 37, the text starts at 47, the check box starts at 399 - 8 -
        // 18 = 373, and the text is 373 - 8 - 47 = 318 wide.
        const QRect icon(row.left() + 8, row.center().y() - 15, 30, 30);
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        if (!image.isNull()) {
            // A square icon is scaled to 60 x 60 and then drawn into 30 x 30, which leaves two
            // image pixels for each logical one on dense screens.
            painter->drawImage(icon, image.scaled(icon.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            QColor box = palette.color(QPalette::WindowText);
            box.setAlphaF(0.07);
            QPainterPath path;
            path.addRoundedRect(icon, 7, 7);
            painter->fillPath(path, box);
            painter->setPen(QPen(palette.color(QPalette::PlaceholderText), 1.5));
            painter->drawRoundedRect(icon.adjusted(8, 9, -8, -9), 2, 2);
        }
        const int textLeft = icon.right() + 10;
        const QRect check(row.right() - 8 - 18, row.center().y() - 9, 18, 18);
        const QRect text(textLeft, row.top(), check.left() - 8 - textLeft, row.height());
        QFont name = option.font;
        name.setWeight(QFont::DemiBold);
        QFont caption = option.font;
        caption.setPointSizeF(option.font.pointSizeF() * 0.85);
        // A row that is already open is disabled too, but keeps the active text colour. Only rows
        // that can't be ticked for another reason, such as no free slot, are greyed.
        const QColor primary = palette.color(enabled || open ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        painter->setFont(name);
        painter->setPen(primary);
        const QFontMetrics nameMetrics(name);
        const QFontMetrics captionMetrics(caption);
        // Name and caption are centred as one block with 3 pixels between them. With heights of 16
        // and 13 the block is 32 high, so the name starts 16 above the centre and the caption 19
        // below that start.
        const int top = row.center().y() - (nameMetrics.height() + 3 + captionMetrics.height()) / 2;
        painter->drawText(QRect(text.left(), top, text.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
        painter->setFont(caption);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(
            QRect(text.left(), top + nameMetrics.height() + 3, text.width(), captionMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            captionMetrics.elidedText(index.data(kSubtitleRole).toString(), Qt::ElideRight, text.width()));
        QPainterPath box;
        box.addRoundedRect(check, 4, 4);
        // An open window shows a filled, ticked box although it is not in selected_; the tinted
        // row background above is kept for rows ticked in this sheet, which tells the two apart.
        if (selected || open) {
            painter->fillPath(box, palette.color(QPalette::Highlight));
            painter->setPen(QPen(palette.color(QPalette::HighlightedText), 2));
            painter->drawPolyline(QPolygonF({QPointF(check.left() + 4, check.center().y()),
                                             QPointF(check.left() + 8, check.bottom() - 4),
                                             QPointF(check.right() - 3, check.top() + 4)}));
        } else {
            painter->setPen(QPen(palette.color(QPalette::PlaceholderText), 1.2));
            painter->drawPath(box);
        }
        if (option.state & QStyle::State_HasFocus) {
            // The keyboard's row, marked as the focus ring marks a control.
            painter->setPen(QPen(FocusRing::color(palette), FocusRing::kWidth));
            // Without this, a brush already set on the painter would fill the rounded rectangle
            // and cover the row just drawn.
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(row.adjusted(1, 1, -1, -1), 8, 8);
        }
        painter->restore();
    }
};

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A titled card; its heading, handed back, is the caller's to say.
QWidget* section(QWidget* content, QWidget* parent, QLabel** headingLabel) {
    // The returned box holds both heading and card, so hiding it, as refresh() does with several
    // sections, takes the two away together.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(box);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setMinimumHeight(22);
    layout->addWidget(title);
    auto* card = new QFrame(box);
    card->setFrameShape(QFrame::StyledPanel);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    // Adding the content to this layout makes the card its parent, whatever parent it was created
    // with, so it is deleted with the card.
    cardLayout->addWidget(content);
    layout->addWidget(card);
    *headingLabel = title;
    return box;
}

// Its words are the caller's to say, since they follow the app language.
QToolButton* refreshButton(const QString& identifier, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(identifier);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// The picker keeps a reference to the client, which therefore has to outlive it. What the user
// chooses stays in draft_ and selected_ until startControl() passes it on, so cancelling starts
// nothing.
ContentPicker::ContentPicker(RemoteClient& client, std::function<void()> onOpen, QWidget* parent)
    : QDialog(parent), client_(client), onOpen_(std::move(onOpen)), draft_(client.configuration()) {
    setObjectName(QStringLiteral("contentPicker"));
    sayNowAndOnLanguageChange(*this, [this] { setWindowTitle(Localizer::tr("Remote content")); });
    // The window of the client's last configuration comes back as the first tick; pruneSelection()
    // below then tests it against the windows the host has now.
    if (draft_.selection == CaptureSelection::application && draft_.windowID) {
        selected_.insert(*draft_.windowID);
    }
    // The widgets must exist before anything below runs, since refresh() and the focus code use
    // them without testing for null.
    build();
    // Prepare on appear: a mode or frame rate the host does not offer falls back, the selection
    // is made valid, and the host is asked for fresh windows.
    const bool twoModes = client_.workspaces().empty() && client_.supportsDisplayMirror();
    // Mirroring a display is kept only while the host supports it and no workspace is open. A
    // draft that asks for the display while one workspace is open therefore opens on the app list
    // instead.
    if (draft_.selection != CaptureSelection::application &&
        !(twoModes && draft_.selection == CaptureSelection::display)) {
        draft_.selection = CaptureSelection::application;
    }
    const std::vector<std::int64_t> rates = content_picker::frameRates(client_.supportsStreamTuning());
    if (std::find(rates.begin(), rates.end(), draft_.framesPerSecond) == rates.end()) {
        draft_.framesPerSecond = 30;
    }
    // clientChanged() compares against these copies. They are taken before its signal is
    // connected, so the first change is measured from the state the sheet opened with.
    lastWindows_ = client_.windows();
    lastWorkspaces_ = client_.workspaces();
    lastDisplays_ = client_.displays();
    // Pruning comes before refresh(), because the count, the enabled rows and the start button are
    // all worked out from selected_.
    pruneSelection();
    refresh();
    // The sheet opens with the keyboard on its list, on the row Return would pick; on the search
    // field while the host's windows are still on their way.
    if (draft_.selection == CaptureSelection::application) {
        // isHidden() is asked rather than isVisible(): the dialog is not on screen yet, so no
        // child is visible, while isHidden() already tells what refreshList() decided for the
        // list.
        if (!list_->isHidden()) {
            list_->setFocus(Qt::OtherFocusReason);
        } else {
            search_->setFocus(Qt::OtherFocusReason);
        }
    }
    // The signal is connected before the catalog is requested, so an answer that changes the
    // client reaches clientChanged() however soon it comes.
    connect(&client_, &RemoteClient::changed, this, &ContentPicker::clientChanged);
    client_.requestCatalog();
}

// Picking comes before the base class sees the key. toggleRow() ends in refresh(), which enables
// start_ when the new tick allows it, and QDialog then clicks that default button in the same key
// press. In the other order, Return on an unticked list would meet a disabled button and do
// nothing.
void ContentPicker::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        pickCurrentRowWhenNoneTicked();
    }
    QDialog::keyPressEvent(event);
}

// Takes Space and Return away from the list before it handles them itself. Returning true ends the
// event there, so the list's own activation does not toggle the row a second time. Keys pressed
// with modifiers pass through.
bool ContentPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Space) {
            // With no current row, Space is still swallowed, but nothing is toggled.
            if (list_->currentIndex().isValid()) {
                toggleRow(list_->currentIndex().data(kWindowIDRole).toUInt());
            }
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // The sheet's own Return: the list would turn its current row over first.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Return may choose for the user only when nothing has been chosen yet. With one or more ticks it
// leaves them as they are and just starts; in display mode, with the list hidden or on a disabled
// row it picks nothing.
void ContentPicker::pickCurrentRowWhenNoneTicked() {
    if (draft_.selection != CaptureSelection::application || !selected_.empty() || list_->isHidden()) {
        return;
    }
    const QModelIndex current = list_->currentIndex();
    if (current.isValid() && (current.flags() & Qt::ItemIsEnabled) != 0) {
        toggleRow(current.data(kWindowIDRole).toUInt());
    }
}

// Finds a current row again after refreshList() has emptied the model, which loses the old index.
// The remembered window comes first, then the first ticked row, then the first enabled one; each
// loop runs only while chosen is still -1. If window 42 was current and a search hides it, the
// first ticked row still listed is chosen instead.
void ContentPicker::placeCurrentRow() {
    int chosen = -1;
    for (int row = 0; row < rows_->rowCount() && chosen < 0; ++row) {
        if (currentWindowID_ && rows_->item(row)->data(kWindowIDRole).toUInt() == *currentWindowID_) {
            chosen = row;
        }
    }
    for (int row = 0; row < rows_->rowCount() && chosen < 0; ++row) {
        if (rows_->item(row)->data(kSelectedRole).toBool()) {
            chosen = row;
        }
    }
    for (int row = 0; row < rows_->rowCount() && chosen < 0; ++row) {
        if ((rows_->item(row)->flags() & Qt::ItemIsEnabled) != 0) {
            chosen = row;
        }
    }
    if (chosen >= 0) {
        // A row made current here also goes into currentWindowID_ through the currentChanged
        // handler in build(), so the next rebuild looks for that one.
        list_->setCurrentIndex(rows_->index(chosen, 0));
    }
}

// Runs once, from the constructor. Texts that depend only on the language are set by
// sayNowAndOnLanguageChange() callbacks; labels that depend on state are created empty and filled
// by refresh(). Widgets belong to their Qt parents, so the member pointers are plain references
// into the tree.
void ContentPicker::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(24, 16, 24, 16);
    headerLayout->setSpacing(3);
    auto* title = new QLabel(header);
    sayNowAndOnLanguageChange(*this, [title] { title->setText(Localizer::tr("Remote content")); });
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    computerName_ = secondaryLabel(QString(), header);
    computerName_->setWordWrap(false);
    headerLayout->addWidget(title);
    headerLayout->addWidget(computerName_);
    root->addWidget(header);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    root->addWidget(rule);

    auto* scroll = new QScrollArea(this);
    // The sections take the width of the scroll area and scroll only when they are taller than the
    // room between header and footer, which both stay outside it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The area around the sheet's controls is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* sections = new QWidget(scroll);
    auto* sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->setContentsMargins(24, 18, 24, 18);
    sectionsLayout->setSpacing(16);
    scroll->setWidget(sections);
    root->addWidget(scroll, 1);

    availability_ = secondaryLabel(QString(), sections);
    availability_->setObjectName(QStringLiteral("availabilityNotice"));
    sectionsLayout->addWidget(availability_);

    auto* connectedContent = new QWidget(sections);
    auto* connectedLayout = new QVBoxLayout(connectedContent);
    connectedLayout->setContentsMargins(0, 0, 0, 0);
    connectedLayout->setSpacing(6);
    connectedTabs_ = new QWidget(connectedContent);
    // A layout created with a widget as its parent installs itself on it. refresh() later fetches
    // it with layout() to replace the tabs.
    new QHBoxLayout(connectedTabs_);
    connectedTabs_->layout()->setContentsMargins(0, 0, 0, 0);
    connectedNote_ = secondaryLabel(QString(), connectedContent);
    connectedLayout->addWidget(connectedTabs_);
    connectedLayout->addWidget(connectedNote_);
    connectedBlock_ = section(connectedContent, sections, &connectedHeading_);
    sectionsLayout->addWidget(connectedBlock_);

    exclusiveNote_ = secondaryLabel(QString(), sections);
    sayNowAndOnLanguageChange(*this, [this] {
        exclusiveNote_->setText(Localizer::tr("End the current control session before choosing other content."));
    });
    sectionsLayout->addWidget(exclusiveNote_);

    choices_ = new QWidget(sections);
    auto* choicesLayout = new QVBoxLayout(choices_);
    choicesLayout->setContentsMargins(0, 0, 0, 0);
    choicesLayout->setSpacing(16);
    sectionsLayout->addWidget(choices_);
    // What the sheet does not fill stays below the sections, so they keep their places whichever
    // mode is shown.
    sectionsLayout->addStretch(1);

    // Capture mode: a segmented pair.
    auto* modeContent = new QWidget(choices_);
    auto* modeLayout = new QVBoxLayout(modeContent);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(8);
    auto* segments = new QWidget(modeContent);
    auto* segmentsLayout = new QHBoxLayout(segments);
    segmentsLayout->setContentsMargins(0, 0, 0, 0);
    segmentsLayout->setSpacing(0);
    // A button group is exclusive by default, so ticking one mode unticks the other.
    modes_ = new QButtonGroup(this);
    displayMode_ = new QToolButton(segments);
    displayMode_->setObjectName(QStringLiteral("captureModeDisplay"));
    appMode_ = new QToolButton(segments);
    appMode_->setObjectName(QStringLiteral("captureModeApplication"));
    for (QToolButton* button : {displayMode_, appMode_}) {
        button->setCheckable(true);
        readAsOneOfAChoice(button);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segmentsLayout->addWidget(button);
    }
    sayNowAndOnLanguageChange(*this, [this] {
        displayMode_->setText(Localizer::tr("Desktop"));
        appMode_->setText(Localizer::tr("App Windows"));
    });
    modes_->addButton(displayMode_);
    modes_->addButton(appMode_);
    // Both modes listen to clicked, which setChecked() does not emit. refresh() can therefore set
    // the buttons without calling back into setSelection().
    connect(displayMode_, &QToolButton::clicked, this, [this] { setSelection(CaptureSelection::display); });
    connect(appMode_, &QToolButton::clicked, this, [this] { setSelection(CaptureSelection::application); });
    modeNote_ = secondaryLabel(QString(), modeContent);
    modeLayout->addWidget(segments);
    modeLayout->addWidget(modeNote_);
    QLabel* modeHeading = nullptr;
    modeSection_ = section(modeContent, choices_, &modeHeading);
    // The callback copies the pointer, so it has to be registered after section() has filled
    // modeHeading; registered earlier it would hold the null from above.
    sayNowAndOnLanguageChange(*this, [modeHeading] { modeHeading->setText(Localizer::tr("Capture mode")); });
    choicesLayout->addWidget(modeSection_);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    choicesLayout->addLayout(columns);

    // Left: the apps, or the display chooser.
    auto* left = new QWidget(choices_);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(left, 1, Qt::AlignTop);

    appsColumn_ = new QWidget(left);
    auto* appsLayout = new QVBoxLayout(appsColumn_);
    appsLayout->setContentsMargins(0, 0, 0, 0);
    appsLayout->setSpacing(8);
    auto* appsHeading = new QHBoxLayout;
    auto* appsTitle = new QLabel(appsColumn_);
    appsHeading->addWidget(appsTitle);
    appsHeading->addStretch();
    QToolButton* refreshWindows = refreshButton(QStringLiteral("refreshWindows"), appsColumn_);
    connect(refreshWindows, &QToolButton::clicked, this, [this] { client_.requestCatalog(); });
    appsHeading->addWidget(refreshWindows);
    appsLayout->addLayout(appsHeading);
    search_ = new QLineEdit(appsColumn_);
    search_->setObjectName(QStringLiteral("appSearch"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(32);
    // Each change of the search text rebuilds the rows. That includes the clear() in
    // setSelection(), so whatever refreshList() reads must be up to date before the text is
    // cleared in code.
    connect(search_, &QLineEdit::textChanged, this, [this] { refreshList(); });
    appsLayout->addWidget(search_);
    count_ = secondaryLabel(QString(), appsColumn_);
    count_->setObjectName(QStringLiteral("selectionCount"));
    appsLayout->addWidget(count_);
    list_ = new QListView(appsColumn_);
    list_->setObjectName(QStringLiteral("appList"));
    rows_ = new QStandardItemModel(list_);
    list_->setModel(rows_);
    // The list has to be the parent here, since sizeHint() finds the viewport width through it.
    list_->setItemDelegate(new AppRowDelegate(list_));
    // Ticks live in selected_, not in the view's selection. The list still has a current row,
    // which is what the keyboard moves and the focus outline marks.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are as wide as the viewport, so they have to be laid out again whenever the list is
    // resized.
    list_->setResizeMode(QListView::Adjust);
    list_->setFrameShape(QFrame::NoFrame);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        toggleRow(index.data(kWindowIDRole).toUInt());
    });
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) {
        toggleRow(index.data(kWindowIDRole).toUInt());
    });
    // Space ticks the current row as a check box, Return picks it (eventFilter).
    list_->installEventFilter(this);
    // An invalid index is ignored, so losing the current row in a rebuild does not wipe the
    // remembered window that placeCurrentRow() looks for.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid()) {
            currentWindowID_ = current.data(kWindowIDRole).toUInt();
        }
    });
    appsLayout->addWidget(list_);
    emptyList_ = secondaryLabel(QString(), appsColumn_);
    emptyList_->setObjectName(QStringLiteral("emptyAppList"));
    emptyList_->setAlignment(Qt::AlignCenter);
    emptyList_->setMinimumHeight(72);
    appsLayout->addWidget(emptyList_);
    auto* restoreNote = secondaryLabel(QString(), appsColumn_);
    appsLayout->addWidget(restoreNote);
    sayNowAndOnLanguageChange(*this, [this, appsTitle, refreshWindows, restoreNote] {
        appsTitle->setText(Localizer::tr("Choose apps"));
        refreshWindows->setText(Localizer::tr("Refresh"));
        refreshWindows->setToolTip(Localizer::tr("Refresh windows"));
        search_->setPlaceholderText(Localizer::tr("Search apps or windows"));
        restoreNote->setText(Localizer::tr("Windows return to their original positions and sizes when control ends."));
    });
    leftLayout->addWidget(appsColumn_);

    displayColumn_ = new QWidget(left);
    auto* displayLayout = new QVBoxLayout(displayColumn_);
    displayLayout->setContentsMargins(0, 0, 0, 0);
    auto* displayHeading = new QHBoxLayout;
    auto* displayTitle = new QLabel(displayColumn_);
    displayHeading->addWidget(displayTitle);
    displayHeading->addStretch();
    QToolButton* refreshDisplays = refreshButton(QStringLiteral("refreshDisplays"), displayColumn_);
    connect(refreshDisplays, &QToolButton::clicked, this, [this] { client_.requestCatalog(); });
    displayHeading->addWidget(refreshDisplays);
    displayLayout->addLayout(displayHeading);
    displayPicker_ = new QComboBox(displayColumn_);
    displayPicker_->setObjectName(QStringLiteral("displayPicker"));
    sayNowAndOnLanguageChange(*this, [this, displayTitle, refreshDisplays] {
        displayTitle->setText(Localizer::tr("Choose a display"));
        refreshDisplays->setText(Localizer::tr("Refresh"));
        refreshDisplays->setToolTip(Localizer::tr("Refresh displays"));
        displayPicker_->setAccessibleName(Localizer::tr("Display"));
    });
    // activated comes only from the user, so refilling the box in refreshDisplays() does not touch
    // the draft. The first entry has no id attached, and choosing it clears displayID, which
    // stands for the primary display.
    connect(displayPicker_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = displayPicker_->itemData(index);
        draft_.displayID = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
    });
    displayLayout->addWidget(displayPicker_);
    displayLayout->addStretch();
    leftLayout->addWidget(displayColumn_);

    // Right: size and quality.
    auto* right = new QWidget(choices_);
    // With this width fixed, the app column gets what is left of the sheet: 720 - 2 x 24 for the
    // margins - 284 - 16 for the gap = 372 pixels, less a scroll bar if one takes up room.
    right->setFixedWidth(284);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(16);
    columns->addWidget(right, 0, Qt::AlignTop);

    auto* sizeContent = new QWidget(right);
    auto* sizeLayout = new QVBoxLayout(sizeContent);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(8);
    auto* presetRow = new QHBoxLayout;
    auto* presetLabel = new QLabel(sizeContent);
    presetRow->addWidget(presetLabel);
    presetRow->addStretch();
    preset_ = new QComboBox(sizeContent);
    preset_->setObjectName(QStringLiteral("desktopPreset"));
    preset_->setFixedWidth(164);
    connect(preset_, &QComboBox::activated, this, [this](int index) {
        const QVariant size = preset_->itemData(index);
        // Group headings are entries without a size, so they end here and leave the draft alone.
        if (!size.isValid()) {
            return;
        }
        // The size goes into the draft and into both fields, because startControl() reads the
        // fields, not the box. Choosing 1920 x 1080 writes 1920 and 1080 there; without that, the
        // old numbers would replace the preset at the start. The box is then refilled around the
        // new size.
        const QSize chosen = size.toSize();
        draft_.size = DesktopSize{chosen.width(), chosen.height()};
        width_->setText(QString::number(chosen.width()));
        height_->setText(QString::number(chosen.height()));
        refreshPresets();
    });
    presetRow->addWidget(preset_);
    sizeLayout->addLayout(presetRow);
    auto* dimensionsRow = new QHBoxLayout;
    auto* dimensionsLabel = new QLabel(sizeContent);
    dimensionsRow->addWidget(dimensionsLabel);
    dimensionsRow->addStretch();
    // The fields start from the draft, but typing does not write back to it. Their text is read
    // and parsed only in startControl(), so until then the preset box keeps showing the size in
    // the draft.
    width_ = new QLineEdit(QString::number(draft_.size.width), sizeContent);
    width_->setObjectName(QStringLiteral("desktopWidth"));
    height_ = new QLineEdit(QString::number(draft_.size.height), sizeContent);
    height_->setObjectName(QStringLiteral("desktopHeight"));
    for (QLineEdit* field : {width_, height_}) {
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(56);
    }
    dimensionsRow->addWidget(width_);
    dimensionsRow->addWidget(new QLabel(QString::fromUtf8("\u00d7"), sizeContent));
    dimensionsRow->addWidget(height_);
    sizeLayout->addLayout(dimensionsRow);
    limitNote_ = secondaryLabel(QString(), sizeContent);
    sizeLayout->addWidget(limitNote_);
    QLabel* sizeHeading = nullptr;
    sizeSection_ = section(sizeContent, right, &sizeHeading);
    sayNowAndOnLanguageChange(*this, [this, presetLabel, dimensionsLabel, sizeHeading] {
        presetLabel->setText(Localizer::tr("Preset"));
        dimensionsLabel->setText(Localizer::tr("Dimensions"));
        width_->setPlaceholderText(Localizer::tr("Width"));
        height_->setPlaceholderText(Localizer::tr("Height"));
        sizeHeading->setText(Localizer::tr("Desktop size"));
    });
    rightLayout->addWidget(sizeSection_);

    auto* qualityContent = new QWidget(right);
    auto* qualityLayout = new QVBoxLayout(qualityContent);
    qualityLayout->setContentsMargins(0, 0, 0, 0);
    qualityLayout->setSpacing(8);
    auto* rateRow = new QHBoxLayout;
    auto* rateLabel = new QLabel(qualityContent);
    rateRow->addWidget(rateLabel);
    rateRow->addStretch();
    frameRate_ = new QComboBox(qualityContent);
    frameRate_->setObjectName(QStringLiteral("frameRate"));
    // Its words change with the language: "30 帧/秒" needs more room than "30 fps".
    frameRate_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The entries get only their rate here; the language callback further down writes their text
    // from that value. It is the same list the constructor checks the draft's rate against.
    for (const std::int64_t rate : content_picker::frameRates(client_.supportsStreamTuning())) {
        frameRate_->addItem(QString(), QVariant::fromValue<qlonglong>(rate));
    }
    connect(frameRate_, &QComboBox::activated, this,
            [this](int index) { draft_.framesPerSecond = frameRate_->itemData(index).toLongLong(); });
    rateRow->addWidget(frameRate_);
    qualityLayout->addLayout(rateRow);
    // Either quality_ or tuningNote_ is created, never both, and this is settled when the sheet
    // opens. Code that uses either one must test it for null, as the language callback below does.
    if (client_.supportsStreamTuning()) {
        quality_ = new StreamQualityControls(draft_, client_.supportsHEVC(), client_.supportsAdaptiveDesktopVideo(),
                                             qualityContent);
        connect(quality_, &StreamQualityControls::configurationChanged, this,
                [this](const SessionConfiguration& edited) {
                    // Only the fields this control edits are copied. Its configuration started as
                    // the draft did during build(), so taking it whole would bring back an old
                    // size, frame rate, mode or display.
                    draft_.quality = edited.quality;
                    draft_.customBitRateMbps = edited.customBitRateMbps;
                    draft_.videoScale = edited.videoScale;
                    draft_.preferHEVC = edited.preferHEVC;
                });
        qualityLayout->addWidget(quality_);
    } else {
        tuningNote_ = secondaryLabel(QString(), qualityContent);
        qualityLayout->addWidget(tuningNote_);
    }
    QLabel* qualityHeading = nullptr;
    rightLayout->addWidget(section(qualityContent, right, &qualityHeading));
    // Registered after the frame rates and the note exist, since the callback runs at once and
    // writes to both.
    sayNowAndOnLanguageChange(*this, [this, rateLabel, qualityHeading] {
        rateLabel->setText(Localizer::tr("Frame rate"));
        for (int index = 0; index < frameRate_->count(); ++index) {
            frameRate_->setItemText(index, Localizer::tr("%lld fps", static_cast<qint64>(frameRate_->itemData(index).toLongLong())));
        }
        if (tuningNote_ != nullptr) {
            tuningNote_->setText(Localizer::tr("Update Brimvale on the computer to choose 10, 15 or 20 fps and adjust quality."));
        }
        qualityHeading->setText(Localizer::tr("Quality and bandwidth"));
    });
    rightLayout->addStretch();

    auto* footerRule = new QFrame(this);
    footerRule->setFrameShape(QFrame::HLine);
    root->addWidget(footerRule);
    auto* footer = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(24, 16, 24, 16);
    footerLayout->setSpacing(8);
    error_ = new QLabel(footer);
    error_->setObjectName(QStringLiteral("pickerError"));
    error_->setWordWrap(true);
    QPalette errorPalette = error_->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
    error_->setPalette(errorPalette);
    footerLayout->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(footer);
    sayNowAndOnLanguageChange(*this, [cancel] { cancel->setText(Localizer::tr("Cancel")); });
    cancel->setObjectName(QStringLiteral("cancel"));
    applyTolmButtonStyle(cancel, false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    start_ = new QPushButton(footer);
    start_->setObjectName(QStringLiteral("startControl"));
    // As the default button, this is what QDialog clicks when Return reaches keyPressEvent().
    start_->setDefault(true);
    applyTolmButtonStyle(start_, true);
    connect(start_, &QPushButton::clicked, this, &ContentPicker::startControl);
    buttons->addWidget(cancel);
    buttons->addWidget(start_);
    footerLayout->addLayout(buttons);
    root->addWidget(footer);
}

void ContentPicker::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The words set once were said again by their watchers; what the state says follows.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

// An empty string means there is nothing to report, and refresh() hides the notice for it. That
// holds for a running privacy screen as well as for a desktop that is simply available.
QString ContentPicker::availabilityText() const {
    switch (client_.hostDesktopAvailability()) {
    case RemoteDesktopAvailability::available:
    case RemoteDesktopAvailability::privacyScreen:
        return {};
    case RemoteDesktopAvailability::privacyAuthentication:
        return Localizer::tr("Someone is unlocking Privacy Screen on the Mac. Remote control is paused.");
    case RemoteDesktopAvailability::privacySecureInput:
        return Localizer::tr("Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends.");
    case RemoteDesktopAvailability::privacyUnavailable:
        return Localizer::tr("Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac.");
    case RemoteDesktopAvailability::systemLocked:
        return Localizer::tr("The Mac is locked. Unlock it locally to resume the remote desktop.");
    }
    return {};
}

// Gives the height for the fixed 720-wide sheet. When onlyAppWorkspaces() is false, refresh()
// hides all the choices and shows a short note instead, hence the low 380. The connected-apps
// block adds 18 pixels only, and the sections scroll if they need more.
int ContentPicker::sheetHeight() const {
    if (!client_.onlyAppWorkspaces()) {
        return 380;
    }
    // Desktop is offered only beside App Windows with no workspace open, and takes the same
    // height: switching between the two moves nothing under the pointer.
    return client_.workspaces().empty() ? 612 : 630;
}

// Brings the choices in line with the host before drawing them. Each list is compared with its
// last copy, so a mode, tick or display is reconsidered only when the list behind it changed;
// refresh() runs every time, since errors, the starting state and the icons have no such copy.
void ContentPicker::clientChanged() {
    if (!client_.connected()) {
        reject();
        return;
    }
    if (client_.workspaces() != lastWorkspaces_) {
        lastWorkspaces_ = client_.workspaces();
        const bool twoModes = lastWorkspaces_.empty() && client_.supportsDisplayMirror();
        // Once a workspace is open the display can no longer be mirrored, so the sheet falls back
        // to the app list. This uses the same test as the constructor and refresh(), and the three
        // have to change together.
        if (draft_.selection == CaptureSelection::display && !twoModes) {
            setSelection(CaptureSelection::application);
        }
        pruneSelection();
    }
    if (client_.windows() != lastWindows_) {
        lastWindows_ = client_.windows();
        pruneSelection();
    }
    if (client_.displays() != lastDisplays_) {
        lastDisplays_ = client_.displays();
        // A chosen display that has gone is forgotten, which puts the choice back on the primary
        // display.
        if (draft_.displayID && std::none_of(lastDisplays_.begin(), lastDisplays_.end(), [this](const RemoteDisplay& d) {
                return d.id == *draft_.displayID;
            })) {
            draft_.displayID.reset();
        }
    }
    refresh();
}

// Changing the mode drops the ticks, the search text and the validation message, but keeps the
// chosen display. Asking for the mode already in use loses nothing and only redraws.
void ContentPicker::setSelection(CaptureSelection selection) {
    if (draft_.selection == selection) {
        refresh();
        return;
    }
    draft_.selection = selection;
    draft_.windowID.reset();
    // Emptied before the search field: clearing its text runs refreshList() at once, and that
    // would still draw the old ticks.
    selected_.clear();
    search_->clear();
    validationError_.reset();
    refresh();
}

// Works from the client's present windows, workspaces and free slots, so it has to run after those
// have changed and before the next refresh().
void ContentPicker::pruneSelection() {
    selected_ = content_picker::prunedSelection(selected_, client_.windows(), client_.workspaces(),
                                                client_.availableAppSlots());
}

// The one way a tick changes by hand, for mouse, Space and Return alike. The id is looked up among
// the client's windows again instead of trusting the row, so an id that is no longer offered, or
// whose window is already open, is ignored. Nothing changes while a start is under way.
void ContentPicker::toggleRow(std::uint32_t id) {
    if (client_.starting()) {
        return;
    }
    const std::vector<RemoteWindow> choices = content_picker::appChoices(client_.windows());
    const auto window = std::find_if(choices.begin(), choices.end(), [id](const RemoteWindow& w) { return w.id == id; });
    if (window == choices.end() || content_picker::isOpenInWorkspaces(*window, client_.workspaces())) {
        return;
    }
    // The free slots go along as the limit for new ticks; refreshList() applies the same limit
    // when it disables rows.
    content_picker::toggleSelection(selected_, id, client_.availableAppSlots());
    refreshList();
    refresh();
}

// Gives the ids in the order shown, so windows filtered out by the search are missing even when
// they are ticked.
std::vector<std::uint32_t> ContentPicker::listedWindowIDs() const {
    std::vector<std::uint32_t> ids;
    for (int row = 0; row < rows_->rowCount(); ++row) {
        ids.push_back(rows_->item(row)->data(kWindowIDRole).toUInt());
    }
    return ids;
}

// Rebuilds all rows from the client's windows, the search text and selected_. Ticks are read from
// selected_ and not from the old rows, so a ticked window that the search hides keeps its tick and
// shows it again when the search is cleared.
void ContentPicker::refreshList() {
    const std::vector<RemoteWindow> choices = content_picker::appChoices(client_.windows());
    const std::vector<RemoteWindow> shown = content_picker::filteredWindows(choices, search_->text());
    const int slots = client_.availableAppSlots();
    rows_->clear();
    for (const RemoteWindow& window : shown) {
        const bool open = content_picker::isOpenInWorkspaces(window, client_.workspaces());
        const bool selected = selected_.contains(window.id);
        auto* item = new QStandardItem(content_picker::displayAppName(window));
        // A window listed by its title has nothing more to say under it.
        const bool byTitle = content_picker::displayAppName(window) != window.appName;
        // "Already open" wins over everything else. Otherwise a window whose shown name differs
        // from its app name gets an empty caption, and the remaining ones get their title.
        item->setData(open      ? Localizer::tr("Already open")
                      : byTitle ? QString()
                                : content_picker::displayTitle(window),
                      kSubtitleRole);
        item->setData(selected, kSelectedRole);
        item->setData(open, kOpenRole);
        item->setData(window.id, kWindowIDRole);
        // Without an icon the role stays unset, and the delegate draws its empty box instead.
        if (client_.appIcons().contains(window.bundleID)) {
            item->setData(client_.appIcons().value(window.bundleID), Qt::DecorationRole);
        }
        item->setData(QStringLiteral("selectApp-") + QString::number(window.id), Qt::AccessibleDescriptionRole);
        item->setData(open ? Localizer::tr("Already open") : selected ? Localizer::tr("Selected") : Localizer::tr("Not selected"),
                      Qt::AccessibleTextRole);
        // With 2 slots and 2 ticks, the ticked rows stay enabled so that one can be taken back,
        // while the others are disabled. After one is unticked, 1 < 2 holds and the others can be
        // ticked again.
        const bool enabled = !open && !client_.starting() &&
                             (selected || static_cast<int>(selected_.size()) < slots);
        item->setFlags(enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        rows_->appendRow(item);
    }
    // Comes after the last row has been added, because it searches the finished model.
    placeCurrentRow();
    // The list is exactly as high as its rows, up to kVisibleRows. Three matches give three row
    // heights; beyond the limit the height stays and the vertical bar is allowed, and below it the
    // bar is forced off so rounding can't bring it up.
    const int visible = std::min(kVisibleRows, static_cast<int>(shown.size()));
    list_->setFixedHeight(kRowHeight * visible + 2 * list_->frameWidth());
    list_->setVerticalScrollBarPolicy(static_cast<int>(shown.size()) > kVisibleRows ? Qt::ScrollBarAsNeeded
                                                                                      : Qt::ScrollBarAlwaysOff);
    // Has to be worked out before setVisible() below, which changes the very state isHidden()
    // reports.
    const bool arrived = list_->isHidden() && !shown.empty();
    list_->setVisible(!shown.empty());
    emptyList_->setVisible(shown.empty());
    // The host's windows came while the keyboard waited on the search field with nothing typed:
    // it goes to the list, as the sheet opens when they are there.
    if (arrived && focusWidget() == search_ && search_->text().isEmpty()) {
        list_->setFocus(Qt::OtherFocusReason);
    }
    // Two kinds of empty: choices has nothing when the host offers no windows, while shown alone
    // is empty when the search matched none of them.
    emptyList_->setText(choices.empty()
                            ? Localizer::tr("No windows available. Enable Screen Recording on the computer, open an app and refresh.")
                            : Localizer::tr("No matching apps or windows."));
    // The first number counts all ticks, including those on rows the search hides, so it can be
    // larger than the number of ticked rows in sight.
    count_->setText(Localizer::tr("%lld selected \u00b7 %lld available slots", static_cast<qint64>(selected_.size()), static_cast<qint64>(slots)));
}

// Refills the box from the size limits and the draft's size. A heading goes in each time a new
// group name turns up, so the rows of one group have to follow one another. A heading is not a
// choice: it carries no size and is disabled.
void ContentPicker::refreshPresets() {
    preset_->clear();
    QString group;
    int current = -1;
    for (const content_picker::PresetRow& row : content_picker::presetRows(client_.desktopSizeLimits(), draft_.size)) {
        if (!row.group.isEmpty() && row.group != group) {
            group = row.group;
            preset_->addItem(row.group);
            // The combo box has a QStandardItemModel unless another is set; the cast gives null
            // for any other, and the heading then stays enabled but still has no size to choose.
            auto* model = qobject_cast<QStandardItemModel*>(preset_->model());
            if (model != nullptr) {
                model->item(preset_->count() - 1)->setFlags(Qt::NoItemFlags);
            }
        }
        // A row without a label stands for a size that is not a preset, and its numbers are
        // written out.
        const QString label = row.label.isEmpty() ? Localizer::tr("Custom \u00b7 %lld \u00d7 %lld", static_cast<qint64>(row.size.width), static_cast<qint64>(row.size.height))
                                                  : row.label;
        preset_->addItem(label, QSize(static_cast<int>(row.size.width), static_cast<int>(row.size.height)));
        if (row.size == draft_.size) {
            current = preset_->count() - 1;
        }
    }
    // Stays -1, which shows no entry, when no row has the draft's size. If several have it, the
    // last one is selected.
    preset_->setCurrentIndex(current);
}

// Entry 0 is the primary display and stays selected when the draft names none. Each display
// follows in the client's order: if the second is chosen, the box holds three entries when it is
// reached, so current becomes 2.
void ContentPicker::refreshDisplays() {
    displayPicker_->clear();
    displayPicker_->addItem(Localizer::tr("Primary display"));
    int current = 0;
    for (const RemoteDisplay& display : client_.displays()) {
        displayPicker_->addItem(display.name + QStringLiteral(" \u00b7 ") + QString::number(display.width) +
                                    QStringLiteral(" \u00d7 ") + QString::number(display.height),
                                display.id);
        if (draft_.displayID == display.id) {
            current = displayPicker_->count() - 1;
        }
    }
    displayPicker_->setCurrentIndex(current);
}

// Writes the whole state into the widgets, so a caller changes draft_, selected_ or
// validationError_ first and calls this last. refreshing_ turns a call made during a refresh into
// nothing. It is cleared on the last line, so an early return added in between would stop all
// later refreshes.
void ContentPicker::refresh() {
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    computerName_->setText(client_.computerName());
    const QString notice = availabilityText();
    availability_->setText(notice);
    availability_->setVisible(!notice.isEmpty());

    const bool onlyApps = client_.onlyAppWorkspaces();
    const bool showConnected = client_.supportsWorkspaces() && !client_.workspaces().empty();
    connectedBlock_->setVisible(showConnected);
    if (showConnected) {
        connectedHeading_->setText(onlyApps ? Localizer::tr("Connected apps (%lld/%lld)", static_cast<qint64>(client_.workspaces().size()),
                                                        static_cast<qint64>(client_.workspaceLimit()))
                                            : Localizer::tr("Connected screens"));
        connectedNote_->setVisible(onlyApps);
        connectedNote_->setText(
            client_.supportsSimultaneousWorkspaces()
                ? Localizer::tr("All app screens stream together. Select a tab to switch. Removing an app restores its windows "
                     "without quitting it.")
                : Localizer::tr("Apps stay connected when switching tabs. Only the active app streams. Removing an app restores "
                     "its windows without quitting it."));
        QLayout* tabs = connectedTabs_->layout();
        // The layout does not own the widgets it arranges, so the button and the layout item are
        // deleted separately. takeAt(0) moves the rest up and gives null once the layout is empty.
        while (QLayoutItem* item = tabs->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const RemoteWorkspace& workspace : client_.workspaces()) {
            auto* tab = new QPushButton(client_.tabTitle(workspace), connectedTabs_);
            tab->setCheckable(true);
            tab->setChecked(client_.activeWorkspaceID() == workspace.id);
            const QString id = workspace.id;
            connect(tab, &QPushButton::clicked, this, [this, id] {
                client_.activateWorkspace(id);
                if (onOpen_) {
                    onOpen_();
                }
                accept();
            });
            tabs->addWidget(tab);
        }
    }
    // The note and the choices exclude each other: while onlyAppWorkspaces() is false there is
    // nothing to choose here, and canStart() refuses as well.
    exclusiveNote_->setVisible(!onlyApps);
    choices_->setVisible(onlyApps);

    const bool twoModes = client_.workspaces().empty() && client_.supportsDisplayMirror();
    modeSection_->setVisible(twoModes);
    // The exclusive group ignores setChecked(false) on the button that is checked. When going from
    // display to apps, it is therefore the second call that moves the mark and unticks the first
    // button.
    displayMode_->setChecked(draft_.selection == CaptureSelection::display);
    appMode_->setChecked(draft_.selection == CaptureSelection::application);
    modeNote_->setText(draft_.selection == CaptureSelection::display
                           ? Localizer::tr("Mirror the computer\u2019s existing desktop.")
                           : Localizer::tr("Show each app\u2019s windows and dialogs on a dedicated desktop."));
    const bool apps = draft_.selection == CaptureSelection::application;
    appsColumn_->setVisible(apps);
    displayColumn_->setVisible(!apps);
    sizeSection_->setVisible(apps);
    // Only the column in view is filled. The other one may hold old entries until setSelection()
    // switches to it and refreshes.
    if (apps) {
        refreshList();
    } else {
        refreshDisplays();
    }
    refreshPresets();
    const std::optional<QString> limit = client_.desktopLimitNote();
    limitNote_->setText(limit.value_or(QString()));
    limitNote_->setVisible(limit.has_value());
    // The entry is looked up by its rate and not by its text, which changes with the language. If
    // no entry has the draft's rate, the selection stays where it was.
    for (int index = 0; index < frameRate_->count(); ++index) {
        if (frameRate_->itemData(index).toLongLong() == draft_.framesPerSecond) {
            frameRate_->setCurrentIndex(index);
        }
    }

    const std::optional<QString> shownError = validationError_ ? validationError_ : client_.error();
    error_->setText(shownError.value_or(QString()));
    error_->setVisible(shownError.has_value());
    // A wrapped sentence keeps its lines in the fixed-height sheet; the sections scroll instead.
    error_->setMinimumHeight(shownError ? error_->heightForWidth(720 - 48) : 0);
    start_->setText(client_.supportsWorkspaces() ? Localizer::tr("Add and open") : Localizer::tr("Start control"));
    start_->setEnabled(canStart());
    // Set on every refresh, since the height depends on whether the choices are shown and whether
    // a workspace is open.
    setFixedSize(720, sheetHeight());
    refreshing_ = false;
}

// Decides whether start_ can be clicked. A display needs that no workspace is open; apps need at
// least one tick and a free slot for each, so 2 ticks with 1 slot give false. startControl() does
// not repeat these tests, so the state of the button is what enforces them.
bool ContentPicker::canStart() const {
    if (!client_.connected() || client_.starting() || !client_.onlyAppWorkspaces()) {
        return false;
    }
    if (draft_.selection == CaptureSelection::display) {
        return client_.workspaces().empty();
    }
    if (draft_.selection == CaptureSelection::application) {
        return !selected_.empty() && client_.availableAppSlots() >= static_cast<int>(selected_.size());
    }
    return false;
}

// Checks first and acts last: each failed check stores its message, redraws and leaves the sheet
// open, and the client is called only after all have passed.
void ContentPicker::startControl() {
    const auto fail = [this](const QString& message) {
        validationError_ = message;
        refresh();
    };
    if (draft_.selection == CaptureSelection::application) {
        const std::optional<std::int64_t> width = content_picker::parsedDimension(width_->text());
        const std::optional<std::int64_t> height = content_picker::parsedDimension(height_->text());
        // The draft is written only when both fields parse, so one bad field leaves its size as it
        // was.
        if (!width || !height) {
            fail(Localizer::tr("Enter a valid desktop width and height."));
            return;
        }
        draft_.size = DesktopSize{*width, *height};
        // One ticked window stands for all while the draft is checked. Each app gets its own id
        // further down, and with no ticks the id is left empty.
        draft_.windowID = selected_.empty() ? std::nullopt : std::optional<std::uint32_t>(*selected_.begin());
    } else {
        draft_.windowID.reset();
    }
    // Called for the Error it throws on a bad configuration; the result is not used.
    try {
        (void)draft_.validated();
    } catch (const Error& error) {
        fail(error.message());
        return;
    }
    // Passed over when the host has given no limits. The message prefers the client's note and
    // falls back on the summary of the limits.
    if (client_.desktopSizeLimits() && !client_.desktopSizeLimits()->allows(draft_.size)) {
        fail(client_.desktopLimitNote().value_or(client_.desktopSizeLimits()->summary()));
        return;
    }
    if (draft_.selection == CaptureSelection::application) {
        std::vector<SessionConfiguration> configurations;
        // Goes through the offered windows and not through selected_, so the apps open in the
        // order of the full list and a ticked id that is no longer offered is left out. The search
        // text plays no part: ticked windows it hides are opened too.
        for (const RemoteWindow& window : content_picker::appChoices(client_.windows())) {
            if (selected_.contains(window.id)) {
                SessionConfiguration configuration = draft_;
                configuration.windowID = window.id;
                configurations.push_back(configuration);
            }
        }
        client_.openApps(configurations);
    } else {
        client_.start(draft_);
    }
    // Whether the start was taken up is read from the client's state right after the call. If it
    // was, onOpen_ runs and the sheet closes; if not, the sheet stays open and refresh() shows
    // what the client reports.
    if (client_.starting()) {
        if (onOpen_) {
            onOpen_();
        }
        accept();
        return;
    }
    refresh();
}

}  // namespace brimvale
