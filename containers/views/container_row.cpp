/*
 * Builds the two list rows of the container manager: one for a container, one for an image. Each
 * constructor reads the summary it is given once, lays out the icon, text and action strip from
 * it, and leaves later clicks to lambdas that hand the stored summary, or its ID or reference, to
 * the model. The same menu builder serves the strip's More button and the right-click menu, so
 * both offer the same entries. Because the builder reads the stored summary and busy flag, these
 * must be set before the constructor body runs. Subtitle, link and CPU text are worked out from
 * arguments alone.
 */
#include "containers/views/container_row.h"

#include "containers/model/container_manager_model.h"
#include "containers/views/container_details_view.h"
#include "containers/views/container_view_parts.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Joins the subtitle parts of both kinds of row.
const QString kDot = QStringLiteral(" · ");

QWidget* makeWorking(QWidget* parent) {
    // A range of 0 to 0 puts QProgressBar in its indeterminate state, which moves without a value.
    // With no text shown, the accessible name is what tells a screen reader that work is going on.
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(30, 6);
    bar->setAccessibleName(Localizer::tr("Working"));
    return bar;
}

QToolButton* makeMoreButton(const QString& objectName, QWidget* parent) {
    auto* more = new QToolButton(parent);
    more->setObjectName(objectName);
    more->setText(QStringLiteral("…"));
    more->setToolTip(Localizer::tr("More"));
    more->setAccessibleName(Localizer::tr("More"));
    // InstantPopup opens the menu on the first press, so the button needs no click handler. The
    // style sheet then hides the arrow Qt would draw for a button with a menu, leaving the fixed
    // square to the ellipsis.
    more->setPopupMode(QToolButton::InstantPopup);
    more->setAutoRaise(true);
    more->setFixedSize(30, 30);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    return more;
}

// Expects text that is already translated. The fill is the text colour at a low alpha, so a badge
// keeps to one hue. The colour is resolved here and written into the style sheet as plain numbers,
// so the fill stays as it was when the badge was made.
QLabel* makeBadge(const QString& text, AdaptiveColor color, QWidget* parent) {
    auto* badge = makeContainerLabel(text, 11, QFont::Medium, color, parent);
    QColor fill = color.resolved();
    fill.setAlphaF(kContainerTintAlpha);
    badge->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border-radius: 8px; padding: 2px 7px; }")
            .arg(fill.red())
            .arg(fill.green())
            .arg(fill.blue())
            .arg(fill.alphaF()));
    return badge;
}

}  // namespace

ContainerRow::ContainerRow(ContainerManagerModel& model, const ContainerSummary& container,
                           std::optional<ContainerUsage> usage, bool busy, QWidget* parent)
    : QWidget(parent), model_(model), container_(container), busy_(busy) {
    setObjectName(QStringLiteral("containersRow"));
    const bool running = container.isRunning();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(12);
    row->addWidget(new TasksSymbolView(
        containerSymbol(running ? QStringLiteral("shippingbox.fill") : QStringLiteral("shippingbox")), 17,
        running ? tasksGreen : tasksSecondaryText, this));

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* name = new QHBoxLayout;
    name->setSpacing(8);
    auto* id = new TasksElidedLabel(container.id, this);
    id->setFont(tasksFont(14, QFont::DemiBold));
    name->addWidget(id);
    // The state title serves as the translation key. tr takes a char pointer, so the UTF-8 bytes
    // are held in a local that outlives the call.
    const QByteArray state = container.stateTitle().toUtf8();
    name->addWidget(
        makeBadge(Localizer::tr(state.constData()), running ? tasksGreen : tasksSecondaryText, this));
    if (container.removesOnStop == true) {
        auto* removal = makeBadge(Localizer::tr("Deleted when stopped"), tasksAmber, this);
        removal->setObjectName(QStringLiteral("containersRemovesOnStop"));
        name->addWidget(removal);
    }
    name->addStretch();
    text->addLayout(name);
    auto* image = new TasksElidedLabel(container.image, this);
    image->setFont(tasksFont(12));
    setLabelColor(image, tasksSecondaryText);
    text->addWidget(image);
    // The subtitle is empty when there are no ports, no address to show and no creation date. The
    // line is then left out, so the row has no blank gap.
    if (const QString sub = subtitle(container, QDateTime::currentDateTimeUtc()); !sub.isEmpty()) {
        auto* line = new TasksElidedLabel(sub, this);
        line->setFont(tasksFont(12));
        setLabelColor(line, tasksSecondaryText);
        text->addWidget(line);
    }
    // The stretch of 1 gives the text column the spare width, which keeps the figures and buttons
    // at the right edge.
    row->addLayout(text, 1);

    // Usage is shown only for a running container, so figures passed along with a stopped one are
    // ignored.
    if (running && usage) {
        auto* figures = new QWidget(this);
        figures->setObjectName(QStringLiteral("containersUsage"));
        auto* column = new QVBoxLayout(figures);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        const QString cpu = Localizer::tr("CPU %@", cpuText(usage->cpuPercent));
        // A limit below 1 counts as no limit: the text is then just the amount used, rather than
        // an amount "of" zero.
        const QString memory = usage->memoryLimitBytes < 1
                                   ? containerByteCount(usage->memoryBytes)
                                   : Localizer::tr("%@ of %@", containerByteCount(usage->memoryBytes),
                                                   containerByteCount(usage->memoryLimitBytes));
        for (const QString& figure : {cpu, memory}) {
            auto* label = makeContainerLabel(figure, 12, QFont::Normal, tasksSecondaryText, figures);
            label->setAlignment(Qt::AlignRight);
            column->addWidget(label);
        }
        // Puts both figures into one name, so assistive tools can read the group as a whole.
        figures->setAccessibleName(cpu + u' ' + memory);
        row->addWidget(figures);
    }

    auto* actions = new QWidget(this);
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    // While busy, the indicator takes the place of Start or Stop, and the whole strip is disabled
    // further down, Logs and Details included. The row itself stays enabled, so its right-click
    // menu can still open.
    if (busy) {
        buttons->addWidget(makeWorking(actions));
    } else if (running) {
        auto* stop = new TasksIconButton(containerSymbol(QStringLiteral("stop.fill")), QStringLiteral("Stop"),
                                         actions);
        stop->setObjectName(QStringLiteral("containersStop"));
        // Uses container_ and not the constructor argument, whose reference may no longer be valid
        // when the click comes. Passing this as context ends the connection with the row.
        connect(stop, &QAbstractButton::clicked, this, [this] { model_.stop(container_); });
        buttons->addWidget(stop);
    } else {
        auto* start = new TasksIconButton(QStringLiteral("play.fill"), QStringLiteral("Start"), actions);
        start->setObjectName(QStringLiteral("containersStart"));
        connect(start, &QAbstractButton::clicked, this, [this] { model_.startContainer(container_); });
        buttons->addWidget(start);
    }
    auto* logs = new TasksIconButton(containerSymbol(QStringLiteral("text.alignleft")),
                                     QStringLiteral("Logs"), actions);
    logs->setObjectName(QStringLiteral("containersLogs"));
    connect(logs, &QAbstractButton::clicked, this, [this] { model_.openLogs(container_.id); });
    buttons->addWidget(logs);
    auto* details = new TasksIconButton(QStringLiteral("info.circle"), QStringLiteral("Details"), actions);
    details->setObjectName(QStringLiteral("containersDetails"));
    connect(details, &QAbstractButton::clicked, this, [this, details] { showDetails(details); });
    buttons->addWidget(details);
    auto* more = makeMoreButton(QStringLiteral("containersMore"), actions);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    // This menu is built once and reused, hence no delete-on-close here.
    more->setMenu(buildMenu(more));
    buttons->addWidget(more);
    actions->setEnabled(!busy);
    row->addWidget(actions);
}

std::vector<QUrl> ContainerRow::portLinks(const ContainerSummary& container) {
    std::vector<QUrl> links;
    if (!container.isRunning()) {
        return links;
    }
    for (const auto& port : container.ports) {
        if (port.transport != QLatin1String("tcp") || port.hostPort < 1 || port.hostPort > 65535) {
            continue;
        }
        QString host = port.hostAddress;
        if (host.isEmpty() || host == QLatin1String("0.0.0.0") || host == QLatin1String("::")) {
            host = QStringLiteral("localhost");
        } else if (QHostAddress(host).isNull()) {
            // Only an address literal: a name from the tool's output is never made a link.
            continue;
        }
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(host);
        url.setPort(port.hostPort);
        if (url.isValid()) {
            links.push_back(url);
        }
    }
    return links;
}

// Ports are listed even for a stopped container, unlike in portLinks, but the address only while
// it runs. Absent parts are never added, so join leaves no stray separators. The caller supplies
// now, which fixes the relative date for a given input.
QString ContainerRow::subtitle(const ContainerSummary& container, const QDateTime& now) {
    QStringList parts;
    for (const auto& port : container.ports) {
        parts << port.displayText();
    }
    if (container.address && container.isRunning()) {
        parts << *container.address;
    }
    if (container.created) {
        parts << Localizer::tr("Created %@",
                               relativeDateText(*container.created, AppLanguage::current().locale(), now));
    }
    return parts.join(kDot);
}

QString ContainerRow::cpuText(const std::optional<double>& percent) {
    if (!percent) {
        return QStringLiteral("—");
    }
    // One decimal below 10, none from there on: 3.14 gives "3.1%" and 42.6 gives "43%". The test
    // is on the unrounded value, so 9.96 gives "10.0%".
    return *percent < 10 ? QString::asprintf("%.1f%%", *percent) : QString::asprintf("%.0f%%", *percent);
}

// Entries that act on this container's state (Stop, Restart, Start, Delete) are greyed out while
// busy. Logs, links, copying and running another container from the image stay available. The
// parent passed in owns the menu.
QMenu* ContainerRow::buildMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool running = container_.isRunning();
    if (running) {
        QAction* stop = menu->addAction(Localizer::tr("Stop"), this, [this] { model_.stop(container_); });
        stop->setEnabled(!busy_);
        // Stopping such a container deletes it, which would leave nothing to start again, so
        // Restart is not offered.
        if (container_.removesOnStop != true) {
            QAction* restart = menu->addAction(Localizer::tr("Restart"), this,
                                               [this] { model_.requestRestart(container_); });
            restart->setEnabled(!busy_);
        }
    } else {
        QAction* start =
            menu->addAction(Localizer::tr("Start"), this, [this] { model_.startContainer(container_); });
        start->setEnabled(!busy_);
    }
    menu->addAction(Localizer::tr("Show Logs"), this, [this] { model_.openLogs(container_.id); });
    const auto links = portLinks(container_);
    if (!links.empty()) {
        menu->addSeparator();
        for (const QUrl& link : links) {
            // The link is captured by value because the list is a local that is gone by the time
            // the entry is chosen. The label drops the scheme and reads, for example, "Open
            // localhost:8080".
            menu->addAction(Localizer::tr("Open %@", link.toString().remove(QStringLiteral("http://"))), this,
                            [link] { QDesktopServices::openUrl(link); });
        }
    }
    menu->addSeparator();
    menu->addAction(Localizer::tr("Copy Container ID"), this,
                    [this] { QGuiApplication::clipboard()->setText(container_.id); });
    if (running) {
        menu->addAction(Localizer::tr("Copy Shell Command"), this, [this] {
            QGuiApplication::clipboard()->setText(model_.terminalCommand(container_.id));
        });
    }
    if (!container_.image.isEmpty()) {
        menu->addAction(Localizer::tr("Run Another from This Image…"), this,
                        [this] { model_.beginRun(container_.image); });
    }
    menu->addSeparator();
    QAction* remove =
        menu->addAction(Localizer::tr("Delete…"), this, [this] { model_.requestDelete(container_); });
    remove->setObjectName(QStringLiteral("containersDelete"));
    remove->setEnabled(!busy_);
    return menu;
}

void ContainerRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = buildMenu(this);
    // popup returns at once, so the menu has to live on the heap. A new one is built for each
    // right click, and without delete-on-close they would pile up as children of the row until it
    // is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ContainerRow::showDetails(QWidget* anchor) {
    auto* popup = new ContainerDetailsView(container_, this);
    // The popup flag turns the child into a window of its own, so move below takes screen
    // coordinates. It also lets a click outside close the view, which then deletes itself.
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The size must be settled before width() is used to centre the view under the button. With a
    // button 30 wide and a view 300 wide, the left edge lands at 15 - 150 = -135 from the button's
    // left.
    popup->adjustSize();
    popup->move(anchor->mapToGlobal(QPoint(anchor->width() / 2 - popup->width() / 2, anchor->height())));
    popup->show();
}

ContainerImageRow::ContainerImageRow(ContainerManagerModel& model, const ContainerImageSummary& image,
                                     bool busy, QWidget* parent)
    : QWidget(parent), model_(model), image_(image), busy_(busy) {
    setObjectName(QStringLiteral("containersImageRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(12);
    row->addWidget(
        new TasksSymbolView(containerSymbol(QStringLiteral("square.stack.3d.up")), 16, tasksAccent, this));
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* name = new TasksElidedLabel(image.reference, this);
    name->setFont(tasksFont(14, QFont::DemiBold));
    text->addWidget(name);
    // Added even when the subtitle comes out empty, unlike the second line of a container row.
    auto* sub = makeContainerLabel(subtitle(image, QDateTime::currentDateTimeUtc()), 12, QFont::Normal,
                                   tasksSecondaryText, this);
    text->addWidget(sub);
    row->addLayout(text, 1);
    auto* actions = new QWidget(this);
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    if (busy) {
        buttons->addWidget(makeWorking(actions));
    } else {
        auto* run =
            new TasksIconButton(QStringLiteral("play.fill"), QStringLiteral("Run Container…"), actions);
        run->setObjectName(QStringLiteral("containersImageRun"));
        connect(run, &QAbstractButton::clicked, this, [this] { model_.beginRun(image_.reference); });
        buttons->addWidget(run);
    }
    auto* more = makeMoreButton(QStringLiteral("containersImageMore"), actions);
    more->setMenu(buildMenu(more));
    buttons->addWidget(more);
    actions->setEnabled(!busy);
    row->addWidget(actions);
}

QString ContainerImageRow::subtitle(const ContainerImageSummary& image, const QDateTime& now) {
    QStringList parts;
    // A missing size and one below 1 are both treated as unknown and left out.
    if (image.size && *image.size >= 1) {
        parts << containerByteCount(*image.size);
    }
    if (!image.platforms.isEmpty()) {
        parts << image.platforms.join(QStringLiteral(", "));
    }
    if (image.created) {
        parts << Localizer::tr("Created %@",
                               relativeDateText(*image.created, AppLanguage::current().locale(), now));
    }
    if (image.digest) {
        // Takes what follows the last colon and keeps 12 characters: "sha256:0123456789abcdef"
        // becomes "0123456789ab". A digest without a colon is simply cut to its first 12.
        parts << image.digest->section(u':', -1).left(12);
    }
    return parts.join(kDot);
}

QMenu* ContainerImageRow::buildMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(Localizer::tr("Run Container…"), this, [this] { model_.beginRun(image_.reference); });
    menu->addAction(Localizer::tr("Copy Image Name"), this,
                    [this] { QGuiApplication::clipboard()->setText(image_.reference); });
    // The digest is checked when the menu is built but read when the entry is chosen, so image_
    // must keep its digest for as long as the menu exists.
    if (image_.digest) {
        menu->addAction(Localizer::tr("Copy Digest"), this,
                        [this] { QGuiApplication::clipboard()->setText(*image_.digest); });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(Localizer::tr("Delete…"), this,
                                      [this] { model_.requestDeleteImage(image_.reference); });
    // Matters for the right-click menu, since the More button is itself disabled while busy.
    remove->setEnabled(!busy_);
    return menu;
}

void ContainerImageRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = buildMenu(this);
    // Each right click builds its own menu, which goes away on closing; the More button's menu
    // stays with its button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace brimvale
