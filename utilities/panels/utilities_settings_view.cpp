/*
 * Builds the tabbed settings page and keeps its controls in step with the settings and the
 * coordinator. An edit in a shortcut row is written to the settings, and their change signal leads
 * to a refresh method that reads the values back into the widgets. The storage button and the
 * conflict list go through the coordinator instead. The constructor has to build the tabs first,
 * since the refresh methods use the widget pointers that the tab builders store. The settings and
 * the coordinator are held by reference and must outlive the view.
 */
#include "utilities/panels/utilities_settings_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_icon_button.h"
#include "utilities/panels/capture_options_views.h"
#include "utilities/panels/panel_palette.h"
#include "utilities/panels/utilities_settings_target.h"
#include "utilities/settings/shortcut_recorder.h"
#include "utilities/settings/utilities_settings.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Resolved when a conflict row is built, so a row keeps the colour chosen at that moment until the
// list is rebuilt.
constexpr AdaptiveColor kConflict{0xB25E00, 0xFFA94D};

QIcon symbolIcon(QStringView name) {
    QPixmap pixmap(32, 32);
    // A new pixmap starts with undefined contents, so it is cleared before the symbol is painted
    // over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, name, QRectF(0, 0, 32, 32), PanelPalette::secondaryText.resolved(), 24);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(pixmap);
}

QLabel* secondaryNote(const QString& text, QWidget* parent) {
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    QFont font = note->font();
    // Relies on a font sized in points, since Qt reports -1 here for a font sized in pixels.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    note->setFont(font);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, PanelPalette::secondaryText.resolved());
    note->setPalette(palette);
    return note;
}

// The storage path, at most two lines, the middle elided when longer.
QString twoLinePath(const QString& path, const QFontMetrics& metrics, int width) {
    // A path that fits is returned as it is, with neither an ellipsis nor a line break.
    if (metrics.horizontalAdvance(path) <= width) {
        return path;
    }
    // Two lines hold about twice the width; past that the middle goes.
    const QString elided = metrics.elidedText(path, Qt::ElideMiddle, width * 2 - metrics.averageCharWidth() * 2);
    // Break where the first line is full, so the label shows exactly two lines.
    int split = elided.size();
    // With a width of 200 and glyphs 8 wide, the text above is elided to 384, about 48 characters.
    // The loop then drops characters from the end until 25 remain for the first line, which leaves
    // 23 for the second. The two characters held back above make up for a first line that cannot
    // be filled exactly.
    while (split > 0 && metrics.horizontalAdvance(elided.left(split)) > width) {
        --split;
    }
    return elided.left(split) + QLatin1Char('\n') + elided.mid(split);
}

// Keeps the whole path apart from the text it displays, because that text depends on the width and
// may hold an ellipsis and a line break. Code that needs the real path should read path() or the
// tooltip, not text().
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setPath(const QString& path) {
        path_ = path;
        setToolTip(path);
        relayout();
    }
    const QString& path() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // The break and the elision were computed for the old width, so they are worked out again
        // from the full path.
        relayout();
    }

private:
    void relayout() {
        // The floor of 80 keeps a label that has no useful width yet from being cut down to almost
        // nothing.
        const QString shown = twoLinePath(path_, fontMetrics(), std::max(width(), 80));
        // Setting the text can trigger another layout pass and so another resize. Stopping when
        // the text is unchanged keeps the two from calling each other without end.
        if (shown != text()) {
            setText(shown);
            updateGeometry();
        }
    }
    QString path_;
};

// The box comes without a layout; each caller installs its own.
QGroupBox* section(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    return box;
}

}  // namespace

QString utilityShortcutActionTitle(UtilityShortcutAction action) {
    // There is no default case, so a new action needs its own title here; otherwise it falls
    // through to the empty string below and its checkbox has no label.
    switch (action) {
        case UtilityShortcutAction::screenshotArea:
            return Localizer::tr("Capture Area");
        case UtilityShortcutAction::screenshotDisplay:
            return Localizer::tr("Capture Display");
        case UtilityShortcutAction::recordingToggle:
            return Localizer::tr("Start / Stop Recording");
        case UtilityShortcutAction::screenshotWindow:
            return Localizer::tr("Capture Window");
        case UtilityShortcutAction::recordingPauseResume:
            return Localizer::tr("Pause / Resume Recording");
    }
    return {};
}

UtilitiesSettingsView::UtilitiesSettingsView(UtilitiesSettings& settings, UtilitiesSettingsTarget& coordinator,
                                             AudioInputList& inputs, const LocalKeyCodes& keyCodes, QWidget* parent)
    : QWidget(parent), settings_(settings), coordinator_(coordinator) {
    setObjectName(QStringLiteral("utilitiesSettings"));
    setFixedSize(600, 510);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    // Created before the tab builders run, because they use it as the parent of their pages.
    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(false);
    outer->addWidget(tabs_);

    tabs_->addTab(makeStorageTab(), symbolIcon(u"folder"), Localizer::tr("Storage"));

    auto* screenshotTab = new QWidget(tabs_);
    auto* screenshotStack = new QVBoxLayout(screenshotTab);
    auto* capture = section(Localizer::tr("Capture options"), screenshotTab);
    auto* captureLayout = new QVBoxLayout(capture);
    captureLayout->addWidget(new ScreenshotOptionsView(settings_, capture), 0, Qt::AlignHCenter);
    screenshotStack->addWidget(capture);
    screenshotStack->addStretch(1);
    tabs_->addTab(screenshotTab, symbolIcon(u"viewfinder"), Localizer::tr("Screenshot"));

    auto* recordingTab = new QWidget(tabs_);
    auto* recordingStack = new QVBoxLayout(recordingTab);
    auto* recording = section(Localizer::tr("Recording options"), recordingTab);
    auto* recordingLayout = new QVBoxLayout(recording);
    recordingLayout->addWidget(new RecordingOptionsView(settings_, inputs, recording), 0, Qt::AlignHCenter);
    recordingStack->addWidget(recording);
    recordingStack->addStretch(1);
    tabs_->addTab(recordingTab, symbolIcon(u"video"), Localizer::tr("Screen Recording"));

    tabs_->addTab(makeShortcutsTab(keyCodes), symbolIcon(u"keyboard"), Localizer::tr("Shortcuts"));

    // These signals report later changes only, so the three direct calls below supply the first
    // contents. They come last because they use the path label, the rows and the conflict box made
    // by the tab builders.
    connect(&settings_, &UtilitiesSettings::storageRootChanged, this, &UtilitiesSettingsView::refreshStorage);
    connect(&settings_, &UtilitiesSettings::shortcutsChanged, this, &UtilitiesSettingsView::refreshShortcuts);
    connect(&coordinator_, &UtilitiesSettingsTarget::shortcutErrorsChanged, this, &UtilitiesSettingsView::refreshConflicts);
    refreshStorage();
    refreshShortcuts();
    refreshConflicts();
}

QWidget* UtilitiesSettingsView::makeStorageTab() {
    auto* tab = new QWidget(tabs_);
    auto* stack = new QVBoxLayout(tab);
    auto* box = section(Localizer::tr("Default storage folder"), tab);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* icon = new QLabel(box);
    icon->setPixmap(symbolIcon(u"folder").pixmap(20, 20));
    auto* path = new PathLabel(box);
    path->setObjectName(QStringLiteral("utilitiesSettings.storagePath"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Together with the stretch factor below, this gives the path whatever width the icon and the
    // button leave over.
    path->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An explicit minimum replaces the one the label would derive from its text, so a long path
    // can be squeezed and elided instead of widening the row.
    path->setMinimumWidth(120);
    storagePath_ = path;
    auto* choose = new QPushButton(Localizer::tr("Choose…"), box);
    choose->setObjectName(QStringLiteral("utilitiesSettings.choose"));
    choose_ = choose;
    // The view does not touch the path here. A new folder reaches the label through
    // storageRootChanged and refreshStorage.
    connect(choose, &QPushButton::clicked, this, [this] { coordinator_.chooseStorageFolder(); });
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(path, 1, Qt::AlignVCenter);
    row->addWidget(choose, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(secondaryNote(
        Localizer::tr("All Brimvale accounts on this computer share this folder. Choosing another folder leaves existing files in place."),
        box));
    stack->addWidget(box);
    stack->addStretch(1);
    return tab;
}

// Makes one row for each entry of kUtilityShortcutActions and records its widgets in rows_. The
// refresh code and the accessors look rows up with at(), which throws for an action that got no
// row here.
QWidget* UtilitiesSettingsView::makeShortcutsTab(const LocalKeyCodes& keyCodes) {
    auto* tab = new QWidget(tabs_);
    auto* stack = new QVBoxLayout(tab);
    auto* box = section(Localizer::tr("Global shortcuts"), tab);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(0);
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 3, 0, 3);
        line->setSpacing(14);
        Row entry;
        entry.enabled = new QCheckBox(utilityShortcutActionTitle(action), box);
        // The action's raw value makes the name unique per row, as in
        // "utilityShortcutEnabled.recordingPauseResume".
        entry.enabled->setObjectName(QStringLiteral("utilityShortcutEnabled.") + rawValueOf(action));
        entry.recorder = new ShortcutRecorder(keyCodes, box);
        entry.recorder->setObjectName(QStringLiteral("utilityShortcut.") + rawValueOf(action));
        entry.recorder->setFixedSize(190, 34);
        // The macro only marks the text for translation; the button receives the untranslated key.
        auto* restore = new TasksIconButton(QStringLiteral("arrow.counterclockwise"),
                                            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Restore default shortcut")), box);
        restore->setObjectName(QStringLiteral("utilityShortcutRestore.") + rawValueOf(action));
        restore->setFixedSize(24, 24);
        entry.restore = restore;
        // Starts from the stored shortcut, or the default when there is none, and changes only the
        // enabled flag. Switching a shortcut off therefore keeps its key for when it is switched
        // on again.
        connect(entry.enabled, &QCheckBox::toggled, this, [this, action](bool on) {
            const auto found = settings_.shortcuts().find(action);
            UtilityShortcut shortcut = found != settings_.shortcuts().end() ? found->second : defaultShortcut(action);
            shortcut.enabled = on;
            settings_.setShortcut(shortcut, action);
        });
        entry.recorder->onChange = [this, action](const UtilityShortcut& shortcut) { settings_.setShortcut(shortcut, action); };
        // Stores the default as an ordinary entry, replacing the key and the enabled flag
        // together.
        connect(restore, &QAbstractButton::clicked, this, [this, action] { settings_.setShortcut(defaultShortcut(action), action); });
        line->addWidget(entry.enabled, 0, Qt::AlignVCenter);
        line->addStretch(1);
        line->addWidget(entry.recorder, 0, Qt::AlignVCenter);
        line->addWidget(restore, 0, Qt::AlignVCenter);
        column->addLayout(line);
        // The map holds plain pointers; the widgets themselves belong to the group box.
        rows_[action] = entry;
    }
    column->addSpacing(8);
    column->addWidget(secondaryNote(
        Localizer::tr("Click a shortcut, then press a key with Control, Option, or Command. Press Escape to cancel."), box));
    stack->addWidget(box);

    conflicts_ = section(Localizer::tr("Shortcut conflicts"), tab);
    conflicts_->setObjectName(QStringLiteral("utilitiesSettings.conflicts"));
    conflictList_ = new QVBoxLayout(conflicts_);
    stack->addWidget(conflicts_);
    stack->addStretch(1);
    return tab;
}

void UtilitiesSettingsView::refreshStorage() {
    // The member is typed as a plain QLabel, but makeStorageTab always puts a PathLabel there,
    // which is what makes this cast valid.
    static_cast<PathLabel*>(storagePath_)->setPath(QDir::toNativeSeparators(settings_.storageRoot()));
}

void UtilitiesSettingsView::refreshShortcuts() {
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        const Row& entry = rows_.at(action);
        const auto found = settings_.shortcuts().find(action);
        const UtilityShortcut shortcut = found != settings_.shortcuts().end() ? found->second : defaultShortcut(action);
        // setChecked emits toggled, whose handler would write to the settings in the middle of a
        // refresh. For an action without an entry that would even create one. The blocker ends
        // with each pass of the loop, so clicks by the user still get through.
        const QSignalBlocker blocker(entry.enabled);
        // Without an entry only the pause shortcut counts as off.
        entry.enabled->setChecked(found != settings_.shortcuts().end() ? shortcut.enabled
                                                                     : action != UtilityShortcutAction::recordingPauseResume);
        entry.recorder->setShortcut(shortcut);
    }
}

QStringList UtilitiesSettingsView::shownConflicts() const {
    QStringList shown;
    // Finds the message labels by the object name refreshConflicts gives them, which also leaves
    // out the icon labels of the same rows.
    for (QLabel* label : conflicts_->findChildren<QLabel*>(QStringLiteral("utilitiesSettings.conflict"))) {
        shown << label->text();
    }
    return shown;
}

// Rebuilds the list from nothing on each call. Widgets are deleted at once and not through
// deleteLater, so shownConflicts cannot find labels of the previous list.
void UtilitiesSettingsView::refreshConflicts() {
    while (QLayoutItem* item = conflictList_->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            // Deleting a layout does not delete the widgets it arranges, so the icon and the text
            // are taken out and deleted one by one before the row itself.
            while (QLayoutItem* inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        // For a row that is a layout, widget() is null and this does nothing; the next line then
        // deletes the layout.
        delete item->widget();
        delete item;
    }
    const QStringList errors = coordinator_.shortcutErrors();
    for (const QString& message : errors) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(conflicts_);
        QPixmap pixmap(20, 20);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paintSymbol(painter, u"exclamationmark.triangle", QRectF(0, 0, 20, 20), kConflict.resolved(), 15);
        }
        icon->setPixmap(pixmap);
        auto* text = new QLabel(message, conflicts_);
        text->setObjectName(QStringLiteral("utilitiesSettings.conflict"));
        text->setWordWrap(true);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, kConflict.resolved());
        text->setPalette(palette);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        conflictList_->addLayout(row);
    }
    // With no errors the whole box is hidden, title included, and takes no room in the tab.
    conflicts_->setVisible(!errors.isEmpty());
}

}  // namespace brimvale
