/*
 * Builds the keep-awake switch and its messages, and keeps them in step with the service. Control
 * runs in a loop: a click goes to the service, the service's change signals lead to refresh, and
 * refresh reads the service's state again and rewrites the widgets. The widget keeps no copy of
 * that state, so a change made elsewhere shows up just like one made here. The service is held
 * through a weak pointer, so the handlers check it before use.
 */
#include "app/keepawake/keep_awake_controls.h"

#include "app/keepawake/keep_awake_service.h"
#include "foundation/localization/localizer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

const char* const kOrange = "color: #e8870e;";

}  // namespace

KeepAwakeControls::KeepAwakeControls(KeepAwakeService& service, QWidget* parent)
    : QWidget(parent),
      service_(&service),
      toggle_(new QCheckBox(Localizer::tr("Keep awake"), this)),
      explanation_(new QLabel(Localizer::tr("Prevents idle sleep and locking while Brimvale runs."), this)),
      status_(new QLabel(this)),
      error_(new QLabel(this)),
      retry_(new QPushButton(Localizer::tr("Retry"), this)) {
    toggle_->setObjectName(QStringLiteral("keepAwakeEnabled"));
    QFont headline = toggle_->font();
    headline.setBold(true);
    toggle_->setFont(headline);
    explanation_->setWordWrap(true);
    explanation_->setForegroundRole(QPalette::PlaceholderText);
    status_->setObjectName(QStringLiteral("keepAwakeStatus"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QString::fromLatin1(kOrange));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(20, 20, 20, 20);
    // Wrapping texts take the full width: aligned left, they would be laid out at their
    // narrowest and clipped.
    layout->addWidget(toggle_, 0, Qt::AlignLeft);
    layout->addWidget(explanation_);
    layout->addWidget(status_, 0, Qt::AlignLeft);
    layout->addWidget(error_);
    layout->addWidget(retry_, 0, Qt::AlignLeft);
    layout->addStretch();

    // refresh sets the box with setChecked, which emits toggled too. The comparison ends that
    // echo: the box then already equals enabled(), and nothing is sent back.
    connect(toggle_, &QCheckBox::toggled, this, [this](bool on) {
        if (service_ && on != service_->enabled()) {
            service_->setEnabled(on);
        }
    });
    // Retry leaves the setting alone and asks the service to act on it again. The outcome comes
    // back through the signals connected below.
    connect(retry_, &QPushButton::clicked, this, [this] {
        if (service_) {
            service_->apply();
        }
    });
    connect(&service, &KeepAwakeService::enabledChanged, this, &KeepAwakeControls::refresh);
    connect(&service, &KeepAwakeService::statusChanged, this, &KeepAwakeControls::refresh);
    connect(&service, &KeepAwakeService::errorChanged, this, &KeepAwakeControls::refresh);
    connect(&service, &KeepAwakeService::pausesChanged, this, &KeepAwakeControls::refresh);
    // The signals report later changes, so the starting state has to be read once here.
    refresh();
}

// Being signed out wins over other reasons: with both signedOut and locked set, the sign-in text
// is shown. Off and active give an empty string, which refresh takes as the cue to hide the line.
QString KeepAwakeControls::statusText(const KeepAwakeService& service) {
    switch (service.status()) {
        case KeepAwakeService::Status::paused:
            return service.pauses().contains(KeepAwakeService::PauseReason::signedOut)
                       ? Localizer::tr("Paused until you sign in")
                       : Localizer::tr("Paused while the desktop is unavailable");
        case KeepAwakeService::Status::failed:
            return Localizer::tr("Could not keep this computer awake");
        case KeepAwakeService::Status::off:
        case KeepAwakeService::Status::active:
            break;
    }
    return {};
}

void KeepAwakeControls::refresh() {
    if (!service_) {
        return;
    }
    toggle_->setChecked(service_->enabled());
    const QString status = statusText(*service_);
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    // The empty style sheet matters as well: without it the orange of a failure would stay on when
    // the status moves to paused.
    status_->setStyleSheet(
        service_->status() == KeepAwakeService::Status::failed ? QString::fromLatin1(kOrange) : QString());
    status_->setForegroundRole(QPalette::PlaceholderText);
    const bool hasError = service_->error().has_value();
    error_->setText(service_->errorText());
    error_->setVisible(hasError);
    retry_->setVisible(hasError);
}

}  // namespace brimvale
