/*
 * Turns a container's record into label and value pairs and lays them out as a two-column grid in
 * a framed panel. The static rows() decides what is shown and in which order, without needing a
 * widget; the constructor reads it once and adds the styling. The panel is a snapshot, so a later
 * change to the record does not reach it.
 */
#include "containers/views/container_details_view.h"

#include "containers/views/container_view_parts.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

namespace brimvale {

// Identity, image and status get a row in every case. The others appear just when their value is
// there, so the number of rows varies between containers.
std::vector<std::pair<QString, QString>> ContainerDetailsView::rows(const ContainerSummary& c) {
    std::vector<std::pair<QString, QString>> rows;
    // The state's title doubles as a string table key. Localizer::tr gets a raw pointer into these
    // bytes, so they are kept in a named variable.
    const QByteArray state = c.stateTitle().toUtf8();
    rows.emplace_back(Localizer::tr("Container ID"), c.id);
    rows.emplace_back(Localizer::tr("Image"), c.image);
    rows.emplace_back(Localizer::tr("Status"), Localizer::tr(state.constData()));
    if (c.command) {
        rows.emplace_back(Localizer::tr("Command"), *c.command);
    }
    // The directory can be present yet empty, and a label with nothing beside it would tell the
    // reader nothing.
    if (c.workingDirectory && !c.workingDirectory->isEmpty()) {
        rows.emplace_back(Localizer::tr("Working directory"), *c.workingDirectory);
    }
    if (c.platform) {
        rows.emplace_back(Localizer::tr("Platform"), *c.platform);
    }
    // Comparing the optional itself with true leaves the row out both when the value is false and
    // when it is unset.
    if (c.removesOnStop == true) {
        rows.emplace_back(Localizer::tr("When stopped"), Localizer::tr("Deleted"));
    }
    if (c.cpus) {
        rows.emplace_back(Localizer::tr("CPUs"), QString::number(*c.cpus));
    }
    if (c.memoryBytes) {
        rows.emplace_back(Localizer::tr("Memory"), containerByteCount(*c.memoryBytes));
    }
    // A stopped container gets no address row, even if its record still holds one.
    if (c.address && c.isRunning()) {
        rows.emplace_back(Localizer::tr("IP address"), *c.address);
    }
    if (!c.ports.empty()) {
        QStringList lines;
        for (const auto& port : c.ports) {
            lines << port.displayText();
        }
        rows.emplace_back(Localizer::tr("Ports"), lines.join(u'\n'));
    }
    if (!c.mounts.empty()) {
        QStringList lines;
        for (const auto& mount : c.mounts) {
            // A mount without a source shows its kind instead: kind "tmpfs", destination "/run"
            // and read-only give "tmpfs → /run (ro)".
            QString line = mount.source.isEmpty() ? mount.kind : abbreviatedHomePath(mount.source);
            line += QStringLiteral(" → ") + mount.destination;
            if (mount.readOnly) {
                line += QStringLiteral(" (ro)");
            }
            lines << line;
        }
        // Caps the popup's height: with eight mounts the first six are listed, while with two both
        // are, since mid() stops at the end of the list.
        rows.emplace_back(Localizer::tr("Mounts"), lines.mid(0, 6).join(u'\n'));
    }
    if (c.created) {
        rows.emplace_back(Localizer::tr("Created"), AppLanguage::current().locale().toString(
                                                        c.created->toLocalTime(), QLocale::ShortFormat));
    }
    return rows;
}

ContainerDetailsView::ContainerDetailsView(const ContainerSummary& container, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("containersDetailsPopover"));
    // Without this the frame would not paint the Window colour set in the palette below.
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, tasksCardBackground.resolved());
    setPalette(look);
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const auto& [label, value] : rows(container)) {
        auto* name = makeContainerLabel(label, 12, QFont::Normal, tasksSecondaryText, this);
        grid->addWidget(name, row, 0, Qt::AlignRight | Qt::AlignTop);
        auto* text = makeContainerLabel(value, 12, QFont::Normal, tasksPrimaryText, this, true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setWordWrap(true);
        // Together with word wrap this keeps a long command or image name from stretching the
        // popup; it continues on further lines instead.
        text->setMaximumWidth(380);
        grid->addWidget(text, row, 1, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    }
}

}  // namespace brimvale
