/*
 * Shows the containers or the images of a ContainerManagerModel, with a section switch, a search
 * field, a toolbar and a box for pulling images. The constructor builds the fixed controls once,
 * and their signals do nothing but call the model. Data comes back through update(), which copies
 * the model's state into those controls and must run after the model changes. It ends in
 * rebuildList(), which replaces the list widget when a text signature of its contents differs from
 * the one last shown. The view keeps no copy of the records, just that signature and pointers to
 * its widgets.
 */
#include "containers/views/container_lists_view.h"

#include "containers/model/container_manager_model.h"
#include "containers/views/container_row.h"
#include "containers/views/container_view_parts.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Makes one half of the section switch. It is checkable so that the style sheet's :checked rule
// can colour it; which half is checked is set in update().
QPushButton* makeSegment(QWidget* parent) {
    auto* segment = new QPushButton(parent);
    segment->setCheckable(true);
    readAsOneOfAChoice(segment);
    segment->setFont(tasksFont(13, QFont::Medium));
    segment->setMinimumHeight(30);
    segment->setCursor(Qt::PointingHandCursor);
    return segment;
}

// What the list shows, as text: a change of it means the rows must be built again.
QString listSignature(const ContainerManagerModel& model) {
    QStringList parts;
    // Loading and failure flags belong in the signature because they choose between a spinner, a
    // message and rows even while the records stay the same.
    parts << QString::number(int(model.section())) << QString::number(int(model.listState()))
          << QString::number(model.imagesLoaded()) << QString::number(model.imagesFailed()) << model.search();
    // A row is built with its busy flag, so an operation that starts or ends has to change the
    // signature too.
    for (const auto& busy : model.busy()) {
        parts << u'#' + busy;
    }
    if (model.section() == ContainerSection::containers) {
        for (const auto& c : model.filteredContainers()) {
            // The subtitle depends on the current time, so its text can change while the record
            // does not. The two numbers for removesOnStop keep three cases apart: unset gives 0
            // and 0, false gives 0 and 1, true gives 1 and 1.
            parts << c.id << c.state << c.image << ContainerRow::subtitle(c, QDateTime::currentDateTimeUtc())
                  << QString::number(c.removesOnStop.value_or(false)) << QString::number(c.removesOnStop.has_value());
            // Usage may be missing for a container; then nothing is added, and its first arrival
            // changes the signature. CPU is compared as the text the row shows, memory as the
            // exact byte count.
            if (const auto usage = model.usage().find(c.id); usage != model.usage().end()) {
                parts << ContainerRow::cpuText(usage->second.cpuPercent) << QString::number(usage->second.memoryBytes);
            }
        }
    } else {
        // Anything new that an image row displays from its record must be added here as well, or a
        // change of it alone would leave the old row standing.
        for (const auto& i : model.filteredImages()) {
            parts << i.reference << ContainerImageRow::subtitle(i, QDateTime::currentDateTimeUtc());
        }
    }
    // The separator keeps neighbouring parts apart: without it "ab", "c" and "a", "bc" would join
    // to the same text and a change could be missed.
    return parts.join(QChar(0x1f));
}

}  // namespace

// The model is held by reference and must outlive this view, since the signal handlers below and
// update() use it.
ContainerListsView::ContainerListsView(ContainerManagerModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("containersSection"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    // No gap between the segments, so that they read as one control; the style sheet rounds just
    // the outer corners.
    segments->setSpacing(0);
    containersSegment_ = makeSegment(picker);
    imagesSegment_ = makeSegment(picker);
    segments->addWidget(containersSegment_);
    segments->addWidget(imagesSegment_);
    // A segmented switch: the chosen segment in the accent colour.
    picker->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid %1; background: %2; color: %3; padding: 4px 14px; }"
        "QPushButton:checked { background: %4; color: %5; border-color: %4; }"
        "QPushButton:first { border-top-left-radius: 7px; border-bottom-left-radius: 7px; }"
        "QPushButton:last { border-top-right-radius: 7px; border-bottom-right-radius: 7px; }")
                              .arg(tasksBorder.resolved().name(), tasksControlBackground.resolved().name(),
                                   tasksSecondaryText.resolved().name(), tasksAccent.resolved().name(),
                                   QStringLiteral("#ffffff")));
    // clicked comes from the user and not from setChecked(), so when update() sets the checked
    // state it does not call back into the model.
    connect(containersSegment_, &QPushButton::clicked, this, [this] { model_.setSection(ContainerSection::containers); });
    connect(imagesSegment_, &QPushButton::clicked, this, [this] { model_.setSection(ContainerSection::images); });
    controls->addWidget(picker);
    controls->addStretch();
    search_ = new TasksSearchField(Localizer::tr("Search containers"), this);
    search_->setObjectName(QStringLiteral("containersSearch"));
    search_->setFixedWidth(240);
    connect(search_, &TasksSearchField::textChanged, this, [this](const QString& text) { model_.setSearch(text); });
    controls->addWidget(search_);
    column->addLayout(controls);

    toolbar_ = new QWidget(this);
    auto* tools = new QHBoxLayout(toolbar_);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(10);
    auto* run = new TasksButton(QStringLiteral("play.fill"), Localizer::tr("Run Container…"),
                                TasksButtonStyle{.prominent = true}, toolbar_);
    run->setObjectName(QStringLiteral("containersRun"));
    connect(run, &QAbstractButton::clicked, this, [this] { model_.beginRun(QString()); });
    tools->addWidget(run);
    tools->addStretch();
    // Created without text because the label carries a count, which update() fills in.
    prune_ = new TasksButton(QString(), TasksButtonStyle{}, toolbar_);
    prune_->setObjectName(QStringLiteral("containersPrune"));
    connect(prune_, &QAbstractButton::clicked, this, [this] { model_.requestPrune(); });
    tools->addWidget(prune_);
    column->addWidget(toolbar_);

    auto* pullPanel = new ContainerPanel(this);
    pullBox_ = pullPanel;
    auto* pull = new QVBoxLayout(pullPanel);
    pull->setContentsMargins(16, 16, 16, 16);
    pull->setSpacing(10);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(10);
    pullField_ = new QLineEdit(pullPanel);
    pullField_->setObjectName(QStringLiteral("containersPullField"));
    pullField_->setPlaceholderText(Localizer::tr("Image to pull, such as nginx:latest"));
    pullField_->setFont(tasksMonospacedFont(13));
    pullField_->setMinimumHeight(32);
    // textEdited is sent for typing but not for setText(), so writing the model's reference back
    // into the field does not return to the model as an edit.
    connect(pullField_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setPullReference(text); });
    // The Return key does not pass through the Pull button and its disabled state, so the same
    // condition is tested here.
    connect(pullField_, &QLineEdit::returnPressed, this, [this] {
        if (model_.canPull()) {
            model_.pullImage();
        }
    });
    entry->addWidget(pullField_, 1);
    pullButton_ = new TasksButton(QStringLiteral("square.and.arrow.down"), Localizer::tr("Pull"),
                                  TasksButtonStyle{.prominent = true}, pullPanel);
    pullButton_->setObjectName(QStringLiteral("containersPull"));
    connect(pullButton_, &QAbstractButton::clicked, this, [this] { model_.pullImage(); });
    entry->addWidget(pullButton_);
    pull->addLayout(entry);
    // The hint, like the progress row below it, is built once and then shown or hidden by
    // updatePullBox().
    pullHint_ = makeContainerLabel(
        Localizer::tr("Image names use lowercase letters, digits and separators, with an optional :tag or @digest."), 12,
        QFont::Normal, tasksRed, pullPanel);
    pullHint_->setObjectName(QStringLiteral("containersPullHint"));
    pullHint_->setWordWrap(true);
    pull->addWidget(pullHint_);
    pullProgress_ = new QWidget(pullPanel);
    auto* progress = new QHBoxLayout(pullProgress_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(10);
    auto* spinner = new QProgressBar(pullProgress_);
    // An equal minimum and maximum of 0 makes the bar a moving busy indicator, as there is no
    // known share of work done to display.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(40, 6);
    progress->addWidget(spinner);
    auto* texts = new QVBoxLayout;
    pullTitle_ = makeContainerLabel(QString(), 13, QFont::Medium, tasksPrimaryText, pullProgress_);
    pullStatus_ = makeContainerLabel(QString(), 11, QFont::Normal, tasksSecondaryText, pullProgress_, true);
    texts->addWidget(pullTitle_);
    texts->addWidget(pullStatus_);
    progress->addLayout(texts, 1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), TasksButtonStyle{}, pullProgress_);
    cancel->setObjectName(QStringLiteral("containersCancelPull"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { model_.cancelPull(); });
    progress->addWidget(cancel);
    pull->addWidget(pullProgress_);
    column->addWidget(pullBox_);

    // A layout of its own marks the place of the list, so rebuildList() can swap the widget
    // without disturbing the controls above.
    listArea_ = new QVBoxLayout;
    listArea_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(listArea_);
    // Comes last because it uses the widgets and the layout created above. It also builds the
    // first list.
    update();
}

// Copies the model's state into the controls. The name hides QWidget::update(), so a plain call
// inside this class refreshes the content rather than asking for a repaint.
void ContainerListsView::update() {
    const bool images = model_.section() == ContainerSection::images;
    // The app's language, which may differ from the desktop's.
    const QLocale locale = AppLanguage::current().locale();
    // The count covers the whole collection, not the search result: with five containers and a
    // search that finds two, the segment still says 5.
    QString containersText = containerSectionTitle(ContainerSection::containers, locale) + u' ' +
                             QString::number(model_.containers().size());
    QString imagesText = containerSectionTitle(ContainerSection::images, locale);
    // Until the images have been loaded there is no count to give, and a 0 would look like an
    // empty store.
    if (model_.imagesLoaded()) {
        imagesText += u' ' + QString::number(model_.images().size());
    }
    containersSegment_->setText(containersText);
    imagesSegment_->setText(imagesText);
    // Both segments are set from the model, because a click has already toggled the checkable
    // button by itself.
    containersSegment_->setChecked(!images);
    imagesSegment_->setChecked(images);
    search_->lineEdit()->setPlaceholderText(images ? Localizer::tr("Search images") : Localizer::tr("Search containers"));
    // Written just when it differs, so that a refresh caused by typing does not overwrite the
    // field the user is typing in.
    if (search_->text() != model_.search()) {
        search_->setText(model_.search());
    }
    toolbar_->setVisible(!images);
    const int stopped = model_.stoppedCount();
    // With nothing stopped the button disappears altogether, so it does not offer to remove 0
    // containers.
    prune_->setVisible(stopped >= 1);
    prune_->setText(Localizer::tr("Remove Stopped (%d)", stopped));
    // The busy set holds more than container ids and image references: this marker stands for the
    // prune operation, and the button stays disabled while it is present.
    prune_->setEnabled(!model_.busy().contains(QStringLiteral("#prune")));
    pullBox_->setVisible(images);
    updatePullBox();
    rebuildList();
}

// Brings the pull box in line with the model. It runs on each update(), even with the box hidden,
// so the box is already correct when the images section opens.
void ContainerListsView::updatePullBox() {
    const auto& pull = model_.pull();
    // QLineEdit::setText() moves the cursor to the end and clears the undo history, so an
    // unconditional call would disturb someone editing in the middle of a name.
    if (pullField_->text() != model_.pullReference()) {
        pullField_->setText(model_.pullReference());
    }
    // The optional holds a value while there is a pull to show; the field is locked for that time
    // so the name cannot change beneath it.
    pullField_->setEnabled(!pull);
    pullButton_->setEnabled(model_.canPull());
    const QString trimmed = model_.pullReference().trimmed();
    // An empty field is not treated as a mistake. Trimming comes first, so a field with two spaces
    // shows no hint either, and a space after a valid name does not trigger one.
    pullHint_->setVisible(!pull && !trimmed.isEmpty() && !isValidImageReference(trimmed));
    pullProgress_->setVisible(pull.has_value());
    if (pull) {
        pullTitle_->setText(Localizer::tr("Pulling %@", pull->reference));
        // This one status is matched by its exact text and replaced by containerStartingText();
        // other statuses are displayed as the model gives them. Changing the literal on one side
        // alone would break the match.
        pullStatus_->setText(pull->status == QStringLiteral("Starting…") ? containerStartingText() : pull->status);
    }
}

// Builds the panel shown in place of rows. Title and message are string table keys, looked up
// here, and a null message leaves the second line out. The caller has to put the result into a
// layout.
QWidget* ContainerListsView::makePlaceholder(const QString& symbol, const char* title, const char* message) {
    auto* box = new ContainerPanel(this, 0.65);
    box->setMinimumHeight(160);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    // This stretch and the one at the end share the spare height, which keeps the content
    // vertically centred.
    column->addStretch();
    auto* icon = new TasksSymbolView(containerSymbol(symbol), 30, tasksSecondaryText, box);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* heading = makeContainerLabel(Localizer::tr(title), 15, QFont::DemiBold, tasksPrimaryText, box);
    heading->setObjectName(QStringLiteral("containersPlaceholderTitle"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    if (message != nullptr) {
        auto* text = makeContainerLabel(Localizer::tr(message), 13, QFont::Normal, tasksSecondaryText, box);
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    column->addStretch();
    return box;
}

QWidget* ContainerListsView::makeLoadingRow(const char* text) {
    auto* box = new ContainerPanel(this);
    box->setMinimumHeight(120);
    auto* row = new QHBoxLayout(box);
    row->addStretch();
    auto* spinner = new QProgressBar(box);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(40, 6);
    row->addWidget(spinner);
    row->addWidget(makeContainerLabel(Localizer::tr(text), 13, QFont::Normal, tasksSecondaryText, box));
    row->addStretch();
    return box;
}

// Replaces the list widget if what it shows has changed. Rows are not updated in place: the whole
// panel is built anew from the model, so a row needs no code for changing its content.
void ContainerListsView::rebuildList() {
    const QString signature = listSignature(model_);
    // Leaving the widgets alone when nothing changed spares the work and keeps whatever state they
    // hold, such as focus. The null test lets the first call through.
    if (list_ != nullptr && signature == shown_) {
        return;
    }
    shown_ = signature;
    if (list_ != nullptr) {
        // deleteLater() waits for the event loop, so a row whose own click led here is not
        // destroyed while its handler is still running. Hiding it first takes the old list off the
        // screen at once, and the layout drops it when it is deleted.
        list_->hide();
        list_->deleteLater();
        list_ = nullptr;
    }
    if (model_.section() == ContainerSection::containers) {
        const auto state = model_.listState();
        const auto filtered = model_.filteredContainers();
        // Loading and failure are tested before emptiness, so a list that has not arrived yet is
        // not reported as "No containers yet".
        if (state == ContainerListState::loading) {
            list_ = makeLoadingRow("Loading containers…");
        } else if (state == ContainerListState::failed) {
            list_ = makePlaceholder(QStringLiteral("exclamationmark.triangle"), "Could not load containers",
                                    "Refresh to try again.");
        } else if (filtered.empty()) {
            // Tells an empty collection from a search without hits: three containers and a search
            // that fits none of them give "No matching containers", with no advice to run one.
            list_ = model_.containers().empty()
                        ? makePlaceholder(QStringLiteral("shippingbox"), "No containers yet",
                                          "Run a container from an image. Missing images are pulled first.")
                        : makePlaceholder(QStringLiteral("shippingbox"), "No matching containers", nullptr);
        } else {
            auto* panel = new ContainerPanel(this);
            panel->setObjectName(QStringLiteral("containersList"));
            auto* rows = new QVBoxLayout(panel);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (std::size_t i = 0; i < filtered.size(); ++i) {
                // Separators go between rows and not before the first, so three rows get two.
                if (i > 0) {
                    auto* separator = new TasksSeparator(panel);
                    separator->setContentsMargins(60, 0, 0, 0);
                    rows->addWidget(separator);
                }
                // Usage is looked up by container id. Without an entry the row receives an empty
                // optional, which differs from a usage of zero.
                const auto usage = model_.usage().find(filtered[i].id);
                rows->addWidget(new ContainerRow(model_, filtered[i],
                                                 usage == model_.usage().end() ? std::nullopt
                                                                               : std::optional(usage->second),
                                                 model_.busy().contains(filtered[i].id), panel));
            }
            list_ = panel;
        }
    } else {
        const auto filtered = model_.filteredImages();
        // Loaded is tested before failed, so if both flags are set the images already known stay
        // visible. With neither set, the list is still on its way and the loading row is shown.
        if (model_.imagesLoaded()) {
            if (filtered.empty()) {
                list_ = model_.images().empty()
                            ? makePlaceholder(QStringLiteral("square.stack.3d.up"), "No images yet",
                                              "Pull an image such as nginx:latest or alpine to get started.")
                            : makePlaceholder(QStringLiteral("square.stack.3d.up"), "No matching images", nullptr);
            } else {
                auto* panel = new ContainerPanel(this);
                panel->setObjectName(QStringLiteral("containersImageList"));
                auto* rows = new QVBoxLayout(panel);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(0);
                for (std::size_t i = 0; i < filtered.size(); ++i) {
                    if (i > 0) {
                        rows->addWidget(new TasksSeparator(panel));
                    }
                    // Images are marked busy by their reference, where containers use their id, so
                    // the model's busy set must hold the matching kind of key.
                    rows->addWidget(new ContainerImageRow(model_, filtered[i],
                                                          model_.busy().contains(filtered[i].reference), panel));
                }
                list_ = panel;
            }
        } else if (model_.imagesFailed()) {
            list_ = makePlaceholder(QStringLiteral("exclamationmark.triangle"), "Could not load images",
                                    "Refresh to try again.");
        } else {
            list_ = makeLoadingRow("Loading images…");
        }
    }
    // Every branch above has set list_ to a new widget by now; a new branch must do the same, or a
    // null pointer would be added here.
    listArea_->addWidget(list_);
}

}  // namespace brimvale
