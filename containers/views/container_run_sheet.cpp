/*
 * Builds the form for starting a container and keeps it in step with the model. The constructor
 * lays out the fields, copies in a draft the model already holds and then calls update(), which
 * reads the run state, the local images, the problem and the progress from the model. Pressing Run
 * gathers the fields through draft() and passes them to submitRun(); the outcome becomes visible
 * with the next update(). Leaving the dialog goes through done(), which also cancels the run.
 */
#include "containers/views/container_run_sheet.h"

#include "containers/model/container_manager_model.h"
#include "containers/views/container_view_parts.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_sheet_header.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The placeholder is a localization key and serves twice: Qt stops drawing it once the field has
// text, while the accessible description keeps the hint available to a screen reader.
QLineEdit* makeField(const QString& objectName, const char* placeholder, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(Localizer::tr(placeholder));
    field->setAccessibleDescription(Localizer::tr(placeholder));
    field->setFont(tasksMonospacedFont(13));
    field->setMinimumHeight(32);
    return field;
}

// Unlike makeField(), this takes an example that is shown as it is, without a lookup in the
// localizer.
QPlainTextEdit* makeEditor(const QString& objectName, const QString& example, QWidget* parent) {
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(objectName);
    editor->setPlaceholderText(example);
    editor->setAccessibleDescription(Localizer::tr("One entry per line."));
    editor->setFont(tasksMonospacedFont(13));
    editor->setFixedHeight(52);
    // Without this, Tab would type a tab character into the entry instead of moving on to the next
    // field.
    editor->setTabChangesFocus(true);
    return editor;
}

// The fixed width lines up the label column. Of the sheet's 600, the margins take 48, the label 92
// and the grid spacing 12, which leaves 448 for the fields.
QLabel* makeRowLabel(const char* text, QWidget* parent) {
    auto* label = makeContainerLabel(Localizer::tr(text), 13, QFont::Normal, tasksSecondaryText, parent);
    label->setFixedWidth(92);
    return label;
}

}  // namespace

// The model is held by reference and must outlive the sheet. update() touches nearly every widget
// made here, so it may run only after the last of them exists.
ContainerRunSheet::ContainerRunSheet(ContainerManagerModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("containersRunSheet"));
    setWindowTitle(Localizer::tr("Run Container"));
    setFixedWidth(600);
    QPalette look = palette();
    look.setColor(QPalette::Window, tasksPageBackground.resolved());
    look.setColor(QPalette::WindowText, tasksPrimaryText.resolved());
    setPalette(look);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(new TasksSheetHeader(QStringLiteral("Run Container"), [this] { reject(); }, this));

    // The inputs sit in this one widget so that update() can lock them with a single setEnabled().
    // Cancel is outside it and stays usable during a run.
    form_ = new QWidget(this);
    auto* grid = new QGridLayout(form_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    image_ = makeField(QStringLiteral("containersRunImage"), "nginx:latest", form_);
    image_->setAccessibleName(Localizer::tr("Image"));
    images_ = new QToolButton(form_);
    images_->setText(QStringLiteral("▾"));
    images_->setToolTip(Localizer::tr("Local Images"));
    images_->setAccessibleName(Localizer::tr("Local Images"));
    // The button has no action of its own, so a press opens the menu at once. update() supplies
    // the menu.
    images_->setPopupMode(QToolButton::InstantPopup);
    images_->setAutoRaise(true);
    auto* imageRow = new QHBoxLayout;
    imageRow->setSpacing(6);
    imageRow->addWidget(image_, 1);
    imageRow->addWidget(images_);
    name_ = makeField(QStringLiteral("containersRunName"), "Optional; a name is generated", form_);
    name_->setAccessibleName(Localizer::tr("Name"));
    command_ = makeField(QStringLiteral("containersRunCommand"), "Optional; the image's default command", form_);
    command_->setAccessibleName(Localizer::tr("Command"));
    ports_ = makeEditor(QStringLiteral("containersRunPorts"), QStringLiteral("8080:80"), form_);
    ports_->setAccessibleName(Localizer::tr("Ports"));
    environment_ = makeEditor(QStringLiteral("containersRunEnvironment"), QStringLiteral("NAME=value"), form_);
    environment_->setAccessibleName(Localizer::tr("Environment"));
    volumes_ = makeEditor(QStringLiteral("containersRunVolumes"), QStringLiteral("~/Projects/app:/app"), form_);
    volumes_->setAccessibleName(Localizer::tr("Volumes"));
    cpus_ = makeField(QStringLiteral("containersRunCPUs"), "CPUs", form_);
    cpus_->setFixedWidth(110);
    memory_ = makeField(QStringLiteral("containersRunMemory"), "Memory, such as 2G", form_);
    auto* resources = new QHBoxLayout;
    resources->setSpacing(10);
    resources->addWidget(cpus_);
    resources->addWidget(memory_, 1);
    remove_ = new QCheckBox(Localizer::tr("Delete the container when it stops"), form_);
    remove_->setObjectName(QStringLiteral("containersRunRemove"));
    grid->addWidget(makeRowLabel("Image", form_), 0, 0);
    grid->addLayout(imageRow, 0, 1);
    grid->addWidget(makeRowLabel("Name", form_), 1, 0);
    grid->addWidget(name_, 1, 1);
    grid->addWidget(makeRowLabel("Command", form_), 2, 0);
    grid->addWidget(command_, 2, 1);
    grid->addWidget(makeRowLabel("Ports", form_), 3, 0, Qt::AlignTop);
    grid->addWidget(ports_, 3, 1);
    grid->addWidget(makeRowLabel("Environment", form_), 4, 0, Qt::AlignTop);
    grid->addWidget(environment_, 4, 1);
    grid->addWidget(makeRowLabel("Volumes", form_), 5, 0, Qt::AlignTop);
    grid->addWidget(volumes_, 5, 1);
    grid->addWidget(makeRowLabel("Resources", form_), 6, 0);
    grid->addLayout(resources, 6, 1);
    grid->addWidget(remove_, 7, 1);
    column->addWidget(form_);
    column->addWidget(makeContainerLabel(
        Localizer::tr("One entry per line. Images that are not on this Mac are pulled first."), 12, QFont::Normal,
        tasksSecondaryText, this));

    problem_ = new QWidget(this);
    problem_->setObjectName(QStringLiteral("containersRunProblem"));
    auto* problem = new QVBoxLayout(problem_);
    problem->setContentsMargins(10, 10, 10, 10);
    problem->setSpacing(3);
    problemTitle_ = makeContainerLabel(QString(), 12, QFont::Medium, tasksRed, problem_);
    problemTitle_->setWordWrap(true);
    problemDetail_ = makeContainerLabel(QString(), 11, QFont::Normal, tasksSecondaryText, problem_, true);
    problemDetail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problemDetail_->setWordWrap(true);
    problem->addWidget(problemTitle_);
    problem->addWidget(problemDetail_);
    QColor tint = tasksRed.resolved();
    tint.setAlphaF(0.08);
    // The selector uses the object name, so the tint and the rounded corners do not spread to the
    // labels inside. Renaming the object without changing the selector would lose the background.
    problem_->setStyleSheet(QStringLiteral("#containersRunProblem { background: rgba(%1,%2,%3,%4); border-radius: 8px; }")
                                .arg(tint.red())
                                .arg(tint.green())
                                .arg(tint.blue())
                                .arg(tint.alphaF()));
    column->addWidget(problem_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    progress_ = new QWidget(this);
    auto* progress = new QHBoxLayout(progress_);
    progress->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(progress_);
    // A range of 0 to 0 makes Qt draw a moving busy bar instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(40, 6);
    progress->addWidget(spinner);
    progressText_ = makeContainerLabel(QString(), 11, QFont::Normal, tasksSecondaryText, progress_, true);
    progressText_->setObjectName(QStringLiteral("containersRunProgress"));
    progress->addWidget(progressText_, 1);
    buttons->addWidget(progress_, 1);
    // A hidden widget takes no room in a layout, so this stretch keeps the buttons at the right
    // edge when no progress is shown.
    buttons->addStretch();
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), TasksButtonStyle{}, this);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    run_ = new TasksButton(Localizer::tr("Run"), TasksButtonStyle{.prominent = true}, this);
    run_->setObjectName(QStringLiteral("containersRunSubmit"));
    // Enter in a one-line field presses Run, as long as update() has left it enabled.
    run_->setDefault(true);
    connect(run_, &QAbstractButton::clicked, this, [this] { model_.submitRun(draft()); });
    buttons->addWidget(cancel);
    buttons->addWidget(run_);
    column->addLayout(buttons);

    // Without a draft in the model the fields stay empty. The text goes in before the connection
    // below is made, so filling image_ does not call update() early.
    if (const auto& draft = model_.runDraft()) {
        image_->setText(draft->image);
        name_->setText(draft->name);
        command_->setText(draft->command);
        ports_->setPlainText(draft->ports);
        environment_->setPlainText(draft->environment);
        volumes_->setPlainText(draft->volumes);
        cpus_->setText(draft->cpus);
        memory_->setText(draft->memory);
        remove_->setChecked(draft->removeWhenStopped);
    }
    // Of the fields, only the image decides whether Run is available, so it alone is watched.
    connect(image_, &QLineEdit::textChanged, this, &ContainerRunSheet::update);
    update();
}

// Reads the widgets as they stand, without trimming or checking. The entries of an editor come as
// one string with line breaks: two ports give "8080:80\n8443:443".
ContainerRunDraft ContainerRunSheet::draft() const {
    ContainerRunDraft draft;
    draft.image = image_->text();
    draft.name = name_->text();
    draft.command = command_->text();
    draft.ports = ports_->toPlainText();
    draft.environment = environment_->toPlainText();
    draft.volumes = volumes_->toPlainText();
    draft.cpus = cpus_->text();
    draft.memory = memory_->text();
    draft.removeWhenStopped = remove_->isChecked();
    return draft;
}

// Hides QWidget::update(), which is not virtual: through a QWidget pointer, the same call would
// only schedule a repaint and leave the form as it was.
void ContainerRunSheet::update() {
    const bool running = model_.isRunning();
    form_->setEnabled(!running);
    // Spaces alone do not count as an image: they trim to an empty string and Run stays disabled.
    run_->setEnabled(!running && !image_->text().trimmed().isEmpty());
    if (model_.images().empty()) {
        images_->hide();
    } else {
        // The menu is built anew on each call, even after a keystroke in the image field, so it
        // matches the model's current list.
        auto* menu = new QMenu(images_);
        for (const auto& image : model_.images()) {
            // The action keeps its own copy, because it can fire after the model's list has
            // changed.
            const QString reference = image.reference;
            menu->addAction(reference, this, [this, reference] { image_->setText(reference); });
        }
        if (QMenu* old = images_->menu()) {
            // Picking an entry sets the image text, which leads straight back here while the old
            // menu is still handling the click. Deleting it at once would destroy it in the middle
            // of its own signal, so the deletion waits for the event loop. setMenu() does not free
            // the old menu either.
            old->deleteLater();
        }
        images_->setMenu(menu);
        images_->show();
    }
    const auto& issue = model_.runIssue();
    const auto& failure = model_.runFailure();
    problem_->setVisible(issue || failure);
    // An issue goes before a failure: when both are set, only the issue is shown.
    if (issue) {
        problemTitle_->setText(Localizer::tr(issue->sentence()));
        problemDetail_->setText(issue->detail);
        problemDetail_->setVisible(!issue->detail.isEmpty());
    } else if (failure) {
        problemTitle_->setText(Localizer::tr("Could not run the container."));
        const QByteArray key = failure->toUtf8();
        // Sections 0 to 3 are the first four lines, so a message of six lines loses its last two.
        problemDetail_->setText(Localizer::tr(key.constData()).section(u'\n', 0, 3));
        problemDetail_->setVisible(!failure->isEmpty());
    }
    const auto& progress = model_.runProgress();
    progress_->setVisible(progress.has_value());
    if (progress) {
        // The plain starting text is swapped for the wording that the status pill uses too; other
        // progress text is shown unchanged.
        progressText_->setText(*progress == QStringLiteral("Starting…") ? containerStartingText() : *progress);
    }
}

// Cancel, Escape, the window's close button and the header's callback reach this through reject().
// The dialog closes first and the run is cancelled after that.
void ContainerRunSheet::done(int result) {
    // A call that arrives while cancelRun() is at work, or later, only passes its result on.
    // closing_ is never set back, so one sheet cancels at most once.
    if (closing_) {
        QDialog::done(result);
        return;
    }
    closing_ = true;
    QDialog::done(result);
    model_.cancelRun();
}

}  // namespace brimvale
