#include "foundation/controls/clipboard_controls.h"

#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localizer.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

ClipboardControls::ClipboardControls(std::optional<Clipboard> clipboard, QWidget* parent)
    : QWidget(parent), clipboard_(std::move(clipboard)) {
    setObjectName(QStringLiteral("clipboardControls"));
    if (!clipboard_) {
        hide();
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    column->addWidget(status_);
    auto* row = new QHBoxLayout;
    send_ = new QPushButton(this);
    get_ = new QPushButton(this);
    applyTolmButtonStyle(send_, false);
    applyTolmButtonStyle(get_, false);
    row->addWidget(send_);
    row->addWidget(get_);
    row->addStretch(1);
    column->addLayout(row);
    automatic_ = new QCheckBox(this);
    column->addWidget(automatic_);
    connect(send_, &QPushButton::clicked, this, [this] {
        if (clipboard_->sendLocalText) {
            clipboard_->sendLocalText();
        }
    });
    connect(get_, &QPushButton::clicked, this, [this] {
        if (clipboard_->requestRemoteText) {
            clipboard_->requestRemoteText();
        }
    });
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
        if (clipboard_->setAutomatic) {
            clipboard_->setAutomatic(on);
        }
    });
    retranslate();
}

void ClipboardControls::retranslate() {
    send_->setText(Localizer::tr("Send local text"));
    get_->setText(Localizer::tr("Get remote text"));
    automatic_->setText(Localizer::tr("Send copied text automatically"));
    refresh();
}

void ClipboardControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && clipboard_) {
        retranslate();
    }
}

void ClipboardControls::refresh() {
    if (!clipboard_) {
        return;
    }
    const bool available = clipboard_->available && clipboard_->available();
    status_->setVisible(available);
    status_->setText(available && clipboard_->status ? clipboard_->status() : QString());
    send_->setEnabled(available);
    get_->setEnabled(available);
    automatic_->setEnabled(available);
    const QSignalBlocker quiet(automatic_);
    automatic_->setChecked(clipboard_->automatic && clipboard_->automatic());
}

QString ClipboardControls::statusShown() const { return status_ && !status_->isHidden() ? status_->text() : QString(); }

}  // namespace brimvale
