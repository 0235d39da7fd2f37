/*
 * Builds a scrolling page in code: a product name, a card of link rows, and a card of read-only
 * facts. The constructor keeps the URL opener, sets what belongs to the scroll area itself, and
 * then calls build, which creates the whole content tree and installs it. A language change runs
 * build again, so nothing inside the page may hold state that has to survive. Clicks on link rows
 * go out through the stored opener.
 */
#include "account/views/pages/account_about_view.h"

#include "account/views/pages/account_rows.h"
#include "account/views/style/account_card.h"
#include "account/views/style/account_colors.h"
#include "account/views/style/account_font.h"
#include "account/views/style/maker_pages.h"
#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {
namespace {

constexpr int kAboutColumnWidth = 640;

// The identifier names the row, and the value label gets it with a suffix: "about-build" gives
// "about-build-value", so either can be found by object name. The row belongs to the given parent
// through Qt.
QWidget* informationRow(const QString& title, const QString& value, const QString& identifier,
                        QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(identifier);
    row->setMinimumHeight(52);
    // Joins both labels into one accessible name, so a title "Build" with the value "42" reads as
    // "Build, 42".
    row->setAccessibleName(title + QStringLiteral(", ") + value);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setFont(accountFont(12));
    layout->addWidget(titleLabel);
    layout->addStretch(1);
    auto* valueLabel = new QLabel(value, row);
    valueLabel->setObjectName(identifier + QStringLiteral("-value"));
    // Plain text stops Qt from detecting markup in the value and rendering it as rich text.
    valueLabel->setTextFormat(Qt::PlainText);
    valueLabel->setFont(accountFont(12));
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = valueLabel->palette();
    palette.setColor(QPalette::WindowText, AccountColors::secondaryText.resolved());
    valueLabel->setPalette(palette);
    layout->addWidget(valueLabel);
    return row;
}

}  // namespace

AccountAboutView::AccountAboutView(OpenURL openURL, QWidget* parent)
    : QScrollArea(parent), openURL_(std::move(openURL)) {
    setObjectName(QStringLiteral("account-about-page"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    build();
}

// Can run repeatedly, because each run makes a complete new page and touches no member widget.
void AccountAboutView::build() {
    // Created without a parent, since setWidget at the end takes ownership.
    auto* page = new AccountBackground(AccountColors::pageBackground);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(page);
    column->setMaximumWidth(kAboutColumnWidth);
    // The alignment keeps the column at the top and centred instead of stretched. With the 640
    // limit, a page 1000 wide leaves at least 180 free on each side.
    outer->addWidget(column, 1, Qt::AlignTop | Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(28);

    auto* name = new QLabel(Localizer::tr("Brimvale"), column);
    name->setObjectName(QStringLiteral("about-product-name"));
    name->setFont(accountFont(17, QFont::DemiBold));
    layout->addWidget(name);

    auto* links = new AccountCard(column);
    const auto link = [&](const QString& key, std::optional<QString> detail, const char* symbol,
                          const QUrl& url, const char* identifier) {
        auto* row = new AccountNavigationRow(key, std::move(detail), QString::fromLatin1(symbol),
                                             QStringLiteral("arrow.up.right"),
                                             QString::fromLatin1(identifier), links);
        // The URL is captured by value because the reference passed in is gone by the time of a
        // click. The opener is called unchecked, so the constructor must be given a callable one.
        connect(row, &QAbstractButton::clicked, this, [this, url] { openURL_(url); });
        links->addRow(row);
    };
    // Only this row has a detail text: the bare host, without scheme or path.
    link(QStringLiteral("Website"), MakerPages::website().host(), "globe", MakerPages::website(),
         "about-website");
    link(QStringLiteral("Privacy"), std::nullopt, "hand.raised", MakerPages::privacy(), "about-privacy");
    link(QStringLiteral("Terms"), std::nullopt, "doc.text", MakerPages::terms(), "about-terms");
    layout->addWidget(links);

    auto* information = new QVBoxLayout;
    information->setSpacing(12);
    auto* header = new QLabel(Localizer::tr("APP INFORMATION"), column);
    QFont headerFont = accountFont(11, QFont::Medium);
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    header->setFont(headerFont);
    header->setAccessibleDescription(QStringLiteral("header"));
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, AccountColors::secondaryText.resolved());
    header->setPalette(palette);
    information->addWidget(header);
    auto* card = new AccountCard(column);
    card->addRow(informationRow(Localizer::tr("App version"), AppInformation::version(),
                                QStringLiteral("about-app-version"), card));
    card->addRow(
        informationRow(Localizer::tr("Build"), AppInformation::build(), QStringLiteral("about-build"), card));
    information->addWidget(card);
    layout->addLayout(information);
    layout->addStretch(1);
    // QScrollArea deletes the widget it held before, so a rebuild leaves neither the old page nor
    // its connections behind.
    setWidget(page);
}

void AccountAboutView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    // Translated strings were copied into the labels when they were built, so a new language needs
    // new labels. Frame and resize settings live in the constructor because they outlast the page.
    if (event->type() == QEvent::LanguageChange) {
        build();
    }
}

}  // namespace brimvale
