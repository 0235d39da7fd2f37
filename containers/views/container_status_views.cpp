/*
 * Shows the state of the container system: a status pill, a notice banner, and the bodies for a
 * system that is being checked, missing or stopped. In the pill and the banner, update() copies
 * the model's text into labels, while paintEvent() reads the model again for the tint, so a change
 * of state needs both new text and a repaint. The two prompts are built once and have no update(),
 * so a later change calls for a new panel. Widgets that take the model keep a reference to it, so
 * it has to outlive them.
 */
#include "containers/views/container_status_views.h"

#include "containers/model/container_manager_model.h"
#include "containers/views/container_view_parts.h"
#include "core/launch.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// tint colours the background and the dot, labelColor the state text.
struct PillLook {
    QString label;
    AdaptiveColor tint;
    AdaptiveColor labelColor;
};

// Checking and stopped give the label a different colour from the dot; the other four states use
// one colour for both.
PillLook pillLook(ContainerSystemState state) {
    switch (state) {
        case ContainerSystemState::checking:
            return {Localizer::tr("Checking…"), tasksSecondaryText, tasksPrimaryText};
        case ContainerSystemState::notInstalled:
            return {Localizer::tr("Not Installed"), tasksAmber, tasksAmber};
        case ContainerSystemState::stopped:
            return {Localizer::tr("Stopped"), tasksSecondaryText, tasksPrimaryText};
        case ContainerSystemState::starting:
            return {containerStartingText(), tasksAccent, tasksAccent};
        case ContainerSystemState::stopping:
            return {Localizer::tr("Stopping…"), tasksAmber, tasksAmber};
        case ContainerSystemState::running:
            return {Localizer::tr("Running"), tasksGreen, tasksGreen};
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new state is added without a look.
    return {};
}

// A small busy indicator: an indeterminate bar, 60 points wide.
QWidget* makeSpinner(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(60, 6);
    // The bar shows no text, so this name is what a screen reader can announce.
    bar->setAccessibleName(Localizer::tr("Working"));
    return bar;
}

// The releases page of the container tool's installer; a setting of ours, not of the tool.
const char* const kReleasesPage = "https://podman.io/docs/installation";

}  // namespace

ContainerStatusPill::ContainerStatusPill(ContainerManagerModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("containersSystemStatus"));
    auto* row = new QHBoxLayout(this);
    // The left margin keeps room for the dot, which paintEvent() draws itself: 11 up to its left
    // edge, 8 for its width and 7 before the text, 26 in all. Change these numbers together with
    // the ellipse there.
    row->setContentsMargins(11 + 8 + 7, 0, 11, 0);
    row->setSpacing(7);
    label_ = makeContainerLabel(QString(), 12, QFont::Medium, tasksPrimaryText, this);
    version_ = makeContainerLabel(QString(), 12, QFont::Medium, tasksSecondaryText, this);
    row->addWidget(label_);
    row->addWidget(version_);
    setFixedHeight(28);
    update();
}

// Gives the state alone; the version sits in a label of its own.
QString ContainerStatusPill::labelText() const {
    return label_->text();
}

// Hides QWidget::update(), which is not virtual, so call it on a ContainerStatusPill. Through a
// QWidget pointer only a repaint would be scheduled, and the labels would keep their old text.
void ContainerStatusPill::update() {
    const PillLook look = pillLook(model_.system());
    label_->setText(look.label);
    setLabelColor(label_, look.labelColor);
    // Both conditions count: a version that the model holds while the system is not running stays
    // hidden.
    const bool showVersion = model_.system() == ContainerSystemState::running && model_.version();
    version_->setVisible(showVersion);
    version_->setText(model_.version().value_or(QString()));
    // Joins state and version for screen readers, as in "Running 1.2". showVersion is true only if
    // the version has a value, so the dereference is reached only then.
    setAccessibleName(showVersion ? look.label + u' ' + *model_.version() : look.label);
    // Setting the labels does not repaint the whole pill. The background and the dot come from
    // paintEvent() and need this request to take the new tint.
    QWidget::update();
}

// Paints beneath the child labels: first the background in a thinned tint, then the dot in the
// full tint. With the fixed height of 28 the corner radius is 14, which makes the ends half
// circles, and the dot reaches from 10 to 18 below the top edge.
void ContainerStatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PillLook look = pillLook(model_.system());
    QColor fill = look.tint.resolved();
    fill.setAlphaF(kContainerTintAlpha);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setBrush(look.tint.resolved());
    painter.drawEllipse(QRectF(11, height() / 2.0 - 4, 8, 8));
}

ContainerNoticeBanner::ContainerNoticeBanner(ContainerManagerModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("containersNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    // This symbol and colour are only a start; update() sets the ones that fit the notice.
    symbol_ = new TasksSymbolView(QStringLiteral("checkmark.circle"), 14, tasksGreen, this);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    message_ = makeContainerLabel(QString(), 13, QFont::Medium, tasksPrimaryText, this);
    message_->setWordWrap(true);
    detail_ = makeContainerLabel(QString(), 12, QFont::Normal, tasksSecondaryText, this, true);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(message_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    auto* dismiss = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Dismiss"), this);
    dismiss->setObjectName(QStringLiteral("containersDismissNotice"));
    // The click only tells the model. The banner itself disappears when update() finds no notice.
    connect(dismiss, &QAbstractButton::clicked, this, [this] { model_.dismissNotice(); });
    row->addWidget(dismiss, 0, Qt::AlignTop);
    update();
}

// Without a notice the banner just hides. The old text stays in the labels and is overwritten when
// the next notice comes.
void ContainerNoticeBanner::update() {
    const auto& notice = model_.notice();
    setVisible(notice.has_value());
    if (!notice) {
        return;
    }
    // symbol_ is declared as a plain QWidget, and the constructor puts a TasksSymbolView there.
    // The cast is not checked at run time, so a change of that type has to be made in both places.
    auto* symbol = static_cast<TasksSymbolView*>(symbol_);
    symbol->setSymbol(notice->isError ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.circle"));
    symbol->setColor(notice->isError ? tasksRed : tasksGreen);
    const QByteArray key = notice->message.toUtf8();
    const QString message = Localizer::tr(key.constData());
    // A message with %@ takes the detail into its own sentence, so the detail label is hidden and
    // the detail is not shown twice. For example, "Deleted %@" with the detail "web" needs one
    // label, while "Delete failed" with a detail uses both.
    if (notice->message.contains(QLatin1String("%@")) && notice->detail) {
        message_->setText(Localizer::tr(key.constData(), *notice->detail));
        detail_->hide();
    } else {
        message_->setText(message);
        const QByteArray detailKey = notice->detail.value_or(QString()).toUtf8();
        // At most four lines of the detail.
        detail_->setText(notice->detail ? Localizer::tr(detailKey.constData()).section(u'\n', 0, 3) : QString());
        detail_->setVisible(notice->detail.has_value());
    }
    QWidget::update();
}

// The && test as a whole picks the colour: red needs a notice that is an error, and having no
// notice gives green. The colour comes from the model and not from a member, so a new notice shows
// its tint only after a repaint.
void ContainerNoticeBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = (model_.notice() && model_.notice()->isError ? tasksRed : tasksGreen).resolved();
    tint.setAlphaF(0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// The stretches on both sides keep the bar and its text centred. Nothing here depends on the
// model, so none is passed in.
QWidget* makeContainerCheckingRow(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setMinimumHeight(160);
    auto* row = new QHBoxLayout(box);
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(makeSpinner(box));
    row->addWidget(makeContainerLabel(Localizer::tr("Checking for Apple container…"), 13, QFont::Normal,
                                      tasksSecondaryText, box));
    row->addStretch();
    return box;
}

QWidget* makeContainerNotInstalledPrompt(ContainerManagerModel& model, QWidget* parent) {
    auto* panel = new ContainerPanel(parent);
    panel->setObjectName(QStringLiteral("containersNotInstalled"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new TasksSymbolView(containerSymbol(QStringLiteral("shippingbox")), 30, tasksSecondaryText, panel));
    column->addWidget(makeContainerLabel(Localizer::tr("Apple container is not installed"), 17, QFont::DemiBold,
                                         tasksPrimaryText, panel));
    auto* explanation = makeContainerLabel(
        Localizer::tr("Container Manager uses Apple's open-source container tool, which runs each Linux container in "
                      "its own lightweight virtual machine. Install it with Homebrew or Apple's signed installer, "
                      "then check again."),
        13, QFont::Normal, tasksSecondaryText, panel);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    column->addWidget(new ContainerCommandLine(Localizer::tr("brew install container"), panel));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* check = new TasksButton(Localizer::tr("Check Again"), TasksButtonStyle{.prominent = true}, panel);
    check->setObjectName(QStringLiteral("containersCheckAgain"));
    // The panel is the context object, so the connection ends with it, while the lambda holds the
    // model by reference. The empty handler does nothing with an exception, so the click itself
    // reports no failure.
    QObject::connect(check, &QAbstractButton::clicked, panel, [&model] { launch(model.refresh(), [](std::exception_ptr) {}); });
    auto* download = new TasksButton(Localizer::tr("Download Installer…"), TasksButtonStyle{}, panel);
    download->setObjectName(QStringLiteral("containersDownloadInstaller"));
    QObject::connect(download, &QAbstractButton::clicked, panel,
                     [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kReleasesPage))); });
    buttons->addWidget(check);
    buttons->addWidget(download);
    buttons->addStretch();
    column->addSpacing(4);
    column->addLayout(buttons);
    return panel;
}

// Covers two cases in one panel: a tool whose service can be started gets a start button, while
// one without a service gets Check Again. When the model has no tool, the panel takes the first
// case.
QWidget* makeContainerStoppedPrompt(ContainerManagerModel& model, QWidget* parent) {
    auto* panel = new ContainerPanel(parent);
    panel->setObjectName(QStringLiteral("containersStopped"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(
        new TasksSymbolView(containerSymbol(QStringLiteral("power")), 28, tasksSecondaryText, panel));
    column->addWidget(makeContainerLabel(Localizer::tr("The container system is not running"), 17,
                                         QFont::DemiBold, tasksPrimaryText, panel));
    // A tool without a service of its own (podman) has nothing to start: it did not answer, and
    // what it said names what to change.
    const bool startable = model.tool() == nullptr || model.tool()->managesService();
    auto* explanation = makeContainerLabel(
        startable
            ? Localizer::tr("Start it to see, run and manage containers. The first start downloads Apple's "
                            "default Linux kernel.")
            : Localizer::tr(
                  "The container tool did not answer. Change what the line below names, then check again."),
        13, QFont::Normal, tasksSecondaryText, panel);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    const bool starting = model.system() == ContainerSystemState::starting;
    // The detail is held back while the system is starting. Otherwise its first three lines are
    // shown, and the rest of a longer message is cut off.
    if (!starting && model.systemDetail()) {
        const QByteArray key = model.systemDetail()->toUtf8();
        auto* detail = makeContainerLabel(Localizer::tr(key.constData()).section(u'\n', 0, 2), 12, QFont::Normal,
                                          tasksSecondaryText, panel, true);
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detail->setWordWrap(true);
        column->addWidget(detail);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (startable) {
        auto* start =
            new TasksButton(QStringLiteral("play.fill"),
                            starting ? containerStartingText() : Localizer::tr("Start Container System"),
                            TasksButtonStyle{.prominent = true}, panel);
        start->setObjectName(QStringLiteral("containersStartSystem"));
        // While the system is starting, the button stays in place but cannot call startSystem() a
        // second time. The state was read when the panel was built, so this button does not become
        // usable again by itself.
        start->setEnabled(!starting);
        start->setBusy(starting);
        QObject::connect(start, &QAbstractButton::clicked, panel, [&model] { model.startSystem(); });
        row->addWidget(start);
    } else {
        auto* check =
            new TasksButton(Localizer::tr("Check Again"), TasksButtonStyle{.prominent = true}, panel);
        check->setObjectName(QStringLiteral("containersCheckAgain"));
        QObject::connect(check, &QAbstractButton::clicked, panel,
                         [&model] { launch(model.refresh(), [](std::exception_ptr) {}); });
        row->addWidget(check);
    }
    // The path appears only if the model has one, with the home folder shortened to "~".
    if (const auto path = model.executable()) {
        row->addWidget(makeContainerLabel(abbreviatedHomePath(*path), 12, QFont::Normal, tasksSecondaryText, panel, true));
    }
    row->addStretch();
    column->addSpacing(4);
    column->addLayout(row);
    return panel;
}

}  // namespace brimvale
