/*
 * Keeps a dialog in step with one log session. The constructor wires switches and buttons to calls
 * on the session, and the session's changed signal to update(), which copies its state back into
 * the widgets. The session is held by a guarded pointer, so the handlers do nothing once it is
 * gone. Closing the dialog hands the session back to the model.
 */
#include "containers/views/container_log_sheet.h"

#include "containers/model/container_manager_model.h"
#include "containers/views/container_log_view.h"
#include "containers/views/container_view_parts.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_sheet_header.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {

// The session must be alive during construction: its id and boot log flag are read directly, and
// the closing update() fills the labels created empty.
ContainerLogSheet::ContainerLogSheet(ContainerManagerModel& model, ContainerLogSession& session, QWidget* parent)
    : QDialog(parent), model_(model), session_(&session) {
    setObjectName(QStringLiteral("containersLogSheet"));
    setWindowTitle(Localizer::tr("Logs"));
    setFixedSize(780, 560);
    QPalette look = palette();
    look.setColor(QPalette::Window, tasksPageBackground.resolved());
    look.setColor(QPalette::WindowText, tasksPrimaryText.resolved());
    setPalette(look);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(makeContainerLabel(Localizer::tr("Logs"), 22, QFont::Bold, tasksPrimaryText, this));
    auto* id = makeContainerLabel(session.containerID(), 15, QFont::Normal, tasksSecondaryText, this, true);
    header->addWidget(id, 1);
    auto* close = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Close"), this);
    // reject() ends in done(), so this button also closes the session.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(14);
    follow_ = new QCheckBox(Localizer::tr("Follow"), this);
    follow_->setObjectName(QStringLiteral("containersLogsFollow"));
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        if (session_) {
            session_->setFollow(on);
        }
    });
    boot_ = new QCheckBox(Localizer::tr("Boot log"), this);
    boot_->setObjectName(QStringLiteral("containersLogsBoot"));
    // Decided once: update() doesn't ask hasBootLog() again.
    boot_->setVisible(session.hasBootLog());
    connect(boot_, &QCheckBox::toggled, this, [this](bool on) {
        if (session_) {
            session_->setBoot(on);
        }
    });
    controls->addWidget(follow_);
    controls->addWidget(boot_);
    controls->addWidget(makeContainerLabel(Localizer::tr("Last %d lines", 500), 13, QFont::Normal, tasksSecondaryText, this));
    controls->addStretch();
    following_ = makeContainerLabel(QStringLiteral("● ") + Localizer::tr("Following"), 13, QFont::Normal,
                                    tasksGreen, this);
    controls->addWidget(following_);
    copy_ = new TasksIconButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy Logs"), this);
    connect(copy_, &QAbstractButton::clicked, this, [this] {
        if (session_) {
            QGuiApplication::clipboard()->setText(session_->text());
        }
    });
    controls->addWidget(copy_);
    auto* reload = new TasksIconButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Reload"), this);
    reload->setObjectName(QStringLiteral("containersLogsReload"));
    connect(reload, &QAbstractButton::clicked, this, [this] {
        if (session_) {
            session_->restart();
        }
    });
    controls->addWidget(reload);
    column->addLayout(controls);

    auto* box = new ContainerPanel(this);
    auto* layers = new QGridLayout(box);
    layers->setContentsMargins(1, 1, 1, 1);
    view_ = new ContainerLogView(box);
    QPalette field = view_->palette();
    field.setColor(QPalette::Base, tasksControlBackground.resolved());
    field.setColor(QPalette::Text, tasksPrimaryText.resolved());
    view_->setPalette(field);
    layers->addWidget(view_, 0, 0);
    placeholder_ = makeContainerLabel(QString(), 13, QFont::Normal, tasksSecondaryText, box);
    // The placeholder shares a grid cell with the log view, so it lets the mouse through to the
    // text underneath.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers->addWidget(placeholder_, 0, 0, Qt::AlignCenter);
    column->addWidget(box, 1);

    failure_ = makeContainerLabel(QString(), 12, QFont::Normal, tasksRed, this, true);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failure_->setWordWrap(true);
    column->addWidget(failure_);

    connect(&session, &ContainerLogSession::changed, this, &ContainerLogSheet::update);
    update();
}

void ContainerLogSheet::update() {
    if (!session_) {
        return;
    }
    const ContainerLogSession& session = *session_;
    // Without the blockers, setChecked() would fire toggled and call setFollow() or setBoot() on
    // the session while its own change is being shown.
    const QSignalBlocker blockFollow(follow_);
    const QSignalBlocker blockBoot(boot_);
    follow_->setChecked(session.follow());
    boot_->setChecked(session.boot());
    following_->setVisible(session.running() && session.follow());
    copy_->setEnabled(!session.text().isEmpty());
    // The three values belong together: the view deletes as many characters from its front as
    // trimmed has grown, and replaces the whole text when the generation differs.
    view_->display(session.text(), session.generation(), session.trimmed());
    // The line count is asked too, so a session that has counted a line but has no text doesn't
    // get the placeholder.
    const bool empty = session.text().isEmpty() && session.lineCount() == 0;
    placeholder_->setVisible(empty);
    placeholder_->setText(session.running() ? Localizer::tr("Waiting for output…") : Localizer::tr("No output."));
    failure_->setVisible(session.failure().has_value());
    if (session.failure()) {
        // Kept in a named local so that the pointer passed to tr() stays valid. Of the translated
        // text at most three lines are shown: a failure of five lines ends after its third.
        const QByteArray key = session.failure()->toUtf8();
        failure_->setText(Localizer::tr(key.constData()).section(u'\n', 0, 2));
    }
}

// accept(), reject() and closing the visible dialog come through here. Members can still be used
// after the base call, because Qt carries out WA_DeleteOnClose later, from the event loop.
void ContainerLogSheet::done(int result) {
    QDialog::done(result);
    // A sheet closed because another session replaced its own leaves the new one alone.
    if (session_ && model_.logs() == session_.data()) {
        model_.closeLogs();
    }
}

}  // namespace brimvale
