/*
 * Maps the model's state onto widgets and dialogs. The model's changed signal runs update(), which
 * refreshes the header, swaps the body when the state needs another one and then brings the
 * confirmation box and the sheets into line; logsChanged runs updateSheets() alone. Clicks and
 * answers go to the model, and the page follows when it signals. The dialogs delete themselves on
 * closing, so they are held by guarded pointers that turn null.
 */
#include "containers/views/container_manager_page.h"

#include "containers/backends/container_tool.h"
#include "containers/model/container_manager_model.h"
#include "containers/views/container_lists_view.h"
#include "containers/views/container_log_sheet.h"
#include "containers/views/container_run_sheet.h"
#include "containers/views/container_status_views.h"
#include "containers/views/container_view_parts.h"
#include "core/launch.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

// The model is kept by reference and is still called in the destructor, so it must outlive the
// page.
ContainerManagerPage::ContainerManagerPage(ContainerManagerModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("containersWorkspace"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(true);
    QPalette look = content->palette();
    look.setColor(QPalette::Window, tasksPageBackground.resolved());
    look.setColor(QPalette::WindowText, tasksPrimaryText.resolved());
    content->setPalette(look);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);
    auto* header = new QBoxLayout(QBoxLayout::LeftToRight);
    // Kept so that resizeEvent() can turn the row into a column.
    header_ = header;
    header->setSpacing(16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    titles->addWidget(makeContainerLabel(Localizer::tr("Container Manager"), 30, QFont::Bold, tasksPrimaryText, content));
    auto* subtitle = makeContainerLabel(Localizer::tr("Run and manage Linux containers with Apple's container tool."), 16,
                                        QFont::Normal, tasksSecondaryText, content);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    pill_ = new ContainerStatusPill(model_, content);
    controls->addWidget(pill_);
    stopSystem_ = new TasksButton(QStringLiteral("stop.circle"), Localizer::tr("Stop System"), TasksButtonStyle{}, content);
    stopSystem_->setObjectName(QStringLiteral("containersStopSystem"));
    connect(stopSystem_, &QAbstractButton::clicked, this, [this] { model_.requestStopSystem(); });
    controls->addWidget(stopSystem_);
    refresh_ = new TasksIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh"), content);
    refresh_->setObjectName(QStringLiteral("containersRefresh"));
    // The empty handler ignores an exception from the refresh; what the page shows comes from the
    // model's state.
    connect(refresh_, &QAbstractButton::clicked, this, [this] { launch(model_.refresh(), [](std::exception_ptr) {}); });
    controls->addWidget(refresh_);
    header->addLayout(controls);
    header->setAlignment(controls, Qt::AlignTop);
    column->addLayout(header);
    notice_ = new ContainerNoticeBanner(model_, content);
    column->addWidget(notice_);
    bodyArea_ = new QVBoxLayout;
    column->addLayout(bodyArea_);
    column->addStretch();

    // Connected after the widgets exist, since update() uses the header parts, the banner and the
    // body area without checking them. The call at the end builds the first body.
    connect(&model_, &ContainerManagerModel::changed, this, &ContainerManagerPage::update);
    connect(&model_, &ContainerManagerModel::logsChanged, this, &ContainerManagerPage::updateSheets);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ContainerManagerPage::updateVisibility);
    update();
}

// Destroying a page that is still shown doesn't reach this class's hideEvent(), so the model is
// told here that nobody is looking any more.
ContainerManagerPage::~ContainerManagerPage() {
    model_.setVisible(false);
}

void ContainerManagerPage::update() {
    const ContainerSystemState state = model_.system();
    pill_->update();
    // A tool that manages no service hides the stop button even while the system runs. With no
    // tool this test passes and the state alone decides.
    const bool managed = model_.tool() == nullptr || model_.tool()->managesService();
    stopSystem_->setVisible(state == ContainerSystemState::running && managed);
    refresh_->setEnabled(state != ContainerSystemState::starting && state != ContainerSystemState::stopping);
    notice_->update();

    const bool listsState = state == ContainerSystemState::running || state == ContainerSystemState::stopping;
    // The first call finds bodyState_ empty and builds. From running to stopping the existing
    // lists stay, so the rows don't vanish; bodyState_ then still says running, which differs from
    // stopped and brings the prompt in next. From stopped to starting the prompt is built anew,
    // though both states use the same builder.
    const bool rebuild = !bodyState_ || (listsState ? !lists_ : *bodyState_ != state);
    if (rebuild) {
        if (body_ != nullptr) {
            // The old body is hidden at once so that two bodies never show together, but deleted
            // later, because a click on one of its own buttons may still be on the call stack.
            body_->hide();
            body_->deleteLater();
        }
        // lists_ is a second pointer to body_, set only while the body is the lists view. It must
        // be cleared here or the code below would use a widget about to be deleted.
        lists_ = nullptr;
        switch (state) {
            case ContainerSystemState::checking:
                body_ = makeContainerCheckingRow(this);
                break;
            case ContainerSystemState::notInstalled:
                body_ = makeContainerNotInstalledPrompt(model_, this);
                break;
            case ContainerSystemState::stopped:
            case ContainerSystemState::starting:
                body_ = makeContainerStoppedPrompt(model_, this);
                break;
            case ContainerSystemState::stopping:
            case ContainerSystemState::running:
                lists_ = new ContainerListsView(model_, this);
                body_ = lists_;
                break;
        }
        bodyState_ = state;
        bodyArea_->addWidget(body_);
    }
    if (lists_ != nullptr) {
        lists_->update();
        // While the system is stopping the rows remain readable but take no input.
        lists_->setEnabled(state == ContainerSystemState::running);
    }
    showConfirmation();
    updateSheets();
}

void ContainerManagerPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appeared_ = true;
    updateVisibility();
}

// Hiding also ends the log session, so showing the page again doesn't bring its log sheet back.
void ContainerManagerPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    appeared_ = false;
    updateVisibility();
    model_.closeLogs();
}

bool ContainerManagerPage::event(QEvent* event) {
    return QWidget::event(event);
}

void ContainerManagerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrow page puts the controls under the title instead of beside it.
    const bool narrow = width() < 760;
    // At a width of 759 the header is a column with a spacing of 14, at 760 a row with 16.
    header_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    header_->setSpacing(narrow ? 14 : 16);
}

// Joins the page's own show and hide events with the application's state. Called when either may
// have changed; the result is passed on even if it is the same as before.
void ContainerManagerPage::updateVisibility() {
    // Hidden (minimised to the background) counts as not visible; active and inactive as visible.
    const bool visible = appeared_ && QGuiApplication::applicationState() != Qt::ApplicationHidden &&
                         QGuiApplication::applicationState() != Qt::ApplicationSuspended;
    model_.setVisible(visible);
}

// Works from the confirmation alone, without a page or a model. The switch has no default, so a
// compiler can warn when a new kind gets no text.
std::pair<QString, QString> ContainerManagerPage::confirmationTexts(const ContainerConfirmation& c) {
    using Kind = ContainerConfirmation::Kind;
    switch (c.kind) {
        case Kind::deleteContainer:
            return {Localizer::tr("Delete container %@?", c.container.id),
                    c.container.isRunning()
                        ? Localizer::tr("The container is running and will be stopped first. This can't be undone.")
                        : Localizer::tr("This can't be undone.")};
        case Kind::deleteImage:
            return {Localizer::tr("Delete image %@?", c.reference),
                    Localizer::tr("Containers that use this image must be deleted first. This can't be undone.")};
        case Kind::pruneContainers:
            // A missing count is printed as 0 here, whereas the stop question below has a wording
            // of its own without a number.
            return {Localizer::tr("Remove stopped containers?"),
                    Localizer::tr("Stopped containers to delete: %d. This can't be undone.", c.count.value_or(0))};
        case Kind::stopSystem:
            return {Localizer::tr("Stop the container system?"),
                    c.count ? Localizer::tr("Running containers will be stopped: %d.", *c.count)
                            : Localizer::tr("Any running containers will be stopped.")};
        case Kind::stopRemovable:
            return {Localizer::tr("Stop and delete %@?", c.container.id),
                    Localizer::tr("It was started with “Delete the container when it stops”, so stopping it also "
                                  "deletes it and its files. This can't be undone.")};
        case Kind::restartUnverified:
            return {Localizer::tr("Restart %@?", c.container.id),
                    Localizer::tr("Brimvale couldn't check whether this container is deleted when it stops. If it was "
                                  "started with “Delete the container when it stops”, restarting deletes it and its "
                                  "files.")};
    }
    return {};
}

// Brings the box into line with the question the model holds. It runs on each update, so it has to
// cope with a box that is already open and with a question that has gone.
void ContainerManagerPage::showConfirmation() {
    const auto& confirmation = model_.confirmation();
    if (!confirmation) {
        if (confirmationBox_) {
            // Closing runs the finished handler below. It sees no click on the confirm button and
            // no matching question in the model, so it changes nothing.
            confirmationBox_->close();
        }
        return;
    }
    if (confirmationBox_) {
        // A box that is open keeps the question it was opened with; without this return each
        // change of the model would stack another box on it.
        return;
    }
    using Kind = ContainerConfirmation::Kind;
    // The two delete kinds keep this word through the default case. It stays an untranslated key,
    // because it is needed both for tr() and for makeSafeAnswerTheDefault().
    const char* confirmKey = "Delete";
    switch (confirmation->kind) {
        case Kind::pruneContainers:
            confirmKey = "Remove";
            break;
        case Kind::stopSystem:
            confirmKey = "Stop System";
            break;
        case Kind::stopRemovable:
            confirmKey = "Stop and Delete";
            break;
        case Kind::restartUnverified:
            confirmKey = "Restart";
            break;
        default:
            break;
    }
    const auto [title, message] = confirmationTexts(*confirmation);
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), title, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("containersConfirmation"));
    box->setInformativeText(message);
    QPushButton* confirm = box->addButton(Localizer::tr(confirmKey), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("containersConfirm"));
    QPushButton* cancel = box->addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    makeSafeAnswerTheDefault(*box, cancel, confirmKey);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The handler needs its own copy: when the box finishes, the model may hold another question
    // or none, and the answer must count for the one that was shown.
    const ContainerConfirmation asked = *confirmation;
    connect(box, &QMessageBox::finished, this, [this, box, confirm, asked] {
        const bool agreed = box->clickedButton() == confirm;
        if (agreed) {
            model_.confirm(asked);
        } else if (model_.confirmation() == asked) {
            // Only the question this box asked is withdrawn. One that has taken its place in the
            // meantime is left alone.
            model_.setConfirmation(std::nullopt);
        }
    });
    confirmationBox_ = box;
    box->open();
}

void ContainerManagerPage::updateSheets() {
    // The draft decides: a draft without a sheet opens one, a sheet without a draft is closed, and
    // when both exist the sheet is refreshed.
    if (model_.runDraft() && !runSheet_) {
        runSheet_ = new ContainerRunSheet(model_, this);
        runSheet_->setAttribute(Qt::WA_DeleteOnClose);
        runSheet_->open();
    } else if (!model_.runDraft() && runSheet_) {
        runSheet_->accept();
    } else if (runSheet_) {
        runSheet_->update();
    }
    ContainerLogSession* session = model_.logs();
    // The sheet has no accessor for its session, so the pointer is kept in a dynamic property and
    // compared here. With a replaced session both blocks run in one call: the old sheet closes and
    // a new one opens.
    if (logSheet_ && (session == nullptr || logSheet_->property("session").value<QObject*>() != session)) {
        ContainerLogSheet* old = logSheet_;
        // Cleared before close(), since closing may lead back into this method, which must not
        // find the same sheet and close it again.
        logSheet_ = nullptr;
        old->setAttribute(Qt::WA_DeleteOnClose);
        old->close();
    }
    if (session != nullptr && !logSheet_) {
        logSheet_ = new ContainerLogSheet(model_, *session, this);
        logSheet_->setProperty("session", QVariant::fromValue<QObject*>(session));
        logSheet_->setAttribute(Qt::WA_DeleteOnClose);
        logSheet_->open();
    }
}

}  // namespace brimvale
