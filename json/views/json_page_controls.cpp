/*
 * Builds the header buttons and the output controls and ties both to one JSONFormatterModel. Data
 * runs in a loop: a click or a changed option writes to the model, the model's signals call
 * refresh(), and refresh() sets the controls from the model's state. While JSONOutputControls does
 * that, refreshing_ keeps its option handlers from writing half-updated values back. Opening and
 * saving are handed to std::function members that the owner fills in.
 */
#include "json/views/json_page_controls.h"

#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/localized_string.h"
#include "json/views/json_page_texts.h"
#include "json/views/json_view_parts.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// The key is the English text itself, read as UTF-8 because some keys go beyond ASCII, such as the
// ellipsis in "Open…".
QString controlText(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

// The row is returned without a parent, and its layout through the pointer. The caller has to put
// the row into a layout or stack, which then takes ownership of it.
QWidget* fortyHighRow(QHBoxLayout** layout, int spacing) {
    auto* row = new QWidget;
    row->setFixedHeight(40);
    *layout = new QHBoxLayout(row);
    (*layout)->setContentsMargins(12, 0, 12, 0);
    (*layout)->setSpacing(spacing);
    return row;
}

QPushButton* borderlessButton(const QString& symbol, const QString& title, const QString& identifier) {
    auto* button = new QPushButton(jsonSymbolIcon(symbol, tasksAccent, 13), title);
    button->setObjectName(identifier);
    button->setFlat(true);
    button->setFont(tasksFont(12));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The model is kept as a plain pointer that the handlers and refresh() use, so it has to outlive
// this widget.
JSONHeaderActions::JSONHeaderActions(JSONFormatterModel* model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* open = new TasksButton(QStringLiteral("folder"), controlText(QT_TRANSLATE_NOOP("Localizable", "Open\u2026")));
    open->setObjectName(QStringLiteral("jsonFormatterOpen"));
    connect(open, &QPushButton::clicked, this, [this] {
        // The callback is looked up at the click, so it may be assigned after construction.
        // Calling an empty std::function throws, hence the test.
        if (openPanel) {
            openPanel();
        }
    });
    auto* paste =
        new TasksButton(QStringLiteral("doc.on.clipboard"), controlText(QT_TRANSLATE_NOOP("Localizable", "Paste")));
    paste->setObjectName(QStringLiteral("jsonFormatterPaste"));
    connect(paste, &QPushButton::clicked, this, [this] { model_->pasteText(QApplication::clipboard()); });
    clear_ = new TasksButton(QStringLiteral("xmark.circle"), controlText(QT_TRANSLATE_NOOP("Localizable", "Clear")));
    clear_->setObjectName(QStringLiteral("jsonFormatterClear"));
    connect(clear_, &QPushButton::clicked, this, [this] { model_->replaceText(QString()); });
    for (auto* button : {open, paste, clear_}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button);
    }
    connect(model_, &JSONFormatterModel::textChanged, this, &JSONHeaderActions::refresh);
    refresh();
}

void JSONHeaderActions::refresh() {
    clear_->setEnabled(!model_->text().isEmpty());
}

// Everything refresh() touches has to exist before it first runs, so the model's signals are
// connected and refresh() is called at the very end.
JSONOutputControls::JSONOutputControls(JSONFormatterModel* model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The output toolbar.
    QHBoxLayout* toolbar = nullptr;
    column->addWidget(fortyHighRow(&toolbar, 8));
    auto* switcher = new QWidget;
    switcher->setObjectName(QStringLiteral("jsonFormatterMode"));
    switcher->setAccessibleName(controlText(QT_TRANSLATE_NOOP("Localizable", "View")));
    switcher->setFixedWidth(150);
    auto* segments = new QHBoxLayout(switcher);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // A button group is exclusive by default: checking one segment unchecks the other, and
    // refresh() relies on that.
    mode_ = new QButtonGroup(this);
    const struct {
        const char* title;
        JSONFormatterModel::Mode mode;
        const char* identifier;
    } modes[] = {{QT_TRANSLATE_NOOP("Localizable", "Tree"), JSONFormatterModel::Mode::tree, "jsonFormatterModeTree"},
                 {QT_TRANSLATE_NOOP("Localizable", "Text"), JSONFormatterModel::Mode::text, "jsonFormatterModeText"}};
    for (const auto& each : modes) {
        auto* segment = new QPushButton(controlText(each.title));
        segment->setObjectName(QString::fromLatin1(each.identifier));
        segment->setCheckable(true);
        readAsOneOfAChoice(segment);
        segment->setFont(tasksFont(12, QFont::Medium));
        segment->setMinimumHeight(26);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The mode's numeric value is the button's id: the click handler casts it back to a Mode,
        // and refresh() finds the segment by it.
        mode_->addButton(segment, static_cast<int>(each.mode));
        segments->addWidget(segment);
    }
    // idClicked comes from clicks and not from setChecked(), so this handler needs no refreshing_
    // test.
    connect(mode_, &QButtonGroup::idClicked, this,
            [this](int id) { model_->setMode(static_cast<JSONFormatterModel::Mode>(id)); });
    toolbar->addWidget(switcher);
    toolbar->addStretch(1);
    copy_ = new TasksIconButton(QStringLiteral("doc.on.doc"),
                                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Copy Formatted JSON")));
    copy_->setObjectName(QStringLiteral("jsonFormatterCopy"));
    connect(copy_, &QAbstractButton::clicked, this, [this] { model_->copyFormatted(QApplication::clipboard()); });
    toolbar->addWidget(copy_);
    save_ = new TasksIconButton(QStringLiteral("square.and.arrow.down"),
                                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Save As\u2026")));
    save_->setObjectName(QStringLiteral("jsonFormatterSave"));
    connect(save_, &QAbstractButton::clicked, this, [this] {
        if (savePanel) {
            savePanel();
        }
    });
    toolbar->addWidget(save_);
    column->addWidget(new TasksSeparator);

    // The tool row.
    toolRow_ = new QStackedWidget;
    toolRow_->setObjectName(QStringLiteral("jsonFormatterToolRow"));
    toolRow_->setFixedHeight(40);
    QHBoxLayout* treeRow = nullptr;
    treeTools_ = fortyHighRow(&treeRow, 12);
    auto* expandAll = borderlessButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                       controlText(QT_TRANSLATE_NOOP("Localizable", "Expand All")),
                                       QStringLiteral("jsonFormatterExpandAll"));
    connect(expandAll, &QPushButton::clicked, this, [this] { model_->expandAll(); });
    auto* collapseAll = borderlessButton(QStringLiteral("arrow.down.right.and.arrow.up.left"),
                                         controlText(QT_TRANSLATE_NOOP("Localizable", "Collapse All")),
                                         QStringLiteral("jsonFormatterCollapseAll"));
    connect(collapseAll, &QPushButton::clicked, this, [this] { model_->collapseAll(); });
    treeRow->addWidget(expandAll);
    treeRow->addWidget(collapseAll);
    nodeCount_ = new JSONColoredLabel(QString(), tasksSecondaryText, 12);
    nodeCount_->setObjectName(QStringLiteral("jsonFormatterNodeCount"));
    // A large document's figures are longer than a narrow pane has room for beside the buttons:
    // the count then takes a second line of the row rather than running under the pane's edge. It
    // takes the row's room after the buttons, its text to the right.
    nodeCount_->setWordWrap(true);
    nodeCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nodeCount_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    treeRow->addWidget(nodeCount_, 1);
    toolRow_->addWidget(treeTools_);

    QHBoxLayout* textRow = nullptr;
    textTools_ = fortyHighRow(&textRow, 14);
    auto* indentLabel = new JSONColoredLabel(controlText(QT_TRANSLATE_NOOP("Localizable", "Indent")), std::nullopt, 12);
    indent_ = new QComboBox;
    indent_->setObjectName(QStringLiteral("jsonFormatterIndent"));
    indent_->setFont(tasksFont(12));
    // Each item carries its style as data. The handler and refresh() go by that value and not by
    // the item's position, so the items can be reordered.
    indent_->addItem(controlText(QT_TRANSLATE_NOOP("Localizable", "2 Spaces")), static_cast<int>(JSONIndentStyle::twoSpaces));
    indent_->addItem(controlText(QT_TRANSLATE_NOOP("Localizable", "4 Spaces")), static_cast<int>(JSONIndentStyle::fourSpaces));
    indent_->addItem(controlText(QT_TRANSLATE_NOOP("Localizable", "Tab")), static_cast<int>(JSONIndentStyle::tab));
    indentLabel->setBuddy(indent_);
    // Qt sends this signal for changes made in code too, so refreshing_ filters out those of
    // refresh(). An index of -1 means no current item; its missing data would convert to 0 and
    // pass for a style.
    connect(indent_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (refreshing_ || index < 0) {
            return;
        }
        JSONFormatOptions options = model_->options();
        options.indent = static_cast<JSONIndentStyle>(indent_->itemData(index).toInt());
        model_->setOptions(options);
    });
    minify_ = new QCheckBox(controlText(QT_TRANSLATE_NOOP("Localizable", "Minify")));
    minify_->setObjectName(QStringLiteral("jsonFormatterMinify"));
    sortKeys_ = new QCheckBox(controlText(QT_TRANSLATE_NOOP("Localizable", "Sort Keys")));
    sortKeys_->setObjectName(QStringLiteral("jsonFormatterSortKeys"));
    for (auto* box : {minify_, sortKeys_}) {
        box->setFont(tasksFont(12));
        // Both boxes share one handler that writes both values, and toggled is also sent when
        // refresh() checks a box. Suppose the model goes from neither option to both: refresh()
        // checks minify_ first, and without the test the handler would store minify true with
        // sortKeys still false, undoing half of the change.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (refreshing_) {
                return;
            }
            JSONFormatOptions options = model_->options();
            options.minify = minify_->isChecked();
            options.sortKeys = sortKeys_->isChecked();
            model_->setOptions(options);
        });
    }
    textRow->addWidget(indentLabel);
    textRow->addWidget(indent_);
    textRow->addWidget(minify_);
    textRow->addWidget(sortKeys_);
    textRow->addStretch(1);
    toolRow_->addWidget(textTools_);
    // The stack owns the effect, and refresh() gets it back through graphicsEffect() with an
    // unchecked cast, so an effect of another class can't simply take its place.
    auto* dimming = new QGraphicsOpacityEffect(toolRow_);
    toolRow_->setGraphicsEffect(dimming);
    column->addWidget(toolRow_);
    column->addWidget(new TasksSeparator);

    // The segments' colours are set when the controls refresh; a theme change repaints them.
    for (const auto signal : {&JSONFormatterModel::statusChanged, &JSONFormatterModel::outputChanged,
                              &JSONFormatterModel::treeChanged, &JSONFormatterModel::modeChanged,
                              &JSONFormatterModel::optionsChanged}) {
        // The signals in the list must share one signature, since the list deduces a single
        // pointer type.
        connect(model_, signal, this, &JSONOutputControls::refresh);
    }
    refresh();
}

// The segments' style sheets hold colours already resolved to names, so a new appearance needs
// them built again. A palette change in the middle of a refresh is skipped: a nested run would set
// refreshing_ back to false while the outer one still has controls to set.
void JSONOutputControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !refreshing_) {
        refresh();
    }
}

// Copies the model's state into the controls. refreshing_ has to be cleared again on the way out,
// so an early return added here would leave the option handlers switched off.
void JSONOutputControls::refresh() {
    refreshing_ = true;
    // The switch's segments: the chosen one on the accent colour.
    const QString segmentStyle = QStringLiteral(
        "QPushButton { background: %1; color: %2; border: 1px solid %3; padding: 3px 8px; }"
        "QPushButton:checked { background: %4; color: %5; border-color: %4; }")
        .arg(tasksControlBackground.resolved().name(), tasksPrimaryText.resolved().name(),
             tasksBorder.resolved().name(), tasksAccent.resolved().name(), tasksPageBackground.resolved().name());
    for (QAbstractButton* segment : mode_->buttons()) {
        // Setting a style sheet makes Qt polish the button again, and refresh() runs for five
        // different signals, so an unchanged sheet is left alone.
        if (segment->styleSheet() != segmentStyle) {
            segment->setStyleSheet(segmentStyle);
        }
    }
    const bool valid = model_->status().isValid();
    const bool hasResult = valid && model_->output() != nullptr;
    // button() gives null for an id it does not know, so a new Mode needs its entry in the table
    // of segments first.
    mode_->button(static_cast<int>(model_->mode()))->setChecked(true);
    copy_->setEnabled(hasResult);
    save_->setEnabled(hasResult);
    toolRow_->setCurrentWidget(model_->mode() == JSONFormatterModel::Mode::tree ? treeTools_ : textTools_);
    toolRow_->setEnabled(valid);
    static_cast<QGraphicsOpacityEffect*>(toolRow_->graphicsEffect())->setOpacity(valid ? 1.0 : 0.45);
    nodeCount_->setVisible(valid && model_->summary().has_value());
    if (model_->summary()) {
        // The first number is the tree's current rows, the second the document's nodes: 1200 rows
        // out of 5000 nodes read "Showing 1,200 of 5,000 nodes" in English.
        nodeCount_->setText(json_texts::nodeCountLine(static_cast<qint64>(model_->rows().size()), model_->summary()->nodeCount));
    }
    const auto& options = model_->options();
    indent_->setCurrentIndex(indent_->findData(static_cast<int>(options.indent)));
    // Minified output has no indentation, so the choice is locked but keeps showing the stored
    // style.
    indent_->setEnabled(!options.minify);
    minify_->setChecked(options.minify);
    sortKeys_->setChecked(options.sortKeys);
    refreshing_ = false;
}

}  // namespace brimvale
