#include "remote/client/screens/device_home_view.h"

#include "account/session/account_session.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_card.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/localizer.h"
#include "remote/client/remote_client.h"
#include "remote/client/screens/connection_takeover_alert.h"
#include "remote/client/screens/session_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

QString savedAddress(const SavedComputer& computer) {
    if (const auto* address = computer.connection.endpoint.asAddress()) {
        return address->host;
    }
    if (const auto* service = computer.connection.endpoint.asService()) {
        return service->name;
    }
    return {};
}

// One computer's card: its icon, name and detail, and its buttons.
QWidget* computerCard(QWidget* parent, const QString& symbol, const QString& name, const QString& detail,
                      QPushButton* primary, QPushButton* secondary = nullptr) {
    auto* card = new TolmCard(parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(new TolmIcon(symbol, 28, card));
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(name, card);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* sub = new QLabel(detail, card);
    sub->setTextFormat(Qt::PlainText);
    sub->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    if (secondary) {
        secondary->setParent(card);
        applyTolmButtonStyle(secondary, false);
        row->addWidget(secondary);
    }
    primary->setParent(card);
    applyTolmButtonStyle(primary, true);
    row->addWidget(primary);
    return card;
}

}  // namespace

DeviceHomeView::DeviceHomeView(Actions actions, QWidget* parent)
    : QScrollArea(parent),
      actions_(std::move(actions)),
      content_(new QWidget(this)),
      column_(new QVBoxLayout(content_)),
      top_(new QWidget(content_)),
      topRow_(new QHBoxLayout(top_)),
      title_(new QLabel(Localizer::tr("Remote devices"), top_)),
      byAddress_(new QPushButton(Localizer::tr("Connect by IP address"), top_)),
      error_(new QLabel(content_)) {
    setObjectName(QStringLiteral("deviceHome"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setWidget(content_);
    column_->setContentsMargins(24, 20, 24, 20);
    column_->setSpacing(10);

    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    topRow_->setContentsMargins(0, 0, 0, 0);
    topRow_->addWidget(title_, 1);
    byAddress_->setObjectName(QStringLiteral("connectByAddress"));
    applyTolmButtonStyle(byAddress_, false);
    connect(byAddress_, &QPushButton::clicked, this,
            [this] { openSheet(std::nullopt, lastAddress_, QString()); });
    topRow_->addWidget(byAddress_);
    column_->addWidget(top_);

    error_->setWordWrap(true);
    error_->setObjectName(QStringLiteral("homeError"));
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor(0xC6, 0x28, 0x28));
    error_->setPalette(red);
    error_->hide();
    column_->addWidget(error_);
    for (const Section which : {Section::account, Section::saved, Section::nearby}) {
        shown_[which] = shownIn(which);
        sections_[which] = makeSection(which);
        column_->addWidget(sections_[which]);
    }
    column_->addStretch(1);
}

DeviceHomeView::DeviceHomeView(AccountSession* account, RemoteClient& client, QWidget* parent)
    : DeviceHomeView(Actions{}, parent) {
    RemoteClient* target = &client;
    actions_ = Actions{
        .connect = [target](const SavedMacEndpoint& endpoint,
                            const QString& code) { target->connect(endpoint, code); },
        .connectOverInternet = [target](const QString& device,
                                        const QString& code) { target->connectOverInternet(device, code); },
        .savedCode = [target](const QString& device) { return target->savedCode(device); },
        .clearError = [target] { target->clearError(); },
        .forgetDevice = [target](const QString& id) { target->forgetDevice(id); },
        .disconnect = [target] { target->disconnect(); },
    };
    QPointer<AccountSession> session(account);
    const auto refresh = [this, target, session] {
        Source source;
        source.nearby = target->computers();
        source.saved = target->savedComputers();
        if (session) {
            for (const AccountDevice& device : session->devices()) {
                if (device.isConnectableHost()) {
                    source.account.push_back(device);
                }
            }
        }
        source.error = target->error();
        source.errorEndedAuthorizedSession = target->endedAuthorizedSession();
        source.connecting = target->connecting();
        source.status = target->status();
        show(source);
        const auto& offer = target->connectionTakeover();
        if (offer && !alert_) {
            offerTakeover(
                offer->id, [target](const QUuid& id) { target->acceptTakeover(id); },
                [target] { target->declineTakeover(); });
        }
    };
    connect(&client, &RemoteClient::changed, this, refresh);
    if (account) {
        connect(account, &AccountSession::devicesChanged, this, refresh);
    }
    refresh();
}

void DeviceHomeView::show(const Source& source) {
    source_ = source;
    update();
}

void DeviceHomeView::update(bool remakeSections) {
    updateAttempt();
    // Kept in English by the client (its own sentences and the host's), said in the page's language.
    error_->setText(source_.error ? shownSessionText(*source_.error) : QString());
    error_->setVisible(source_.error.has_value());
    for (const Section which : {Section::account, Section::saved, Section::nearby}) {
        updateSection(which, remakeSections);
    }
}

void DeviceHomeView::updateAttempt() {
    if (source_.connecting && cancel_ == nullptr) {
        cancel_ = new QPushButton(Localizer::tr("Cancel"), top_);
        cancel_->setObjectName(QStringLiteral("cancelConnecting"));
        applyTolmButtonStyle(cancel_, false);
        connect(cancel_, &QPushButton::clicked, this, [this] {
            if (actions_.disconnect) {
                actions_.disconnect();
            }
        });
        topRow_->addWidget(cancel_);
    } else if (!source_.connecting && cancel_ != nullptr) {
        if (cancel_->hasFocus()) {
            // The attempt ended under the keyboard: it goes to the button beside.
            byAddress_->setFocus(Qt::OtherFocusReason);
        }
        // Out of the page at once; deleted later, as it may be the button pressed.
        cancel_->hide();
        cancel_->setParent(nullptr);
        cancel_->deleteLater();
        cancel_ = nullptr;
    }
    if (!source_.connecting) {
        if (connecting_ != nullptr) {
            connecting_->hide();
            connecting_->setParent(nullptr);
            connecting_->deleteLater();
            connecting_ = nullptr;
        }
        return;
    }
    if (connecting_ == nullptr) {
        connecting_ = new QLabel(content_);
        connecting_->setObjectName(QStringLiteral("homeConnecting"));
        connecting_->setWordWrap(true);
        column_->insertWidget(column_->indexOf(top_) + 1, connecting_);
    }
    // The attempt says what it waits for; it ends with a sentence after its time limit.
    connecting_->setText(source_.status.isEmpty() ? Localizer::tr("Connecting…")
                                                  : shownSessionText(source_.status));
}

DeviceHomeView::Shown DeviceHomeView::shownIn(Section which) const {
    Shown shown;
    switch (which) {
        case Section::account:
            for (const AccountDevice& device : source_.account) {
                shown << device.id + u'\n' + device.name;
            }
            break;
        case Section::saved:
            for (const SavedComputer& computer : source_.saved) {
                shown << computer.id + u'\n' + computer.connection.computerName + u'\n' +
                             savedAddress(computer);
            }
            break;
        case Section::nearby:
            for (const DiscoveredMac& computer : source_.nearby) {
                shown << computer.id + u'\n' + computer.name + u'\n' + computer.addresses.value(0);
            }
            break;
    }
    return shown;
}

void DeviceHomeView::updateSection(Section which, bool remake) {
    Shown now = shownIn(which);
    if (!remake && now == shown_[which]) {
        return;
    }
    shown_[which] = std::move(now);
    QWidget* made = makeSection(which);
    replaceKeepingKeyboard(sections_[which], made);
    sections_[which] = made;
    // An empty section takes no room; "Nearby" always shows.
    made->setVisible(which == Section::nearby || !shown_[which].isEmpty());
}

QWidget* DeviceHomeView::makeSection(Section which) {
    auto* part = new QWidget(content_);
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(10);
    const auto heading = [part, layout](const QString& title) {
        auto* label = new QLabel(title, part);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.1);
        label->setFont(font);
        layout->addWidget(label);
    };
    // The cards' buttons find their computer when pressed, in what is shown then.
    switch (which) {
        case Section::account:
            part->setObjectName(QStringLiteral("homeAccountComputers"));
            if (source_.account.empty()) {
                part->hide();
                break;
            }
            heading(Localizer::tr("Your account"));
            for (const AccountDevice& device : source_.account) {
                auto* button = new QPushButton(Localizer::tr("Connect"));
                button->setObjectName(QStringLiteral("accountComputer-") + device.id);
                connect(button, &QPushButton::clicked, this, [this, id = device.id] {
                    for (const AccountDevice& shown : source_.account) {
                        if (shown.id == id) {
                            chooseAccountComputer(shown);
                            return;
                        }
                    }
                });
                layout->addWidget(computerCard(part, QStringLiteral("desktopcomputer"), device.name,
                                               Localizer::tr("Over the internet"), button));
            }
            break;
        case Section::saved:
            part->setObjectName(QStringLiteral("homeSavedComputers"));
            if (source_.saved.empty()) {
                part->hide();
                break;
            }
            heading(Localizer::tr("Saved computers"));
            for (const SavedComputer& computer : source_.saved) {
                auto* button = new QPushButton(Localizer::tr("Connect"));
                button->setObjectName(QStringLiteral("savedComputer-") + computer.id);
                connect(button, &QPushButton::clicked, this, [this, id = computer.id] {
                    for (const SavedComputer& shown : source_.saved) {
                        if (shown.id == id) {
                            chooseSaved(shown);
                            return;
                        }
                    }
                });
                auto* forget = new QPushButton(Localizer::tr("Forget"));
                forget->setObjectName(QStringLiteral("forgetComputer-") + computer.id);
                connect(forget, &QPushButton::clicked, this, [this, id = computer.id] {
                    if (actions_.forgetDevice) {
                        actions_.forgetDevice(id);
                    }
                });
                layout->addWidget(computerCard(part, QStringLiteral("desktopcomputer"),
                                               computer.connection.computerName, savedAddress(computer),
                                               button, forget));
            }
            break;
        case Section::nearby:
            part->setObjectName(QStringLiteral("homeNearbyComputers"));
            heading(Localizer::tr("Nearby"));
            if (source_.nearby.empty()) {
                auto* none = new QLabel(Localizer::tr("No computers found nearby."), part);
                none->setForegroundRole(QPalette::PlaceholderText);
                layout->addWidget(none);
            }
            for (const DiscoveredMac& computer : source_.nearby) {
                auto* button = new QPushButton(Localizer::tr("Connect"));
                button->setObjectName(QStringLiteral("nearbyComputer-") + computer.id);
                connect(button, &QPushButton::clicked, this, [this, id = computer.id] {
                    for (const DiscoveredMac& shown : source_.nearby) {
                        if (shown.id == id) {
                            chooseNearby(shown);
                            return;
                        }
                    }
                });
                layout->addWidget(computerCard(part, QStringLiteral("desktopcomputer"), computer.name,
                                               computer.addresses.value(0), button));
            }
            break;
    }
    return part;
}

void DeviceHomeView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) {
        return;
    }
    title_->setText(Localizer::tr("Remote devices"));
    byAddress_->setText(Localizer::tr("Connect by IP address"));
    if (cancel_ != nullptr) {
        cancel_->setText(Localizer::tr("Cancel"));
    }
    // Every section is made anew in the new language; the keyboard stays on its button.
    update(true);
}

void DeviceHomeView::chooseNearby(const DiscoveredMac& computer) {
    openSheet(std::nullopt, computer.addresses.value(0), QString());
}

void DeviceHomeView::chooseSaved(const SavedComputer& computer) {
    if (computer.connection.isUsable() && actions_.connect) {
        actions_.connect(computer.connection.endpoint, computer.connection.code);
        return;
    }
    openSheet(std::nullopt, savedAddress(computer), QString());
}

void DeviceHomeView::chooseAccountComputer(const AccountDevice& device) {
    const std::optional<QString> code = actions_.savedCode ? actions_.savedCode(device.id) : std::nullopt;
    // After a session that ended (the host turned remote control off and on again, the link
    // broke) the code is known good: asking for it again would only hold the user up. After an
    // attempt that failed, the sheet lets the user look at the code first.
    const bool codeHolds = !source_.error || source_.errorEndedAuthorizedSession;
    if (code && codeHolds && actions_.connectOverInternet) {
        actions_.connectOverInternet(device.id, *code);
        return;
    }
    if (actions_.clearError) {
        actions_.clearError();
    }
    openSheet(DeviceConnectSheet::AccountComputer{device.id, device.name}, QString(),
              code.value_or(QString()));
}

void DeviceHomeView::openSheet(std::optional<DeviceConnectSheet::AccountComputer> computer,
                               const QString& address, const QString& code) {
    if (sheet_) {
        sheet_->close();
        sheet_->deleteLater();
    }
    sheet_ = new DeviceConnectSheet(
        {.connect = actions_.connect, .connectOverInternet = actions_.connectOverInternet},
        std::move(computer), this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    if (QLineEdit* field = sheet_->addressField()) {
        connect(sheet_, &QDialog::accepted, this, [this, field = QPointer<QLineEdit>(field)] {
            if (field) {
                lastAddress_ = field->text().trimmed();
            }
        });
    }
    sheet_->setAddress(address);
    sheet_->setCode(code);
    sheet_->open();
}

void DeviceHomeView::offerTakeover(const QUuid& offer, std::function<void(const QUuid&)> accept,
                                   std::function<void()> dismiss) {
    QWidget* parent = sheet_ ? static_cast<QWidget*>(sheet_.data()) : static_cast<QWidget*>(this);
    alert_ = new ConnectionTakeoverAlert(offer, std::move(accept), std::move(dismiss), parent);
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    alert_->open();
}

}  // namespace brimvale
