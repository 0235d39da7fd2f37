/*
 * Lets the user pick files from a scanned web page and hands the chosen ones to the model. The
 * kinds switched on, the query and the set of ticked URLs decide what is listed and downloaded. A
 * change of page, entries or kinds goes through refresh, which redoes the chips and then calls
 * rebuildList; a new query or a bulk selection starts at rebuildList; a single tick only reaches
 * refreshCounters. The row delegate paints the rows and turns clicks into check state changes,
 * which come back through itemChanged. Ticks on hidden files are kept but do not count.
 */
#include "downloads/views/downloads_page_picker.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/download_progress_text.h"
#include "downloads/views/downloads_page_chip.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

const char* chipTitle(WebPageResourceKind kind) {
    switch (kind) {
    case WebPageResourceKind::image:
        return QT_TRANSLATE_NOOP("Localizable", "Images");
    case WebPageResourceKind::video:
        return QT_TRANSLATE_NOOP("Localizable", "Video");
    case WebPageResourceKind::audio:
        return QT_TRANSLATE_NOOP("Localizable", "Audio");
    case WebPageResourceKind::document:
        return QT_TRANSLATE_NOOP("Localizable", "Documents");
    case WebPageResourceKind::archive:
        return QT_TRANSLATE_NOOP("Localizable", "Archives");
    case WebPageResourceKind::other:
        return QT_TRANSLATE_NOOP("Localizable", "Other");
    }
    return "";
}

const char16_t* kindSymbol(WebPageResourceKind kind) {
    switch (kind) {
    case WebPageResourceKind::image:
        return u"photo";
    case WebPageResourceKind::video:
        return u"film";
    case WebPageResourceKind::audio:
        return u"waveform";
    case WebPageResourceKind::document:
        return u"doc.text";
    case WebPageResourceKind::archive:
        return u"doc.zipper";
    case WebPageResourceKind::other:
        return u"doc";
    }
    return u"doc";
}

// Where a row keeps what its delegate draws besides the name: the kind and the muted second line.
constexpr int kPickerKindRole = Qt::UserRole + 1;
constexpr int kPickerSecondLineRole = Qt::UserRole + 2;

// A found file's row: its check box, the kind's symbol in the accent colour, the name over the
// link text or host in the muted colour, and in the second column the size. Rows after the first
// carry a rule from 40 pixels in. The whole row is the check box's label, so a click anywhere on
// it ticks the file.
class PagePickerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kInsetX = 12;
    static constexpr int kInsetY = 6;

    // In the first column an indicator of 16 gives 12 + 16 + 10 + 18 + 10 + 120 + 8 = 194: inset,
    // box, gap, symbol, gap, least room for text, right margin. The height counts both text lines,
    // so a row without a second line is as tall as the others.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics name(tasksFont(13));
        const QFontMetrics second(tasksFont(11));
        const int text = name.height() + 2 + second.height();
        if (index.column() == 1) {
            const QFontMetrics size(tasksFont(12));
            return {size.horizontalAdvance(index.data().toString()) + 2 * kInsetX, text + 2 * kInsetY};
        }
        const int indicator = indicatorSize(option.widget);
        return {kInsetX + indicator + 10 + 18 + 10 + 120 + 8, std::max(text, indicator) + 2 * kInsetY};
    }

    // Paints everything itself and does not call the base class. Both ways out must restore the
    // painter, which the view goes on to use for the next cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        if (index.row() > 0) {
            // The rule spans both columns; the size column's part starts at its own left edge.
            const int left = index.column() == 0 ? option.rect.left() + 40 : option.rect.left();
            painter->setPen(QPen(tasksBorder.resolved(), 1));
            // QRect::right() is the last pixel inside, so + 1 reaches the cell's true edge and the
            // two columns' parts meet without a gap.
            painter->drawLine(QPointF(left, option.rect.top() + 0.5), QPointF(option.rect.right() + 1, option.rect.top() + 0.5));
        }
        const QColor muted = tasksSecondaryText.resolved();
        if (index.column() == 1) {
            painter->setFont(tasksFont(12));
            painter->setPen(muted);
            painter->drawText(option.rect.adjusted(0, 0, -kInsetX, 0), Qt::AlignRight | Qt::AlignVCenter,
                              index.data().toString());
            painter->restore();
            return;
        }
        const QRect row = option.rect.adjusted(kInsetX, kInsetY, -8, -kInsetY);
        const int indicator = indicatorSize(option.widget);
        QStyleOptionButton box;
        box.initFrom(option.widget);
        box.rect = QRect(row.left(), row.center().y() - indicator / 2, indicator, indicator);
        // initFrom copied the list's state, focus included. Replacing it stops a focused list from
        // showing focus on each box; the row that has the focus gets it back below.
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        if (option.state & QStyle::State_HasFocus) {
            box.state |= QStyle::State_HasFocus;
        }
        const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);

        // With the cell's left edge at 0 and an indicator of 16, the box covers 12 to 27, the
        // symbol runs from 38 to 56 and the text starts at 66.
        const QRectF symbol(box.rect.right() + 1 + 10, row.top(), 18, row.height());
        const auto kind = static_cast<WebPageResourceKind>(index.data(kPickerKindRole).toInt());
        paintSymbol(*painter, kindSymbol(kind), symbol, tasksAccent.resolved(), 14);

        const int textLeft = int(symbol.right()) + 10;
        const QFont nameFont = tasksFont(13);
        const QFont secondFont = tasksFont(11);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics secondMetrics(secondFont);
        const QString second = index.data(kPickerSecondLineRole).toString();
        const int textHeight = nameMetrics.height() + (second.isEmpty() ? 0 : 2 + secondMetrics.height());
        // A column narrower than the fixed parts would give a negative width, so it is held at 0.
        const int width = std::max(0, row.right() - textLeft);
        int top = row.center().y() - textHeight / 2;
        painter->setFont(nameFont);
        painter->setPen(tasksPrimaryText.resolved());
        painter->drawText(QRect(textLeft, top, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, width));
        if (!second.isEmpty()) {
            top += nameMetrics.height() + 2;
            painter->setFont(secondFont);
            painter->setPen(muted);
            painter->drawText(QRect(textLeft, top, width, secondMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              secondMetrics.elidedText(second, Qt::ElideRight, width));
        }
        painter->restore();
    }

    // Toggles on the release of the left button only. Press and double-click are taken without a
    // change, so a double-click, which comes with two releases, toggles twice and ends where it
    // began. Clicks on the size column act on column 0, since the check state is kept there.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const QModelIndex first = index.siblingAtColumn(0);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
                return false;
            }
            const bool ticked = first.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(first, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        default:
            // Other events, such as the space key, go to the base class with the first column's
            // index, where it finds the check state.
            return QStyledItemDelegate::editorEvent(event, model, option, first);
        }
    }

private:
    static int indicatorSize(const QWidget* widget) {
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    }
};

// Plain text is set because a page's title and address land in these labels, and QLabel would
// otherwise render markup it detects in them.
QLabel* pickerLabel(QWidget* parent, double points, QFont::Weight weight, bool secondary) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

// A file fits when its extension is one of those asked for and each remaining word occurs in its
// name, link text or URL. For "report, .PDF .zip" the tokens are report, .pdf and .zip: the
// extension must be pdf or zip, and report must be found. Case does not matter, and a query of
// only spaces and commas fits every file.
bool DownloadsPagePicker::matches(const WebPageResource& resource, const QString& query) {
    QStringList tokens;
    QString token;
    for (const QChar c : query.toLower()) {
        if (c == u' ' || c == u',') {
            if (!token.isEmpty()) {
                tokens << token;
            }
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.isEmpty()) {
        tokens << token;
    }
    if (tokens.isEmpty()) {
        return true;
    }
    // The parts are joined by spaces, and a word holds none, so no match can run from one part
    // into the next. The URL is in its encoded form, so a space in it is found as %20.
    const QString haystack =
        (resource.name + u' ' + resource.text.value_or(QString()) + u' ' + resource.url.toString(QUrl::FullyEncoded))
            .toLower();
    QStringList extensions;
    QStringList words;
    for (const QString& each : tokens) {
        if (each.startsWith(u'.')) {
            extensions << each.mid(1);
        } else {
            words << each;
        }
    }
    if (!extensions.isEmpty() && !extensions.contains(pathExtension(resource.url).toLower())) {
        return false;
    }
    for (const QString& word : words) {
        if (!haystack.contains(word)) {
            return false;
        }
    }
    return true;
}

// All kinds start switched on, and the refresh at the end fills the sheet from what the model
// holds now. The model is kept by reference and must outlive the sheet.
DownloadsPagePicker::DownloadsPagePicker(DownloadsModel& model, const QUuid& id, QWidget* parent)
    : TasksSheet(parent, 660, 14),
      model_(model),
      id_(id),
      kinds_(kAllWebPageResourceKinds.begin(), kAllWebPageResourceKinds.end()),
      pageTitle_(pickerLabel(this, 14, QFont::DemiBold, false)),
      pageAddress_(pickerLabel(this, 12, QFont::Normal, true)),
      chooser_(new QWidget(this)),
      chips_(new QHBoxLayout),
      filter_(new TasksSearchField(Localizer::tr("Filter by name or extension, e.g. .pdf"), chooser_)),
      counter_(pickerLabel(chooser_, 12, QFont::Normal, true)),
      list_(new QTreeWidget(chooser_)),
      empty_(pickerLabel(this, 13, QFont::Normal, true)),
      save_(new TasksButton(Localizer::tr("Save Page HTML"), {}, this)),
      download_(new TasksButton(QString(), {.prominent = true}, this)) {
    setObjectName(QStringLiteral("downloadsPagePicker"));
    setFixedHeight(600);
    addHeader(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose Files from Page")),
              [this] { model_.dismissPrompt(); });
    auto* pageLine = new QVBoxLayout;
    pageLine->setSpacing(3);
    pageLine->addWidget(pageTitle_);
    pageLine->addWidget(pageAddress_);
    column()->addLayout(pageLine);

    auto* chooserColumn = new QVBoxLayout(chooser_);
    chooserColumn->setContentsMargins(0, 0, 0, 0);
    chooserColumn->setSpacing(14);
    chips_->setSpacing(8);
    chooserColumn->addLayout(chips_);
    filter_->setObjectName(QStringLiteral("downloadsPageFilter"));
    connect(filter_, &TasksSearchField::textChanged, this, &DownloadsPagePicker::setQuery);
    chooserColumn->addWidget(filter_);
    auto* selectionBar = new QHBoxLayout;
    selectionBar->setSpacing(14);
    auto* all = new QPushButton(Localizer::tr("Select All"), chooser_);
    all->setObjectName(QStringLiteral("downloadsPageSelectAll"));
    all->setFlat(true);
    all->setAutoDefault(false);
    auto* none = new QPushButton(Localizer::tr("Select None"), chooser_);
    none->setObjectName(QStringLiteral("downloadsPageSelectNone"));
    none->setFlat(true);
    none->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, &DownloadsPagePicker::selectAll);
    connect(none, &QPushButton::clicked, this, &DownloadsPagePicker::selectNone);
    counter_->setObjectName(QStringLiteral("downloadsPageCounter"));
    selectionBar->addWidget(all);
    selectionBar->addWidget(none);
    selectionBar->addStretch(1);
    selectionBar->addWidget(counter_);
    chooserColumn->addLayout(selectionBar);
    list_->setObjectName(QStringLiteral("downloadsPageFiles"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setItemDelegate(new PagePickerRowDelegate(list_));
    list_->setFocusPolicy(Qt::StrongFocus);
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int columnIndex) {
        // rebuildList changes rows too and sets filling_ to keep those changes out; only the first
        // column has a check state.
        if (filling_ || columnIndex != 0) {
            return;
        }
        setTicked(row->data(0, Qt::UserRole).toUrl(), row->checkState(0) == Qt::Checked);
    });
    chooserColumn->addWidget(list_, 1);
    // The chooser and the empty notice take the same stretch, and refresh shows exactly one of
    // them.
    column()->addWidget(chooser_, 1);
    empty_->setObjectName(QStringLiteral("downloadsPageEmpty"));
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setText(Localizer::tr(
        "No downloadable files were found on this page. You can still save the page or try the video extractor."));
    column()->addWidget(empty_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    save_->setObjectName(QStringLiteral("downloadsSavePage"));
    save_->setAutoDefault(false);
    connect(save_, &QAbstractButton::clicked, this, [this] { model_.savePage(id_); });
    auto* video = new TasksButton(QStringLiteral("play.rectangle"), Localizer::tr("Use Video Extractor"), {}, this);
    video->setObjectName(QStringLiteral("downloadsPageVideo"));
    video->setAutoDefault(false);
    connect(video, &QAbstractButton::clicked, this, [this] { model_.changeKind(id_, DownloadKind::video); });
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, [this] { model_.dismissPrompt(); });
    download_->setObjectName(QStringLiteral("downloadsPageDownload"));
    // Enter downloads: the other buttons made in this class are not auto-default, so none of them
    // takes over as the default when focused.
    download_->setDefault(true);
    connect(download_, &QAbstractButton::clicked, this, &DownloadsPagePicker::download);
    buttons->addWidget(save_);
    buttons->addWidget(video);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(download_);
    column()->addLayout(buttons);
    // Escape and the window's close button leave the entry waiting.
    connect(this, &QDialog::rejected, this, [this] {
        // The prompt may by now be gone or belong to another entry, and that one must not be
        // dismissed.
        if (model_.prompt() && model_.prompt()->entry == id_) {
            model_.dismissPrompt();
        }
    });
    connect(&model_, &DownloadsModel::pagesChanged, this, &DownloadsPagePicker::refresh);
    connect(&model_, &DownloadsModel::itemsChanged, this, &DownloadsPagePicker::refresh);
    refresh();
}

// The files that pass both filters, in the page's order. With no scan for the entry the result is
// empty.
std::vector<WebPageResource> DownloadsPagePicker::visibleResources() const {
    std::vector<WebPageResource> shown;
    if (const WebPageScan* scan = model_.page(id_)) {
        for (const WebPageResource& resource : scan->resources) {
            if (kinds_.count(resource.kind) != 0 && matches(resource, query_)) {
                shown.push_back(resource);
            }
        }
    }
    return shown;
}

// The ticked files among the visible ones. A file ticked and then hidden by a chip or the query is
// left out, though selected_ still holds it, and it counts again once it is shown.
std::vector<WebPageResource> DownloadsPagePicker::chosenResources() const {
    std::vector<WebPageResource> chosen;
    for (const WebPageResource& resource : visibleResources()) {
        if (selected_.contains(resource.url)) {
            chosen.push_back(resource);
        }
    }
    return chosen;
}

// Turning a kind off hides its files without unticking them. With every kind off the list is empty
// and the counter reads 0 of 0.
void DownloadsPagePicker::toggleKind(WebPageResourceKind kind) {
    if (kinds_.count(kind) != 0) {
        kinds_.erase(kind);
    } else {
        kinds_.insert(kind);
    }
    refresh();
}

// Adds only what is visible. With 5 files of which the query shows 2, this ticks those 2; once the
// query is cleared the counter reads "2 of 5 selected" if nothing else was ticked before.
void DownloadsPagePicker::selectAll() {
    for (const WebPageResource& resource : visibleResources()) {
        selected_.insert(resource.url);
    }
    rebuildList();
}

// Takes out only the visible files; ticks on hidden ones stay.
void DownloadsPagePicker::selectNone() {
    for (const WebPageResource& resource : visibleResources()) {
        selected_.remove(resource.url);
    }
    rebuildList();
}

void DownloadsPagePicker::setTicked(const QUrl& url, bool ticked) {
    if (ticked) {
        selected_.insert(url);
    } else {
        selected_.remove(url);
    }
    // Only the counters are redone: a rebuild would delete the row whose itemChanged is still
    // being handled.
    refreshCounters();
}

// Serves both typing and calls from code. Typed text is already in the field. Otherwise the field
// is written first, and if that sends textChanged, the nested call finds the texts equal and does
// not write again.
void DownloadsPagePicker::setQuery(const QString& query) {
    if (filter_->text() != query) {
        filter_->setText(query);
    }
    query_ = query;
    rebuildList();
}

void DownloadsPagePicker::download() {
    const std::vector<WebPageResource> chosen = chosenResources();
    if (!chosen.empty()) {
        model_.downloadResources(chosen, id_);
    }
}

// Redoes what depends on the page: heading, chips, Save button, then the list. It runs on each
// pagesChanged and itemsChanged, and the entry may have no scan at that time: then the heading and
// the chooser are hidden, the empty notice shows and Save is off.
void DownloadsPagePicker::refresh() {
    const WebPageScan* scan = model_.page(id_);
    pageTitle_->setVisible(scan != nullptr && scan->title.has_value());
    pageAddress_->setVisible(scan != nullptr);
    if (scan != nullptr) {
        pageTitle_->setText(scan->title.value_or(QString()));
        const QString address = scan->pageURL.toString(QUrl::FullyEncoded);
        // The address is cut in the middle to 600 pixels, which keeps its start and its end in
        // view; the tooltip has it whole.
        pageAddress_->setText(pageAddress_->fontMetrics().elidedText(address, Qt::ElideMiddle, 600));
        pageAddress_->setToolTip(address);
    }
    const bool hasFiles = scan != nullptr && !scan->resources.empty();
    chooser_->setVisible(hasFiles);
    empty_->setVisible(!hasFiles);

    // One chip per kind the page has, with the count of all its files of that kind.
    while (QLayoutItem* item = chips_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (hasFiles) {
        for (const WebPageResourceKind kind : kAllWebPageResourceKinds) {
            const auto count = std::count_if(scan->resources.begin(), scan->resources.end(),
                                             [&](const WebPageResource& resource) { return resource.kind == kind; });
            if (count == 0) {
                continue;
            }
            auto* chip = new DownloadsPageChip(QString::fromUtf16(kindSymbol(kind)), Localizer::tr(chipTitle(kind)),
                                               int(count), chooser_);
            chip->setObjectName(QStringLiteral("downloadsPageChip.") + rawValue(kind));
            // setChecked does not emit clicked, so restoring the state here does not call
            // toggleKind.
            chip->setChecked(kinds_.count(kind) != 0);
            connect(chip, &QPushButton::clicked, this, [this, kind] { toggleKind(kind); });
            chips_->addWidget(chip);
        }
    }
    // Emptying the layout took out the old stretch as well, so it is added anew after the chips
    // and holds them to the left.
    chips_->addStretch(1);

    const bool saved = model_.savedPage(id_).has_value();
    save_->setText(saved ? Localizer::tr("Saved") : Localizer::tr("Save Page HTML"));
    save_->setSymbol(saved ? QStringLiteral("checkmark") : QStringLiteral("doc.richtext"));
    save_->setEnabled(scan != nullptr && !saved);
    rebuildList();
}

// filling_ must cover all the row changes. The rows belong to the list from the start, so changing
// their data sends itemChanged. Without the flag, storing the URL while the box is still unticked
// would run setTicked(url, false) and drop the file from selected_ before its check state is read
// from there.
void DownloadsPagePicker::rebuildList() {
    filling_ = true;
    list_->clear();
    const QHash<QUrl, std::int64_t>& sizes = model_.resourceSizes();
    for (const WebPageResource& resource : visibleResources()) {
        auto* row = new QTreeWidgetItem(list_);
        // The link text if there is any, else the host; a URL without a host leaves the line
        // empty, and the row is drawn without it.
        const QString second =
            resource.text && !resource.text->isEmpty() ? *resource.text : resource.url.host();
        row->setText(0, resource.name);
        row->setData(0, kPickerKindRole, static_cast<int>(resource.kind));
        row->setData(0, kPickerSecondLineRole, second);
        // Read aloud as one check box: the name, then what the second line says.
        row->setData(0, Qt::AccessibleTextRole, second.isEmpty() ? resource.name : resource.name + QStringLiteral(", ") + second);
        row->setToolTip(0, resource.url.toString(QUrl::FullyEncoded));
        row->setData(0, Qt::UserRole, resource.url);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(0, selected_.contains(resource.url) ? Qt::Checked : Qt::Unchecked);
        // A file whose size the model does not hold has an empty size cell.
        if (const auto size = sizes.constFind(resource.url); size != sizes.constEnd()) {
            row->setText(1, DownloadProgressText::bytes(size.value()));
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    filling_ = false;
    refreshCounters();
}

// With 7 files visible and 2 of them ticked the texts are "2 of 7 selected" and "Download 2". Both
// numbers follow the filters, so the button names just as many files as download() would pass on.
void DownloadsPagePicker::refreshCounters() {
    const int visible = int(visibleResources().size());
    const int chosen = int(chosenResources().size());
    counter_->setText(Localizer::tr("%d of %d selected", chosen, visible));
    download_->setText(Localizer::tr("Download %d", chosen));
    setSheetButtonUsable(download_, chosen > 0);
}

}  // namespace brimvale
