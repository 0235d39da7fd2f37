/*
 * Shows and edits how displays share pictures, with contents that depend on how many displays
 * there are. The widget draws only from state_, and a new state replaces the whole content widget
 * instead of updating it. A choice by the user changes a copy of the editor and hands it to
 * writeEditor_; state_ itself changes only through setState. With exactly two displays a
 * DualDisplayChoices takes over and gets the apply callback directly. Otherwise there is a header,
 * with a mode picker from three displays up, above a body for the current mode.
 */
#include "displays/views/display_mode_controls.h"

#include "displays/display_relay_choices.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/relay_page_kit.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace brimvale {

namespace {

using Mode = DisplayMirrorEditor::Mode;

// The colour is resolved once, when the label is made, so a changed palette shows only after the
// next rebuild.
QLabel* modeSecondaryText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, RelayPalette::secondaryText.resolved());
    label->setPalette(colors);
    return label;
}

QLabel* modeCallout(const QString& text, QWidget* parent) {
    QLabel* label = modeSecondaryText(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    label->setFont(font);
    return label;
}

// A pop-up menu of the relay pages: the button shows the choice, the menu ticks it.
RelayButton* modePopUp(const QString& shown, const std::vector<std::pair<std::uint32_t, QString>>& entries,
                   std::uint32_t selected, const std::function<void(std::uint32_t)>& choose, QWidget* parent) {
    // The button text is fixed here and is not changed by a choice; it follows when the controls
    // are rebuilt from a new state.
    auto* button = new RelayButton(shown, RelayButton::Kind::menu, parent);
    button->setMinimumWidth(88);
    auto* menu = new QMenu(button);
    // An action group is exclusive by default, so ticking one entry clears the others.
    auto* group = new QActionGroup(menu);
    for (const auto& [value, text] : entries) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(value == selected);
        group->addAction(action);
        // The lambda takes copies, because `entries` belongs to the caller and is gone by the time
        // the menu is used.
        const std::uint32_t chosen = value;
        QObject::connect(action, &QAction::triggered, button, [choose, chosen] { choose(chosen); });
    }
    // popup() returns at once and does not block as exec() would. The point (0, height) is the
    // button's lower left corner, so the menu opens right below it.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

}  // namespace

DisplayModeControls::DisplayModeControls(EditorWrite writeEditor, DisplayLayoutApply apply, QWidget* parent)
    : QWidget(parent), writeEditor_(std::move(writeEditor)), apply_(std::move(apply)) {
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    // Has to come after outer_ is set up, since rebuild() adds the content to it. It draws the
    // default state until setState is called.
    rebuild();
}

// The name is made unique among the displays of the current state, so the same display can be
// labelled differently once the list changes.
QString DisplayModeControls::label(const DisplayInfo& display) const {
    return uniqueDisplayName(display.id, display.name, state_.displays);
}

void DisplayModeControls::setState(State state) {
    state_ = std::move(state);
    rebuild();
}

void DisplayModeControls::chooseMode(Mode mode) {
    // front() below needs at least one display.
    if (state_.displays.empty()) {
        return;
    }
    DisplayMirrorEditor editor = state_.editor;
    // Works on a copy, so a refused change leaves state_ as it was. The first listed display is
    // passed along with the mode; a snapshot lists the main display first.
    editor.setMode(mode, state_.displays.front().id);
    // state_ is not written here. The rebuild below draws whatever state_ holds after this call,
    // which is the old mode unless setState has brought a new one.
    writeEditor_(editor);
    // A refused change springs back to the mode in force.
    rebuild();
}

void DisplayModeControls::chooseMirrorSource(std::uint32_t id) {
    DisplayMirrorEditor editor = state_.editor;
    editor.setMirrorSource(id);
    writeEditor_(editor);
}

void DisplayModeControls::chooseContent(std::uint32_t target, std::uint32_t source) {
    DisplayMirrorEditor editor = state_.editor;
    if (editor.mode == Mode::custom) {
        // Source 0 stands for the display's own content and becomes nullopt, which takes the
        // mirror away. For target 5, a source of 3 makes display 5 show display 3, and a source of
        // 0 gives it its own picture back.
        setSource(editor.layout, source == 0 ? std::nullopt : std::optional<std::uint32_t>(source), target);
    }
    writeEditor_(editor);
}

void DisplayModeControls::rebuild() {
    // rebuild() can run inside a click of one of the widgets it replaces: a segment calls
    // chooseMode, which calls this. Deleting the content at once would destroy the button while
    // its signal is still being delivered, so deletion waits for the event loop. Hiding it first
    // keeps old and new content from showing together, as a hidden widget takes no room in the
    // layout.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    // These point into the old content. They are cleared because a later resize reaches
    // arrangeHeader(), which relies on null to know that there is no header to arrange.
    dual_ = nullptr;
    modePicker_ = nullptr;
    title_ = nullptr;
    headerLayout_ = nullptr;
    auto* content = new QWidget(this);
    content_ = content;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    outer_->addWidget(content);

    // The two-display view works from the layout in force, `current`, and not from the editor.
    // Returning here leaves headerLayout_ and the picker null, so resizes do nothing more.
    if (state_.displays.size() == 2) {
        dual_ = new DualDisplayChoices(apply_, content);
        dual_->setState(state_.displays, state_.current);
        stack->addWidget(dual_);
        return;
    }

    auto* header = new QWidget(content);
    header_ = header;
    headerLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, header);
    headerLayout_->setContentsMargins(20, 14, 20, 14);
    title_ = new RelayCardTitle(QStringLiteral("Display Mode"), QStringLiteral("rectangle.on.rectangle"), header);
    headerLayout_->addWidget(title_);
    // With no display or just one there is no mode to choose, so the header shows the title alone.
    if (state_.displays.size() >= 3) {
        auto* picker = new QWidget(header);
        picker->setObjectName(QStringLiteral("displayRelayMode"));
        picker->setAccessibleName(Localizer::tr("Display Mode"));
        auto* segments = new QHBoxLayout(picker);
        segments->setContentsMargins(0, 0, 0, 0);
        segments->setSpacing(0);
        // The group is exclusive by default, so the checkable buttons act as one choice.
        auto* group = new QButtonGroup(picker);
        const std::pair<Mode, QString> modes[] = {{Mode::independent, Localizer::tr("Extend")},
                                                  {Mode::mirrored, Localizer::tr("Mirror")},
                                                  {Mode::custom, Localizer::tr("Custom")}};
        for (const auto& [mode, text] : modes) {
            auto* segment = new QToolButton(picker);
            segment->setText(text);
            segment->setCheckable(true);
            readAsOneOfAChoice(segment);
            segment->setChecked(state_.editor.mode == mode);
            segment->setMinimumHeight(30);
            segment->setStyleSheet(QStringLiteral(
                "QToolButton { padding: 4px 16px; border: 1px solid %1; background: %2; color: %3; }"
                "QToolButton:checked { background: %4; color: white; border-color: %4; }")
                                       .arg(RelayPalette::border.resolved().name(), RelayPalette::surface.resolved().name(),
                                            RelayPalette::text.resolved().name(), RelayPalette::accent.resolved().name()));
            group->addButton(segment);
            segments->addWidget(segment);
            const Mode chosen = mode;
            // Listens to clicked and not toggled: the setChecked call above would emit toggled if
            // connected, while clicked comes only from an actual click.
            connect(segment, &QToolButton::clicked, this, [this, chosen] { chooseMode(chosen); });
        }
        headerLayout_->addStretch(1);
        headerLayout_->addWidget(picker);
        modePicker_ = picker;
    }
    stack->addWidget(header);
    stack->addWidget(relayDivider(content));
    stack->addWidget(makeBody(content));
    // Called directly because a rebuild at an unchanged width need not bring a resize event.
    arrangeHeader();
}

void DisplayModeControls::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeHeader();
}

void DisplayModeControls::arrangeHeader() {
    // Resizes also arrive with two displays, when there is no header, and with fewer than two,
    // when there is no picker.
    if (headerLayout_ == nullptr || !modePicker_) {
        return;
    }
    // Title and picker side by side when they fit, else the picker under the title.
    const int needed = 40 + title_->sizeHint().width() + 12 + modePicker_->sizeHint().width();
    const bool fits = width() == 0 || needed <= width();
    headerLayout_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    headerLayout_->setSpacing(fits ? 12 : 10);
    // In a column the picker would be stretched to the full width, so it is aligned left there; in
    // a row the alignment is cleared again.
    headerLayout_->setAlignment(modePicker_, fits ? Qt::Alignment() : Qt::AlignLeft);
}

// Reached with no display, one, or at least three, as rebuild() returns early for two. The mode
// matters only in the last case.
QWidget* DisplayModeControls::makeBody(QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(4);
    const auto& displays = state_.displays;
    if (displays.empty()) {
        // An empty list while loading is not yet an answer, so a busy indicator stands in for the
        // message that nothing was found.
        if (state_.loading) {
            auto* spinner = new QProgressBar(body);
            spinner->setObjectName(QStringLiteral("displayRelayLoading"));
            // An empty range makes the bar a busy indicator without a percentage.
            spinner->setRange(0, 0);
            spinner->setMaximumWidth(120);
            spinner->setTextVisible(false);
            layout->addWidget(spinner);
        } else {
            layout->addWidget(modeSecondaryText(Localizer::tr("No online displays found."), body));
        }
        return body;
    }
    if (displays.size() == 1) {
        // A single display cannot share its name with another, so the plain name does.
        auto* name = new QLabel(displays.front().name, body);
        QFont font = name->font();
        font.setWeight(QFont::DemiBold);
        name->setFont(font);
        layout->addWidget(name);
        layout->addWidget(
            modeSecondaryText(Localizer::tr("Connect a second display to set up mirroring."), body));
        // The capture tools list the server's monitors, which can divide one output; mirroring
        // copies between outputs.
        layout->addWidget(modeSecondaryText(
            Localizer::tr(
                "Mirroring copies one display output to another. Displays that share one output, as "
                "the capture tools may list them, cannot mirror each other."),
            body));
        return body;
    }
    switch (state_.editor.mode) {
        case Mode::independent: {
            QStringList labels;
            for (const DisplayInfo& display : displays) {
                labels << label(display);
            }
            QLabel* text = modeSecondaryText(Localizer::tr("%@ each show a separate desktop.", displayListText(labels)), body);
            text->setObjectName(QStringLiteral("displayRelayExtendText"));
            layout->addWidget(text);
            break;
        }
        case Mode::mirrored: {
            // The source is looked up among the listed displays. When the editor's source is not
            // one of them, the body stays empty.
            const auto source = std::find_if(displays.begin(), displays.end(), [&](const DisplayInfo& d) {
                return state_.editor.mirrorSource == d.id;
            });
            if (source != displays.end()) {
                layout->addWidget(makeMirroredGrid(body, *source));
            }
            break;
        }
        case Mode::custom:
            layout->addWidget(makeCustomGrid(body));
            break;
    }
    return body;
}

QWidget* DisplayModeControls::makeMirroredGrid(QWidget* parent, const DisplayInfo& source) {
    auto* gridWidget = new QWidget(parent);
    auto* grid = new QGridLayout(gridWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);
    grid->addWidget(modeCallout(Localizer::tr("Picture source"), gridWidget), 0, 0);
    grid->addWidget(modeCallout(Localizer::tr("Mirrors to"), gridWidget), 0, 2);
    std::vector<std::pair<std::uint32_t, QString>> entries;
    QStringList targets;
    for (const DisplayInfo& display : state_.displays) {
        // The source stays in the menu, where it is the ticked entry, and is left out of the
        // targets. With displays A, B and C and source B, the menu offers all three and the
        // targets are A and C.
        entries.emplace_back(display.id, label(display));
        if (display.id != source.id) {
            targets << label(display);
        }
    }
    RelayButton* menu = modePopUp(label(source), entries, source.id,
                              [this](std::uint32_t id) { chooseMirrorSource(id); }, gridWidget);
    menu->setObjectName(QStringLiteral("displayRelayMirrorSource"));
    menu->setAccessibleName(Localizer::tr("Picture source"));
    // The accessible name is the fixed caption, so the current choice is given as the description.
    menu->setAccessibleDescription(label(source));
    grid->addWidget(menu, 1, 0);
    auto* arrow = new TolmIcon(QStringLiteral("arrow.right"), 15, gridWidget);
    arrow->setColor(RelayPalette::secondaryText.resolved());
    grid->addWidget(arrow, 1, 1, Qt::AlignCenter);
    auto* targetText = new QLabel(displayListText(targets), gridWidget);
    targetText->setObjectName(QStringLiteral("displayRelayMirrorTargets"));
    targetText->setWordWrap(true);
    QFont font = targetText->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    targetText->setFont(font);
    grid->addWidget(targetText, 1, 2);
    // The targets take the spare width and wrap within it, while the menu and arrow keep their own
    // size.
    grid->setColumnStretch(2, 1);
    return gridWidget;
}

QWidget* DisplayModeControls::makeCustomGrid(QWidget* parent) {
    auto* gridWidget = new QWidget(parent);
    auto* grid = new QGridLayout(gridWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(9);
    grid->addWidget(modeCallout(Localizer::tr("Display"), gridWidget), 0, 0);
    grid->addWidget(modeCallout(Localizer::tr("Screen content"), gridWidget), 0, 1);
    // A reference into state_, used only while the grid is built. The menus capture ids instead,
    // because state_ may be replaced before they are used.
    const DisplayMirrorLayout& layout = state_.editor.layout;
    int row = 1;
    for (const DisplayInfo& display : state_.displays) {
        auto* name = new QLabel(label(display), gridWidget);
        QFont font = name->font();
        font.setWeight(QFont::Medium);
        name->setFont(font);
        grid->addWidget(name, row, 0);
        std::vector<std::pair<std::uint32_t, QString>> entries;
        // The choices are worked out for each display from the whole layout, so two rows can offer
        // different entries.
        for (const DisplayContentChoice& choice : displayContentChoices(state_.displays, layout, display.id)) {
            entries.emplace_back(choice.source, choice.text);
        }
        const auto source = layout.sources.find(display.id);
        // No entry in `sources` means the display shows its own content, written as 0 here.
        // chooseContent() reads the same 0 back as no source.
        const std::uint32_t selected = source == layout.sources.end() ? 0 : source->second;
        const std::uint32_t target = display.id;
        RelayButton* menu = modePopUp(displayContentText(state_.displays, layout, display.id), entries, selected,
                                  [this, target](std::uint32_t chosen) { chooseContent(target, chosen); }, gridWidget);
        // The id makes the name different for each row: display 7 gets "displayRelayContent-7".
        menu->setObjectName(QStringLiteral("displayRelayContent-%1").arg(display.id));
        menu->setAccessibleName(Localizer::tr("Screen content for %@", label(display)));
        grid->addWidget(menu, row, 1, Qt::AlignLeft);
        ++row;
    }
    // Column 2 holds nothing. It takes the spare width, so the names and menus stay together on
    // the left.
    grid->setColumnStretch(2, 1);
    return gridWidget;
}

}  // namespace brimvale
