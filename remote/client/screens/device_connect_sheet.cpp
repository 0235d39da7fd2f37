/*
 * Collects an authorization code, and an IP address when no account computer was given, then hands
 * them to the matching connect callback of the target. Pressing Connect runs submit(), which
 * checks the fields in reading order and shows one refusal at a time under them. Each later change
 * of a field runs dropMendedRefusal(), which hides the refusal once the field it speaks of is
 * valid. The sheet closes as accepted only after submit() has succeeded.
 */
#include "remote/client/screens/device_connect_sheet.h"

#include "foundation/connections/six_digit_code.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localizer.h"
#include "link/discovery/local_network_address.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

// The widgets created here exist in both forms of the sheet. The address field is added later and
// only without a computer, so other code has to check for it.
DeviceConnectSheet::DeviceConnectSheet(Target target, std::optional<AccountComputer> computer, QWidget* parent)
    : QDialog(parent), target_(std::move(target)), computer_(std::move(computer)), code_(new QLineEdit(this)),
      refusal_(new QLabel(this)), connect_(new QPushButton(Localizer::tr("Connect"), this)) {
    setObjectName(QStringLiteral("deviceConnectSheet"));
    setWindowTitle(Localizer::tr("Connect to a computer"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto* title = new QLabel(computer_ ? computer_->name : Localizer::tr("Connect to a computer"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    title->setFont(titleFont);
    // A computer's name is shown as it is, even if it contains markup.
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);

    if (!computer_) {
        column->addWidget(new QLabel(Localizer::tr("IP address"), this));
        address_ = new QLineEdit(this);
        address_->setObjectName(QStringLiteral("connectAddress"));
        address_->setPlaceholderText(QStringLiteral("192.168.1.20"));
        address_->setAccessibleName(Localizer::tr("IP address"));
        column->addWidget(address_);
    }
    column->addWidget(new QLabel(Localizer::tr("Authorization code"), this));
    code_->setObjectName(QStringLiteral("connectCode"));
    code_->setPlaceholderText(QStringLiteral("000000"));
    code_->setAccessibleName(Localizer::tr("Authorization code"));
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    // What the user types or pastes keeps its ASCII digits, six at most ("123 456" from a
    // message reads 123456); anything else never shows.
    connect(code_, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString digits;
        for (const QChar c : text) {
            if (c >= u'0' && c <= u'9' && digits.size() < 6) {
                digits += c;
            }
        }
        if (digits != text) {
            code_->setText(digits);
        }
    });
    column->addWidget(code_);

    refusal_->setObjectName(QStringLiteral("connectRefusal"));
    refusal_->setWordWrap(true);
    QPalette red = refusal_->palette();
    red.setColor(QPalette::WindowText, QColor(0xC6, 0x28, 0x28));
    refusal_->setPalette(red);
    refusal_->hide();
    column->addWidget(refusal_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(Localizer::tr("Cancel"), this);
    applyTolmButtonStyle(cancel, false);
    applyTolmButtonStyle(connect_, true);
    connect_->setObjectName(QStringLiteral("connectButton"));
    connect_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(connect_);
    column->addLayout(buttons);
    setMinimumWidth(360);

    // The fields in reading order, then the buttons; the first field has the focus.
    QWidget* first = address_ != nullptr ? static_cast<QWidget*>(address_) : code_;
    if (address_ != nullptr) {
        setTabOrder(address_, code_);
    }
    setTabOrder(code_, cancel);
    setTabOrder(cancel, connect_);
    first->setFocus();

    if (address_ != nullptr) {
        // textChanged also fires for setText, so values set from code can clear a refusal as well.
        connect(address_, &QLineEdit::textChanged, this, &DeviceConnectSheet::dropMendedRefusal);
    }
    connect(code_, &QLineEdit::textChanged, this, &DeviceConnectSheet::dropMendedRefusal);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(connect_, &QPushButton::clicked, this, [this] {
        if (submit()) {
            accept();
        }
    });
}

QString DeviceConnectSheet::addressRefusal() { return Localizer::tr("Enter the computer IP address."); }

QString DeviceConnectSheet::codeRefusal() {
    return Localizer::tr("Enter the 6-digit authorization code shown on the computer.");
}

// Does nothing when the sheet is for a known computer, which has no address field.
void DeviceConnectSheet::setAddress(const QString& address) {
    if (address_) {
        address_->setText(address);
    }
}

// Bypasses the digit filter, which listens only to typing; submit() still checks the result.
void DeviceConnectSheet::setCode(const QString& code) { code_->setText(code); }

// isHidden() asks about the label itself, so a refusal is reported even while the sheet is not on
// screen.
QString DeviceConnectSheet::refusal() const { return refusal_->isHidden() ? QString() : refusal_->text(); }

void DeviceConnectSheet::refuse(const QString& sentence) {
    refusal_->setText(sentence);
    refusal_->show();
}

void DeviceConnectSheet::dropMendedRefusal() {
    if (refusal_->isHidden()) {
        return;
    }
    const bool addressMended = refusal_->text() == addressRefusal() && address_ != nullptr &&
                               normalizedIPAddress(address_->text()).has_value();
    const bool codeMended =
        refusal_->text() == codeRefusal() && isSixDigitCode(QStringView(code_->text().trimmed()));
    if (addressMended || codeMended) {
        refusal_->hide();
    }
}

// Returns true once both fields pass. With both empty, only the address is refused, since the code
// is not looked at before the address is valid.
bool DeviceConnectSheet::submit() {
    const QString code = code_->text().trimmed();
    std::optional<QString> address;
    if (!computer_) {
        address = normalizedIPAddress(address_->text());
        if (!address) {
            refuse(addressRefusal());
            // The keyboard goes where the mistake is, the address selected to be typed over.
            address_->setFocus();
            address_->selectAll();
            return false;
        }
    }
    if (!isSixDigitCode(QStringView(code))) {
        refuse(codeRefusal());
        code_->setFocus();
        code_->selectAll();
        return false;
    }
    refusal_->hide();
    if (computer_) {
        // A target without the callback is passed over, and the sheet still closes.
        if (target_.connectOverInternet) {
            target_.connectOverInternet(computer_->deviceID, code);
        }
    } else if (target_.connect) {
        // The address is set here: without a computer, a missing one has already returned above.
        target_.connect(SavedMacEndpoint::address(*address), code);
    }
    return true;
}

}  // namespace brimvale
