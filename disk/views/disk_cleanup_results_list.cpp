/*
 * Builds the widgets for one volume's results from the top down: a heading, a card per group, a
 * row per rule and, in an open rule, a row per finding and per unread place. What is drawn is a
 * snapshot of the model and of CleanupListState at the time of the call. Checkboxes send their
 * choice to the model, while arrows edit the key sets in the state and then call `changedLayout`.
 * No handler here shows, hides or updates an existing row, so a change appears only when the list
 * is built again. Model, state and revealer are captured by reference and must outlive the
 * widgets.
 */
#include "disk/views/disk_cleanup_results_list.h"

#include "disk/views/cleanup_checkbox.h"
#include "disk/views/cleanup_widgets.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/disk_volume_label.h"
#include "foundation/controls/reveal_in_file_manager.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "platform/files/item_revealer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Title and icon of a group. Both pointers refer to string literals, so entries can be constexpr
// and returned by reference. The title is the untranslated key, which is looked up each time it is
// shown.
struct GroupLook {
    DiskCleanupGroup group;
    const char* title;
    const char* icon;
};

// The order of the entries does not set the order of the cards, which comes from
// allDiskCleanupGroups(). Only the first place matters, because lookOf falls back to it.
// QT_TRANSLATE_NOOP marks the titles for translation without translating them here.
constexpr GroupLook kGroups[] = {
    {DiskCleanupGroup::system, QT_TRANSLATE_NOOP("Localizable", "Logs & Reports"), "doc_text"},
    {DiskCleanupGroup::apps, QT_TRANSLATE_NOOP("Localizable", "Application Caches"), "window"},
    {DiskCleanupGroup::browsers, QT_TRANSLATE_NOOP("Localizable", "Browser Caches"), "globe"},
    {DiskCleanupGroup::xcode, QT_TRANSLATE_NOOP("Localizable", "Xcode"), "arrow_triangle_branch"},
    {DiskCleanupGroup::vsCode, QT_TRANSLATE_NOOP("Localizable", "Visual Studio Code"), "doc_text"},
    {DiskCleanupGroup::androidStudio, QT_TRANSLATE_NOOP("Localizable", "Android Studio"), "iphone"},
    {DiskCleanupGroup::developer, QT_TRANSLATE_NOOP("Localizable", "Developer Tools"), "arrow_triangle_branch"},
    {DiskCleanupGroup::ai, QT_TRANSLATE_NOOP("Localizable", "AI Tools"), "bubble_left"},
    {DiskCleanupGroup::personal, QT_TRANSLATE_NOOP("Localizable", "Personal Files"), "folder"},
};

// The reference points into the static table, so callers may keep it. A group without an entry
// gets the first one and is then titled "Logs & Reports"; a new enum value therefore needs its own
// entry in kGroups.
const GroupLook& lookOf(DiskCleanupGroup group) {
    for (const auto& look : kGroups) {
        if (look.group == group) {
            return look;
        }
    }
    return kGroups[0];
}

// Flattens the findings of several rules into one list and leaves out kept rules, so the group
// checkbox can't select protected data. With a kept rule of four findings and a review rule of
// two, the result has two. The findings are copied, which lets a checkbox hold on to them after
// the results are gone.
std::vector<DiskCleanupFinding> selectableFindings(const std::vector<const DiskCleanupResult*>& results) {
    std::vector<DiskCleanupFinding> findings;
    for (const auto* result : results) {
        if (result->rule.risk != DiskCleanupRisk::kept) {
            findings.insert(findings.end(), result->findings.begin(), result->findings.end());
        }
    }
    return findings;
}

// Adds through saturatingAdd instead of a plain +, since overflow of a signed 64-bit sum is
// undefined in C++. An empty list gives 0.
std::int64_t sumOf(const std::vector<DiskCleanupFinding>& findings) {
    std::int64_t total = 0;
    for (const auto& finding : findings) {
        total = saturatingAdd(total, finding.bytes);
    }
    return total;
}

// One checkbox for many findings, used for a whole rule and for a whole group. The count is taken
// from the model once, while the box is built; a later selection made in another row does not
// reach this box.
CleanupCheckbox* selectionBox(DiskCleanupModel& model, const std::vector<DiskCleanupFinding>& findings,
                              const QString& label, QWidget* parent) {
    auto* box = new CleanupCheckbox(QString(), parent);
    int selected = 0;
    for (const auto& finding : findings) {
        selected += model.isSelected(finding.url) ? 1 : 0;
    }
    // Passing both numbers keeps none, some and all apart: with two of five findings selected the
    // box gets 2 and 5.
    box->showValues(selected, static_cast<int>(findings.size()));
    // The box is created with empty text because the title is a separate label, so this name is
    // what tells a screen reader which row it belongs to.
    box->setAccessibleName(label);
    box->setToolTip(Localizer::tr("Toggle all selectable items in this row"));
    // One call for the whole box: the model publishes once.
    QObject::connect(box, &CleanupCheckbox::chosen, box, [&model, findings](bool on) { model.setSelection(findings, on); });
    return box;
}

// Takes the place of a checkbox in rows and cards that can't be selected, so that their arrows and
// titles stay indented like the others.
QWidget* emptyBoxSpace(QWidget* parent) {
    auto* space = new QWidget(parent);
    space->setFixedSize(32, 32);
    return space;
}

// The switch has no default, so a compiler can warn when a new reason is added. `unavailable`
// leaves the switch on purpose and shares the general text with any value not named here.
QString readIssueText(DiskCleanupReadIssue::Reason reason) {
    switch (reason) {
    case DiskCleanupReadIssue::Reason::accessDenied: return Localizer::tr("Permission denied");
    case DiskCleanupReadIssue::Reason::restricted: return Localizer::tr("Blocked by macOS");
    case DiskCleanupReadIssue::Reason::linked: return Localizer::tr("Link not followed");
    case DiskCleanupReadIssue::Reason::unavailable: break;
    }
    return Localizer::tr("Could not read");
}

// The handler owns a copy of the path but only a reference to the revealer. The button is the
// context of the connection, so the handler goes away together with it.
QWidget* revealButton(ItemRevealer& revealer, const QString& path, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFixedSize(26, 22);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(Localizer::tr("Show in Finder"));
    button->setAccessibleName(Localizer::tr("Show in Finder"));
    auto* icon = new TolmIcon(QStringLiteral("arrow_up_right"), 14, button);
    icon->setColor(ToolPalette::secondaryText.resolved());
    // The icon is a child widget lying on top of the button. Without this attribute it would
    // receive the mouse events in the middle of the button instead of letting them through.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->move(6, 3);
    // The window is asked for at the click, not when the button is built, because the row may not
    // yet sit in its final window at that time.
    QObject::connect(button, &QPushButton::clicked, button, [&revealer, path, button] {
        revealShowingFailure(revealer, {path}, button->window());
    });
    return button;
}

// The risk of the rule decides the form of the row. A kept rule gets a badge and a plain path with
// no checkbox, so nothing in the row can select it; both forms end with the size and the reveal
// button.
QWidget* findingRow(DiskCleanupModel& model, const DiskCleanupResult& result, const DiskCleanupFinding& finding,
                    ItemRevealer& revealer, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(19, 5, 0, 5);
    layout->setSpacing(9);
    if (result.rule.risk != DiskCleanupRisk::kept) {
        auto* box = new CleanupCheckbox(finding.url, row);
        setMonospaced(box);
        // The font is read after setMonospaced so that the smaller copy keeps what that call
        // changed. Only the point size is scaled: 20 points would become 17.
        QFont caption = box->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        box->setFont(caption);
        // An explicit minimum replaces the minimum size hint in Qt layouts, so a long path can't
        // force the row wider. With the expanding policy and stretch 1, the box takes whatever
        // width the size and the button leave.
        box->setMinimumWidth(120);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // One finding is either 0 of 1 or 1 of 1, so this box never gets the partial counts that a
        // rule or group box can get.
        box->showValues(model.isSelected(finding.url) ? 1 : 0, 1);
        box->setToolTip(finding.url);
        box->setAccessibleName(finding.url);
        box->setObjectName(QStringLiteral("diskCleanupFinding"));
        // The finding is captured by value because the result it comes from need not live as long
        // as the row. It goes to the model as a list of one, through the same call that the rule
        // and group boxes use.
        QObject::connect(box, &CleanupCheckbox::chosen, box,
                         [&model, finding](bool on) { model.setSelection({finding}, on); });
        layout->addWidget(box, 1);
    } else {
        auto* path = new ElidedPathLabel(finding.url, row);
        layout->addWidget(cleanupLabel(Localizer::tr("Protected"), ToolPalette::secondaryText, 0.85, row));
        layout->addWidget(path, 1);
    }
    layout->addWidget(cleanupLabel(cleanupSizeText(finding.bytes), ToolPalette::secondaryText, 0.85, row));
    layout->addWidget(revealButton(revealer, finding.url, row));
    return row;
}

// Uses the margins and spacing of findingRow, so both kinds line up below an open rule. An unread
// place has no size and nothing to select, so the row holds just the path and the reason.
QWidget* readIssueRow(const DiskCleanupReadIssue& issue, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(19, 5, 0, 5);
    layout->setSpacing(9);
    auto* path = new ElidedPathLabel(issue.path, row);
    layout->addWidget(path, 1);
    const QString reason = readIssueText(issue.reason);
    layout->addWidget(cleanupLabel(reason, ToolPalette::warning, 0.85, row));
    // Path and reason are separate labels; joining them gives assistive tools one name for the
    // whole row.
    row->setAccessibleName(issue.path + u' ' + reason);
    return row;
}

// The right side has three outcomes. With findings it shows a risk badge and the total size;
// without findings it says "Unavailable" if some place could not be read and "No files found" if
// there was no such issue. The warning sign is independent of this and also appears beside
// findings when the scan was only partly readable.
QWidget* ruleTitleLine(const DiskCleanupResult& result, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setMinimumHeight(32);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = cleanupLabel(localizedStringForAppLanguage(result.rule.title), 0.95, line);
    QStringList paths;
    // The tooltip names at most three paths. Five findings give three lines and an ellipsis,
    // exactly three give no ellipsis, and none leave the text empty, in which case Qt shows no
    // tooltip.
    for (std::size_t i = 0; i < result.findings.size() && i < 3; ++i) {
        paths << result.findings[i].url;
    }
    if (result.findings.size() > 3) {
        paths << QStringLiteral("…");
    }
    title->setToolTip(paths.join(u'\n'));
    layout->addWidget(title);
    layout->addStretch(1);
    if (!result.readIssues.empty()) {
        auto* warning = cleanupLabel(QStringLiteral("⚠"), ToolPalette::warning, 1.0, line);
        warning->setToolTip(Localizer::tr("Some locations could not be read"));
        warning->setAccessibleName(Localizer::tr("Some locations could not be read"));
        layout->addWidget(warning);
    }
    if (!result.findings.empty()) {
        switch (result.rule.risk) {
        case DiskCleanupRisk::recommended:
            layout->addWidget(cleanupLabel(Localizer::tr("Recommended"), ToolPalette::success, 0.85, line));
            break;
        case DiskCleanupRisk::review:
            layout->addWidget(cleanupLabel(Localizer::tr("Review first"), ToolPalette::warning, 0.85, line));
            break;
        case DiskCleanupRisk::kept:
            layout->addWidget(cleanupLabel(Localizer::tr("Protected"), ToolPalette::secondaryText, 0.85, line));
            break;
        }
        // This total includes the findings of a kept rule, whereas the group card counts those
        // separately as protected.
        auto* size = cleanupLabel(cleanupSizeText(sumOf(result.findings)), 0.95, line);
        // A common minimum width with right alignment lets the sizes of neighbouring rules end on
        // the same edge.
        size->setMinimumWidth(66);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(size);
    } else {
        layout->addWidget(cleanupLabel(result.readIssues.empty() ? Localizer::tr("No files found")
                                                                  : Localizer::tr("Unavailable"),
                                       ToolPalette::secondaryText, 0.9, line));
    }
    return line;
}

// Lays out one rule: box or empty space, arrow or empty space, title line, notes and, when open,
// the details. Whether it is open is read from `state` and never stored in the widget.
QWidget* ruleRow(DiskCleanupModel& model, CleanupListState& state, const DiskCleanupVolume& volume,
                 const DiskCleanupResult& result, ItemRevealer& revealer, const std::function<void()>& changedLayout,
                 QWidget* parent) {
    const QString key = ruleKey(volume, result.rule);
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 9, 0, 9);
    column->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    // A box needs something it may select. A kept rule, or one with nothing found, gets the empty
    // space.
    if (result.rule.risk != DiskCleanupRisk::kept && !result.findings.empty()) {
        auto* box = selectionBox(model, result.findings, localizedStringForAppLanguage(result.rule.title), row);
        box->setObjectName(QStringLiteral("diskCleanupSelect.") + key);
        top->addWidget(box, 0, Qt::AlignTop);
    } else {
        top->addWidget(emptyBoxSpace(row), 0, Qt::AlignTop);
    }
    // Unread places alone are enough to make a rule openable, so the user can see why nothing was
    // found. A key left in expandedRules for a rule that now has neither is ignored but not
    // erased; the row opens again once it has something to show.
    const bool openable = !result.findings.empty() || !result.readIssues.empty();
    const bool open = openable && state.expandedRules.count(key);
    if (openable) {
        auto* arrow = new DisclosureArrow(open, localizedStringForAppLanguage(result.rule.title), row);
        arrow->setObjectName(QStringLiteral("diskCleanupRuleDisclosure.") + key);
        // `key` and `changedLayout` are copied, since both end with the building call while the
        // arrow lives on. The set is changed before the callback runs, so a list built from within
        // it already sees the new state.
        QObject::connect(arrow, &DisclosureArrow::toggled, row, [&state, key, changedLayout](bool nowOpen) {
            if (nowOpen) {
                state.expandedRules.insert(key);
            } else {
                state.expandedRules.erase(key);
            }
            changedLayout();
        });
        top->addWidget(arrow, 0, Qt::AlignTop);
    } else {
        top->addSpacing(14);
    }
    top->addWidget(ruleTitleLine(result, row), 1);
    column->addLayout(top);
    // Adds a wrapped line below the title. Its left margin of 52 is the sum of 32 for the box
    // space, 6 for the layout spacing and 14 for the arrow space, so a change to one of those
    // needs a change here.
    const auto note = [&](const QString& text, const AdaptiveColor& color) {
        auto* label = cleanupLabel(text, color, 0.85, row);
        label->setWordWrap(true);
        label->setContentsMargins(52, 0, 0, 0);
        column->addWidget(label);
    };
    if (!result.rule.detail.isEmpty()) {
        note(localizedStringForAppLanguage(result.rule.detail), ToolPalette::secondaryText);
    }
    if (result.protectedItems >= 1) {
        note(Localizer::tr("Items containing protected files are excluded from selection."), ToolPalette::secondaryText);
    }
    if (result.skippedCustomDerivedData) {
        note(Localizer::tr("The custom Xcode location could not be verified and was skipped."), ToolPalette::warning);
    }
    // Detail rows are created only for an open rule, so a closed rule with thousands of findings
    // costs no widgets for them. Findings come first, then the places that could not be read.
    if (open) {
        auto* opened = new QVBoxLayout;
        opened->setContentsMargins(0, 8, 0, 0);
        opened->setSpacing(0);
        for (const auto& finding : result.findings) {
            opened->addWidget(findingRow(model, result, finding, revealer, row));
        }
        for (const auto& issue : result.readIssues) {
            opened->addWidget(readIssueRow(issue, row));
        }
        column->addLayout(opened);
    }
    return row;
}

// Builds the card of one group from pointers into the caller's results, which need to stay valid
// only during this call. Everything the handlers use later is copied, except for the model, state
// and revealer.
QWidget* groupCard(DiskCleanupModel& model, CleanupListState& state, const DiskCleanupVolume& volume,
                   DiskCleanupGroup group, const std::vector<const DiskCleanupResult*>& results,
                   ItemRevealer& revealer, const std::function<void()>& changedLayout, QWidget* parent) {
    const QString key = groupKey(volume, group);
    const GroupLook& look = lookOf(group);
    auto* card = new CleanupCardFrame(parent);
    card->setObjectName(QStringLiteral("diskCleanupGroup.") + key);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(6);
    const auto selectable = selectableFindings(results);
    if (!selectable.empty()) {
        auto* box = selectionBox(model, selectable, localizedStringForAppLanguage(QString::fromUtf8(look.title)), card);
        box->setObjectName(QStringLiteral("diskCleanupSelectGroup.") + key);
        layout->addWidget(box, 0, Qt::AlignTop);
    } else {
        layout->addWidget(emptyBoxSpace(card), 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* label = new QHBoxLayout;
    label->setSpacing(8);
    // The state stores closed groups but opened rules. With both sets empty, cards therefore start
    // open and the rules in them closed, and the handler below erases on opening where the one in
    // ruleRow inserts.
    const bool open = !state.collapsedGroups.count(key);
    auto* arrow = new DisclosureArrow(open, localizedStringForAppLanguage(QString::fromUtf8(look.title)), card);
    arrow->setObjectName(QStringLiteral("diskCleanupGroupDisclosure.") + key);
    QObject::connect(arrow, &DisclosureArrow::toggled, card, [&state, key, changedLayout](bool nowOpen) {
        if (nowOpen) {
            state.collapsedGroups.erase(key);
        } else {
            state.collapsedGroups.insert(key);
        }
        changedLayout();
    });
    label->addWidget(arrow, 0, Qt::AlignTop);
    auto* icon = new TolmIcon(QString::fromLatin1(look.icon), 16, card);
    icon->setColor(ToolPalette::accent.resolved());
    label->addWidget(icon, 0, Qt::AlignVCenter);
    auto* title = cleanupLabel(localizedStringForAppLanguage(QString::fromUtf8(look.title)), 1.05, card);
    setWeight(title, QFont::DemiBold);
    label->addWidget(title);
    label->addStretch(1);
    // Up to three amounts, with lines for zero left out. A review rule with 500 bytes, of which
    // 300 are selected, and a kept rule with 200 bytes give 500, "300 selected" and "200
    // protected".
    auto* sizes = new QVBoxLayout;
    sizes->setSpacing(2);
    if (!selectable.empty()) {
        auto* size = cleanupLabel(cleanupSizeText(sumOf(selectable)), ToolPalette::secondaryText, 0.95, card);
        size->setAlignment(Qt::AlignRight);
        sizes->addWidget(size);
    }
    // The model sums over a vector of results while this function holds pointers, hence the
    // copies. The same pass adds up the kept rules, which `selectable` has left out.
    std::vector<DiskCleanupResult> copies;
    std::int64_t kept = 0;
    for (const auto* result : results) {
        copies.push_back(*result);
        if (result->rule.risk == DiskCleanupRisk::kept) {
            kept = saturatingAdd(kept, sumOf(result->findings));
        }
    }
    const std::int64_t selected = model.selectedBytes(copies);
    if (selected >= 1) {
        auto* line = cleanupLabel(Localizer::tr("%@ selected", cleanupSizeText(selected)), ToolPalette::accent, 0.85, card);
        line->setAlignment(Qt::AlignRight);
        line->setObjectName(QStringLiteral("diskCleanupGroupSelected"));
        sizes->addWidget(line);
    }
    if (kept >= 1) {
        auto* line = cleanupLabel(Localizer::tr("%@ protected", cleanupSizeText(kept)), ToolPalette::secondaryText, 0.85, card);
        line->setAlignment(Qt::AlignRight);
        sizes->addWidget(line);
    }
    label->addLayout(sizes);
    column->addLayout(label);
    // A closed card creates no rule rows, yet its checkbox and amounts still cover all its rules
    // because they are worked out from `results`.
    if (open) {
        auto* rules = new QVBoxLayout;
        rules->setContentsMargins(0, 10, 0, 0);
        rules->setSpacing(0);
        for (const auto* result : results) {
            rules->addWidget(ruleRow(model, state, volume, *result, revealer, changedLayout, card));
        }
        column->addLayout(rules);
    }
    layout->addLayout(column, 1);
    return card;
}

}  // namespace

// Shares the fallback of lookOf, so an unknown group gets the first title and not an empty string.
QString groupTitle(DiskCleanupGroup group) {
    return localizedStringForAppLanguage(QString::fromUtf8(lookOf(group).title));
}

// The volume id in front keeps the same group on two volumes apart, so closing a card on one
// leaves the other open. The key is also part of the object names of the card and its controls.
QString groupKey(const DiskCleanupVolume& volume, DiskCleanupGroup group) {
    return volume.id + u':' + rawValue(group);
}

// Has the same shape as a group key, but the two go into different sets, so a rule id equal to a
// group's raw value can't mix them up.
QString ruleKey(const DiskCleanupVolume& volume, const DiskCleanupRule& rule) {
    return volume.id + u':' + rule.id;
}

// Also used by the review sheet, so a change here shows in both places. The icon only tells the
// startup volume from other kinds.
QWidget* makeVolumeHeading(const DiskCleanupVolume& volume, QWidget* parent) {
    auto* heading = new QWidget(parent);
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new DriveIcon(volume.kind != DiskCleanupVolume::Kind::startup, ToolPalette::accent.resolved(), 18,
                                    heading));
    auto* kind = cleanupLabel(volumeKindTitle(volume.kind), 1.0, heading);
    setWeight(kind, QFont::DemiBold);
    layout->addWidget(kind);
    if (!volume.name.isEmpty()) {
        layout->addWidget(cleanupLabel(volume.name, ToolPalette::secondaryText, 1.0, heading));
    }
    layout->addStretch(1);
    return heading;
}

// `shown` is needed only during the call, because the handlers keep copies of their findings and
// paths. `changedLayout` is likewise copied into each arrow's handler.
QWidget* makeCleanupResultsList(DiskCleanupModel& model, CleanupListState& state, const DiskCleanupVolumeResult& shown,
                                ItemRevealer& revealer, std::function<void()> changedLayout, QWidget* parent) {
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    auto* heading = makeVolumeHeading(shown.volume, list);
    heading->setAccessibleName(volumeKindTitle(shown.volume.kind) + u' ' + shown.volume.name);
    column->addWidget(heading);
    // The id of a volume other than the startup one is shown as its path, which helps to tell
    // apart two volumes with the same name.
    if (shown.volume.kind != DiskCleanupVolume::Kind::startup) {
        auto* path = cleanupLabel(shown.volume.id, ToolPalette::secondaryText, 0.85, list);
        setMonospaced(path);
        column->addWidget(path);
    }
    // Cards follow the order of allDiskCleanupGroups(), and rules within a card keep their order
    // in `shown.rules`. A rule whose group is not in that list would not appear at all.
    for (const auto group : allDiskCleanupGroups()) {
        std::vector<const DiskCleanupResult*> results;
        for (const auto& result : shown.rules) {
            if (result.rule.group == group) {
                results.push_back(&result);
            }
        }
        if (!results.empty()) {
            column->addWidget(groupCard(model, state, shown.volume, group, results, revealer, changedLayout, list));
        }
    }
    return list;
}

// The caller owns the open state. The arrow only reports the new value through `setOpen`, and the
// entries show up when the card is built again with `open` set.
QWidget* makeKeptOutList(bool open, std::function<void(bool)> setOpen, QWidget* parent) {
    auto* card = new CleanupCardFrame(parent);
    card->setObjectName(QStringLiteral("diskCleanupKeptOut"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto* label = new QHBoxLayout;
    auto* arrow = new DisclosureArrow(open, Localizer::tr("Kept out of cleanup selections"), card);
    QObject::connect(arrow, &DisclosureArrow::toggled, card, [setOpen = std::move(setOpen)](bool now) { setOpen(now); });
    label->addWidget(arrow);
    auto* title = cleanupLabel(Localizer::tr("Kept out of cleanup selections"), 1.05, card);
    setWeight(title, QFont::DemiBold);
    label->addWidget(title);
    label->addStretch(1);
    column->addLayout(label);
    if (open) {
        // Pairs of heading and explanation, kept as translation keys and translated while the card
        // is built. This is display text only: editing it does not change what can be selected.
        static const char* const kEntries[][2] = {
            {QT_TRANSLATE_NOOP("Localizable", "Backups & Xcode Archives"),
             QT_TRANSLATE_NOOP("Localizable",
                               "iPhone and iPad backups, Time Machine snapshots, and archived builds with debug symbols.")},
            {QT_TRANSLATE_NOOP("Localizable", "Simulator, Container & Virtual Machine Data"),
             QT_TRANSLATE_NOOP("Localizable", "Simulator devices and runtimes, Docker volumes, and virtual disks.")},
            {QT_TRANSLATE_NOOP("Localizable", "Documents & App Data"),
             QT_TRANSLATE_NOOP("Localizable",
                               "Document and photo folders, mail, cloud sync data, browser profiles, passwords and app "
                               "settings. Review personal files in Downloads and the Trash.")},
            {QT_TRANSLATE_NOOP("Localizable", "System & Signed App Files"),
             QT_TRANSLATE_NOOP("Localizable",
                               "System files, installed apps and their language resources, startup items and shared "
                               "caches.")},
        };
        auto* entries = new QVBoxLayout;
        entries->setContentsMargins(0, 12, 0, 0);
        entries->setSpacing(10);
        for (const auto& entry : kEntries) {
            auto* name = cleanupLabel(localizedStringForAppLanguage(QString::fromUtf8(entry[0])), 0.95, card);
            setWeight(name, QFont::Medium);
            entries->addWidget(name);
            auto* text = cleanupLabel(localizedStringForAppLanguage(QString::fromUtf8(entry[1])), ToolPalette::secondaryText,
                                      0.85, card);
            text->setWordWrap(true);
            entries->addWidget(text);
        }
        column->addLayout(entries);
    }
    return card;
}

}  // namespace brimvale
