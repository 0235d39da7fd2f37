#include "app/menus/display_relay_menu.h"

#include "displays/display_relay_choices.h"
#include "displays/display_relay_model.h"
#include "foundation/localization/localizer.h"

#include <QPointer>

namespace brimvale {

namespace {

MenuEntry layoutEntry(const MirroringMenuChoice& choice, const QPointer<DisplayRelayModel>& model, bool enabled) {
    const DisplayMirrorLayout wanted = choice.layout;
    MenuEntry entry = MenuEntry::toggle(choice.text, choice.text, choice.ticked, [model, wanted](bool) {
        // A ticked entry stays ticked: it only asks for a change.
        if (model && wanted != model->current()) {
            const DisplayMirrorLayout base = model->current();
            model->applyLayout(wanted, base);
        }
    });
    entry.enabled = enabled;
    return entry;
}

void addFooter(std::vector<MenuEntry>& items, const std::optional<QString>& message,
               const QPointer<DisplayRelayModel>& model, const std::function<void()>& openSettings) {
    items.push_back(MenuEntry::separator());
    if (message) {
        items.push_back(MenuEntry::text(*message, shortenedMenuMessage(*message), *message));
    }
    const bool idle = !model->displayBusy() && !model->inputBusy();
    items.push_back(MenuEntry::button(QStringLiteral("Refresh"), Localizer::tr("Refresh"),
                                      [model] {
                                          if (model) {
                                              model->refreshDisplays();
                                          }
                                      },
                                      idle));
    items.push_back(MenuEntry::button(QStringLiteral("Display Settings…"), Localizer::tr("Display Settings…"),
                                      openSettings));
}

std::vector<MenuEntry> mirroringItems(DisplayRelayModel& model, const std::function<void()>& openSettings) {
    const QPointer<DisplayRelayModel> guarded(&model);
    std::vector<MenuEntry> items;
    if (model.displays().size() < 2) {
        items.push_back(model.displayBusy()
                            ? MenuEntry::text(QStringLiteral("Checking displays…"), Localizer::tr("Checking displays…"))
                            : MenuEntry::text(QStringLiteral("Connect a second display"),
                                              Localizer::tr("Connect a second display")));
    } else {
        const bool enabled = !model.displayBusy();
        const MirroringMenuChoices choices = mirroringMenuChoices(model.displays(), model.current());
        items.push_back(layoutEntry(choices.separate, guarded, enabled));
        items.push_back(MenuEntry::section(Localizer::tr("Mirror from")));
        for (const MirroringMenuChoice& choice : choices.mirrorFrom) {
            items.push_back(layoutEntry(choice, guarded, enabled));
        }
        if (!choices.perDisplay.empty()) {
            std::vector<MenuEntry> sections;
            for (const MirroringMenuSection& section : choices.perDisplay) {
                sections.push_back(MenuEntry::section(section.heading));
                for (const MirroringMenuChoice& choice : section.choices) {
                    MenuEntry entry = layoutEntry(choice, guarded, enabled);
                    // Every section has "Own desktop": the key tells them apart.
                    entry.key = section.heading + QStringLiteral(": ") + choice.text;
                    sections.push_back(std::move(entry));
                }
            }
            items.push_back(MenuEntry::submenu(QStringLiteral("Per-display mirroring"),
                                               Localizer::tr("Per-display mirroring"), std::move(sections), enabled));
        }
    }
    addFooter(items, model.displayMessage(), guarded, openSettings);
    return items;
}

std::vector<MenuEntry> monitorItems(DisplayRelayModel& model, const std::function<void()>& openSettings) {
    const QPointer<DisplayRelayModel> guarded(&model);
    std::vector<MenuEntry> items;
    const auto& monitors = model.monitors();
    if (monitors.empty()) {
        items.push_back(model.inputBusy() || model.displayBusy()
                            ? MenuEntry::text(QStringLiteral("Checking current input…"),
                                              Localizer::tr("Checking current input…"))
                            : MenuEntry::text(QStringLiteral("No reachable external monitors."),
                                              Localizer::tr("No reachable external monitors.")));
    }
    for (const InputMonitor& monitor : monitors) {
        const QString name = monitor.label(monitors);
        const auto kind = monitor.reading.kind;
        const bool enabled = !model.inputBusy() && kind != MonitorInputReading::Kind::checking &&
                             kind != MonitorInputReading::Kind::unsupported;
        items.push_back(MenuEntry::section(name));
        if (kind == MonitorInputReading::Kind::checking) {
            items.push_back(MenuEntry::text(name + QStringLiteral(": status"), Localizer::tr("Checking current input…")));
        } else if (kind == MonitorInputReading::Kind::unsupported) {
            items.push_back(
                MenuEntry::text(name + QStringLiteral(": status"), Localizer::tr("Input switching unsupported")));
        } else if (kind == MonitorInputReading::Kind::unavailable) {
            items.push_back(
                MenuEntry::text(name + QStringLiteral(": status"), Localizer::tr("Current input unavailable")));
        }
        for (const MonitorInput& input : model.inputOptions(monitor)) {
            const bool ticked = kind == MonitorInputReading::Kind::value && monitor.reading.code == input.code;
            const std::uint16_t code = input.code;
            MenuEntry entry = MenuEntry::toggle(name + QStringLiteral(": ") + input.name, input.name, ticked,
                                                [guarded, code, monitor](bool) {
                                                    if (guarded) {
                                                        guarded->selectInput(code, monitor, false);
                                                    }
                                                });
            entry.enabled = enabled;
            entry.toolTip = Localizer::tr("Switch %@ to %@", name, input.name);
            items.push_back(std::move(entry));
        }
        MenuEntry custom = MenuEntry::button(name + QStringLiteral(": Custom…"), Localizer::tr("Custom…"),
                                             [guarded, monitor, openSettings] {
                                                 if (guarded) {
                                                     guarded->setCustomInputMonitor(monitor);
                                                     openSettings();
                                                 }
                                             },
                                             enabled);
        custom.toolTip = Localizer::tr("Enter a custom input code for %@", name);
        items.push_back(std::move(custom));
    }
    addFooter(items, model.inputMessage(), guarded, openSettings);
    return items;
}

}  // namespace

std::vector<MenuEntry> displayRelayMenu(DisplayRelayModel& model, const std::function<void()>& openSettings,
                                        bool enabled) {
    return {MenuEntry::submenu(QStringLiteral("Display Mirroring"), Localizer::tr("Display Mirroring"),
                               mirroringItems(model, openSettings), enabled),
            MenuEntry::submenu(QStringLiteral("Monitor Inputs"), Localizer::tr("Monitor Inputs"),
                               monitorItems(model, openSettings), enabled)};
}

}  // namespace brimvale
