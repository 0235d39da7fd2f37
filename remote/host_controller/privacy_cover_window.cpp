#include "remote/host_controller/privacy_cover_window.h"

#include "foundation/localization/localizer.h"
#include "platform/input/input_shape.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// A white padlock, drawn here so that it looks the same whatever icon theme is installed.
QPixmap lockPicture(int size) {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 44.0;
    QPen shackle(Qt::white, 4.5 * unit);
    painter.setPen(shackle);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(12 * unit, 4 * unit, 20 * unit, 24 * unit), 0, 180 * 16);
    painter.drawLine(QPointF(12 * unit, 16 * unit), QPointF(12 * unit, 20 * unit));
    painter.drawLine(QPointF(32 * unit, 16 * unit), QPointF(32 * unit, 20 * unit));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(6 * unit, 19 * unit, 32 * unit, 23 * unit), 4 * unit, 4 * unit);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(22 * unit, 29 * unit), 3 * unit, 3 * unit);
    painter.drawRect(QRectF(20.8 * unit, 29 * unit, 2.4 * unit, 7 * unit));
    return picture;
}

}  // namespace

PrivacyCoverWindow::PrivacyCoverWindow(const QRect& frame)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("privacyCover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    setGeometry(frame);

    column_ = new QVBoxLayout(this);
    column_->setSpacing(16);
    column_->addStretch(1);
    auto* shield = new QLabel(this);
    shield->setPixmap(lockPicture(44));
    shield->setAlignment(Qt::AlignCenter);
    column_->addWidget(shield);
    auto* title = new QLabel(Localizer::tr("Brimvale Privacy Screen"), this);
    title->setObjectName(QStringLiteral("privacyCoverTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(26);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column_->addWidget(title);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("privacyCoverHint"));
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setStyleSheet(QStringLiteral("color: #b8b8b8;"));
    column_->addWidget(hint_);

    promptArea_ = new QWidget(this);
    auto* prompt = new QVBoxLayout(promptArea_);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(12);
    passwordField_ = new QLineEdit(promptArea_);
    passwordField_->setObjectName(QStringLiteral("privacyCoverPassword"));
    passwordField_->setEchoMode(QLineEdit::Password);
    passwordField_->setPlaceholderText(Localizer::tr("Login password"));
    passwordField_->setAccessibleName(Localizer::tr("Login password"));
    passwordField_->setFixedWidth(224);
    prompt->addWidget(passwordField_, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    cancelButton_ = new QPushButton(Localizer::tr("Cancel"), promptArea_);
    cancelButton_->setObjectName(QStringLiteral("privacyCoverCancel"));
    unlock_ = new QPushButton(Localizer::tr("Unlock"), promptArea_);
    unlock_->setObjectName(QStringLiteral("privacyCoverUnlock"));
    unlock_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(unlock_);
    buttons->addStretch(1);
    prompt->addLayout(buttons);
    feedback_ = new QLabel(promptArea_);
    feedback_->setObjectName(QStringLiteral("privacyCoverFeedback"));
    feedback_->setAlignment(Qt::AlignCenter);
    feedback_->setWordWrap(true);
    feedback_->setStyleSheet(QStringLiteral("color: #ff9f0a;"));
    prompt->addWidget(feedback_);
    column_->addWidget(promptArea_, 0, Qt::AlignHCenter);
    column_->addStretch(1);

    connect(passwordField_, &QLineEdit::returnPressed, this, &PrivacyCoverWindow::submitPassword);
    connect(unlock_, &QPushButton::clicked, this, &PrivacyCoverWindow::submitPassword);
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        if (cancel_) {
            cancel_();
        }
    });
    rebuild();
}

PrivacyCoverWindow::~PrivacyCoverWindow() = default;

void PrivacyCoverWindow::showPrompt(std::function<void(QString)> submit, std::function<void()> cancel) {
    submit_ = std::move(submit);
    cancel_ = std::move(cancel);
    prompting_ = true;
    rebuild();
    passwordField_->setFocus();
}

void PrivacyCoverWindow::hidePrompt() {
    passwordField_->clear();
    passwordField_->clearFocus();
    feedback_->clear();
    submit_ = nullptr;
    cancel_ = nullptr;
    prompting_ = false;
    rebuild();
}

void PrivacyCoverWindow::showFeedback(const QString& text) {
    feedback_->setText(text);
    passwordField_->setFocus();
}

QString PrivacyCoverWindow::feedback() const {
    return feedback_->text();
}

bool PrivacyCoverWindow::setPointerPassThrough(bool through) {
    const auto window = static_cast<std::uint32_t>(winId());
    return through ? clearInputShape(window) : resetInputShape(window);
}

void PrivacyCoverWindow::keyPressEvent(QKeyEvent* event) {
    if (prompting_ && event->key() == Qt::Key_Escape) {
        if (cancel_) {
            cancel_();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrivacyCoverWindow::rebuild() {
    hint_->setText(prompting_ ? Localizer::tr("Enter the login password for this computer.")
                              : Localizer::tr("Click or press a key to unlock."));
    promptArea_->setVisible(prompting_);
    column_->setContentsMargins(16, 16, 16, 16);
}

void PrivacyCoverWindow::submitPassword() {
    if (!prompting_) {
        return;
    }
    // The field is emptied before the password goes anywhere, whatever the outcome.
    QString password = passwordField_->text();
    passwordField_->clear();
    feedback_->clear();
    passwordField_->setFocus();
    if (submit_) {
        submit_(std::move(password));
    }
}

}  // namespace brimvale
