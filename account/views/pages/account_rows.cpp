/*
 * Provides the rows that the account pages are put together from: a clickable row with symbol,
 * title and detail, a block with avatar and email, and a settings row with a drop-down. In a
 * settings row the user's choice goes through choose(), which stores the value and then runs the
 * function kept for that setting in the shared AccountSettingsAppliers. refresh() goes the other
 * way and selects what is stored, without writing. Clickable rows and settings rows keep
 * translation keys and look their texts up again on a LanguageChange event. The language and theme
 * rows are option sets for the settings row and add no behaviour.
 */
#include "account/views/pages/account_rows.h"

#include "account/views/style/account_colors.h"
#include "account/views/style/account_font.h"
#include "core/user_defaults.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace brimvale {
namespace {

// Shared by the clickable row and the settings row, so both kinds line up in one list.
constexpr int kMinimumRowHeight = 64;

// Works on a copy of the widget's palette, so the other colour roles stay as they are.
void setWindowTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The colour is resolved once, when the icon is made.
TolmIcon* rowSymbol(const QString& symbol, QWidget* parent) {
    auto* icon = new TolmIcon(symbol, 22, parent);
    icon->setColor(AccountColors::secondaryText.resolved());
    return icon;
}

// The leading symbol sits centred in a column 28 points wide.
QWidget* symbolColumn(const QString& symbol, QWidget* parent) {
    auto* column = new QWidget(parent);
    // A fixed width makes the titles of all rows start at the same place, however wide the symbol
    // is.
    column->setFixedWidth(28);
    // Lets a click on the symbol go through to the row underneath; otherwise this column would
    // receive it.
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rowSymbol(symbol, column), 0, Qt::AlignCenter);
    return column;
}

// For text that belongs to a row and is not used by itself. The mouse passes through it, so a
// click on the words counts as a click on the row.
QLabel* label(const QFont& font, QWidget* parent) {
    auto* made = new QLabel(parent);
    made->setFont(font);
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // and not shown as written.
    made->setTextFormat(Qt::PlainText);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    return made;
}

// A label that tells its owner when the layout gave it a new width.
class ResizeReportingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // May be left empty, in which case a resize is just a resize.
    std::function<void()> resized;

protected:
    // QLabel handles the event first, so the callback finds the label settled at its new width.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (resized) {
            resized();
        }
    }
};

}  // namespace

// ---- AccountNavigationRow ----

AccountNavigationRow::AccountNavigationRow(const QString& titleKey, std::optional<QString> detail,
                                           const QString& symbol, const QString& trailingSymbol,
                                           const QString& identifier, QWidget* parent)
    : QAbstractButton(parent), titleKey_(titleKey) {
    setObjectName(identifier);
    setAccessibleName(localizedStringForAppLanguage(titleKey));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kMinimumRowHeight);
    // Takes the width on offer, but keeps to the height its layout asks for, so spare room in a
    // page does not stretch the rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(symbolColumn(symbol, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    title_ = label(accountFont(15, QFont::Medium), this);
    detail_ = label(accountFont(12), this);
    setWindowTextColor(detail_, AccountColors::secondaryText.resolved());
    // The equal stretches above and below keep the texts centred in the row, with the detail line
    // or without it.
    texts->addStretch(1);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    layout->addSpacing(8);
    auto* trailing = new TolmIcon(trailingSymbol, 12, this);
    trailing->setColor(AccountColors::secondaryText.resolved());
    layout->addWidget(trailing);
    // Comes after the labels are made, because setDetail() and retranslate() both write to them.
    setDetail(std::move(detail));
    retranslate();
}

// No value hides the line, and the title moves to the middle. An empty string is a value: the line
// stays and keeps its room.
void AccountNavigationRow::setDetail(std::optional<QString> detail) {
    detail_->setText(detail.value_or(QString()));
    detail_->setVisible(detail.has_value());
}

// Gives the text even while the row is not on screen, when isVisible() is false for every child. A
// missing detail and an empty one both come back as an empty string.
QString AccountNavigationRow::detailText() const {
    return detail_->isVisible() || !detail_->text().isEmpty() ? detail_->text() : QString();
}

QString AccountNavigationRow::titleText() const {
    return title_->text();
}

// The title is looked up from its key, which is kept for this; a text already translated could not
// be turned into another language.
void AccountNavigationRow::retranslate() {
    title_->setText(localizedStringForAppLanguage(titleKey_));
}

void AccountNavigationRow::paintEvent(QPaintEvent*) {
    // The row has no chrome of its own: a plain button over the card.
    if (hasFocus() && FocusRing::keyboardInUse()) {
        // Focus that came from a mouse click draws nothing; the dotted frame is for people who
        // move by keyboard.
        QPainter painter(this);
        painter.setPen(QPen(AccountColors::accent.resolved(), 1, Qt::DotLine));
        // A pen one unit wide draws its right and bottom lines just past the rectangle. For a row
        // of 300 by 64 the rectangle is made 299 by 63, so the lines fall on the last column and
        // row and are not clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// The base class sees the event first, and every other kind of change ends there.
void AccountNavigationRow::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// ---- AccountIdentityView ----

AccountIdentityView::AccountIdentityView(QWidget* parent) : QWidget(parent) {
    // Places the avatar on the left and, beside it, the email above the signed-in line. The email
    // gets its text later, from setEmail().
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    avatar_ = new QLabel(this);
    avatar_->setObjectName(QStringLiteral("account-avatar"));
    avatar_->setFixedSize(64, 64);
    avatar_->setAlignment(Qt::AlignCenter);
    avatar_->setFont(accountFont(30, QFont::Medium));
    QColor disc = AccountColors::accent.resolved();
    disc.setAlphaF(0.18F);
    // The radius is half of the 64-point side, which makes the square a disc. HexArgb is needed
    // because the default name() leaves out the alpha, and the disc would be painted in the full
    // accent colour.
    avatar_->setStyleSheet(
        QStringLiteral("QLabel { border-radius: 32px; background: %1; color: %2; }")
            .arg(disc.name(QColor::HexArgb), AccountColors::avatarInitial.resolved().name()));
    layout->addWidget(avatar_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* email = new ResizeReportingLabel(this);
    // The layout can give the label a new width without the view itself changing size, so
    // resizeEvent() of the view is not enough to keep the text fitted.
    email->resized = [this] { fitEmail(); };
    emailLabel_ = email;
    emailLabel_->setFont(accountFont(17, QFont::DemiBold));
    emailLabel_->setTextFormat(Qt::PlainText);
    emailLabel_->setObjectName(QStringLiteral("account-email"));
    emailLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selecting text with the mouse needs the mouse events, so this label must not let them
    // through as the ones made by label() do.
    emailLabel_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    emailLabel_->setMinimumWidth(40);
    // With Ignored the width comes from the layout and not from the text, so a long email does not
    // push the page wider, and changing the font does not ask for another width.
    emailLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(emailLabel_);
    auto* status = new QHBoxLayout;
    status->setSpacing(7);
    auto* dot = new QLabel(this);
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(QStringLiteral("QLabel { border-radius: 3px; background: #34C759; }"));
    status->addWidget(dot);
    auto* signedIn = label(accountFont(14), this);
    signedIn->setText(Localizer::tr("Signed in"));
    setWindowTextColor(signedIn, AccountColors::secondaryText.resolved());
    status->addWidget(signedIn);
    status->addStretch(1);
    texts->addLayout(status);
    layout->addLayout(texts, 1);
}

// Gives the first character in upper case, so "ada" gives "A". An emoji at the start is a
// surrogate pair and is taken whole, because half of it could not be drawn. The size check keeps a
// lone high surrogate at one unit, and an empty email gives an empty avatar.
QString AccountIdentityView::avatarLetter(const QString& email) {
    if (email.isEmpty()) {
        return {};
    }
    // One user-perceived character may be two UTF-16 units.
    const int length = email.at(0).isHighSurrogate() && email.size() > 1 ? 2 : 1;
    return email.left(length).toUpper();
}

// The full email is kept apart from the label, because fitEmail() needs it again at each new
// width.
void AccountIdentityView::setEmail(const QString& email) {
    email_ = email;
    avatar_->setText(avatarLetter(email));
    fitEmail();
}

QString AccountIdentityView::avatarText() const {
    return avatar_->text();
}

QString AccountIdentityView::shownEmail() const {
    return emailLabel_->text();
}

// Covers the time before the label has a width of its own, when fitEmail() works from the width of
// the view: 400 wide leaves 400 - 64 - 18 = 318.
void AccountIdentityView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitEmail();
}

// Measures email_ and not the text in the label, so the result does not depend on what an earlier,
// narrower width left there.
void AccountIdentityView::fitEmail() {
    // Before the layout placed the label, the room beside the 64-point avatar and its spacing.
    const int width = emailLabel_->width() > 1 ? emailLabel_->width() : this->width() - 64 - 18;
    if (width <= 1) {
        // Not laid out yet: the resize that follows fits it.
        emailLabel_->setText(email_);
        return;
    }
    // Shrink to three quarters of the size at most, then shorten in the middle.
    for (qreal size = 17; size >= 17 * 0.75 - 0.01; size -= 0.5) {
        const QFont font = accountFont(size, QFont::DemiBold);
        if (QFontMetrics(font).horizontalAdvance(email_) <= width || size <= 17 * 0.75) {
            emailLabel_->setFont(font);
            emailLabel_->setText(QFontMetrics(font).elidedText(email_, Qt::ElideMiddle, width));
            emailLabel_->setToolTip(email_);
            return;
        }
    }
}

// ---- Settings rows ----

AccountSettingsAppliers& AccountSettingsAppliers::installed() {
    // One object for the whole program, made at the first call. What is set in it applies to every
    // settings row, including rows that already exist, since choose() looks it up at each choice.
    static AccountSettingsAppliers appliers;
    return appliers;
}

// The order matters: the items are added without labels, retranslate() fills the labels in, and
// refresh() can then select the stored value. The connection is made last, when the row is
// complete.
AccountPickerRow::AccountPickerRow(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(options_.name);
    setMinimumHeight(kMinimumRowHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(symbolColumn(options_.symbol, this));
    title_ = label(accountFont(15, QFont::Medium), this);
    // With no detail key, detail_ stays null and the title stands alone; retranslate() checks for
    // that.
    if (options_.detailKey != nullptr) {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        detail_ = label(accountFont(12), this);
        setWindowTextColor(detail_, AccountColors::secondaryText.resolved());
        texts->addStretch(1);
        texts->addWidget(title_);
        texts->addWidget(detail_);
        texts->addStretch(1);
        layout->addLayout(texts, 1);
    } else {
        layout->addWidget(title_, 1);
    }
    layout->addSpacing(8);
    picker_ = new QComboBox(this);
    picker_->setObjectName(options_.name + QStringLiteral("-picker"));
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The setting's value travels as the item's data, apart from its label, so a change of
    // language leaves the stored values untouched.
    for (const Choice& choice : options_.choices) {
        picker_->addItem(QString(), choice.value);
    }
    layout->addWidget(picker_);
    retranslate();
    refresh();
    // activated is sent for a choice by the user and not when code sets the index, so refresh()
    // can select a row without writing the setting. currentIndexChanged would not make that
    // difference.
    connect(picker_, &QComboBox::activated, this, &AccountPickerRow::choose);
    // After the list's own handling is installed, so this sees a choice first.
    picker_->view()->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport and keys at the view itself, so both
    // need the filter.
    picker_->view()->viewport()->installEventFilter(this);
}

// Watches the open list for Return, Enter or a left click, and applies the highlighted row itself.
// The event is then passed on, so closing the list is still left to Qt.
bool AccountPickerRow::eventFilter(QObject* watched, QEvent* event) {
    // A choice taken in the open list is applied before the list closes. Qt closes it first and
    // gives the keyboard back to this menu; when the choice makes the page anew (the language),
    // a screen reader then hears the old page's menu before the new one. Applied first, the new
    // page's menu takes the keyboard straight from the list.
    QAbstractItemView* list = picker_->view();
    bool chosen = false;
    // Qt sends ShortcutOverride ahead of the key press, so the key is seen here before it is
    // handled as a press.
    if (watched == list && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        chosen = key == Qt::Key_Return || key == Qt::Key_Enter;
    } else if (watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // The release must fall on the highlighted row. Over an empty part of the list indexAt()
        // is invalid; that could equal an invalid current index, which is why isValid() is asked
        // again below.
        chosen = release->button() == Qt::LeftButton &&
                 list->indexAt(release->position().toPoint()) == list->currentIndex();
    }
    // This is the row highlighted in the list; the picker's own currentIndex() is still the
    // earlier choice, and comparing the two shows whether anything changes.
    const QModelIndex at = list->currentIndex();
    // The row already chosen is left to Qt: a click's release on the list it opened lands on it.
    if (chosen && list->isVisible() && at.isValid() && at.row() != picker_->currentIndex() &&
        at.flags().testFlag(Qt::ItemIsEnabled) && at.flags().testFlag(Qt::ItemIsSelectable)) {
        // Setting the index from code does not send activated, so choose() is called by hand. The
        // picker shows the new row before the setting's function runs.
        picker_->setCurrentIndex(at.row());
        choose(at.row());
        // The pages follow a new language as its change arrives: now, while the list still
        // holds the keyboard for this menu.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    return QWidget::eventFilter(watched, event);
}

// A stored value that matches no choice makes findData() return -1, and the picker then shows no
// selection.
void AccountPickerRow::refresh() {
    // Nothing is written back here: only the user's choice changes the setting.
    picker_->setCurrentIndex(picker_->findData(options_.current()));
}

// Stores first and applies second: the applier takes no argument, so a new value has to be in the
// settings before it runs. A negative index means no item, and storing its data would write an
// empty string over the setting.
void AccountPickerRow::choose(int index) {
    if (index < 0) {
        return;
    }
    UserDefaults::standard().setString(options_.settingKey, picker_->itemData(index).toString());
    // applier is a pointer to a member, which picks this row's function out of the shared object.
    // If none has been set, the choice is stored and nothing more happens.
    if (const auto& apply = AccountSettingsAppliers::installed().*options_.applier) {
        apply();
    }
}

// Runs once while the row is built and again at each change of language. The selected item and the
// stored setting are not touched.
void AccountPickerRow::retranslate() {
    const QString title = Localizer::tr(options_.titleKey);
    title_->setText(title);
    picker_->setAccessibleName(title);
    // Its open list is heard by itself: it says what is chosen in it too.
    picker_->view()->setAccessibleName(title);
    if (detail_ != nullptr) {
        detail_->setText(Localizer::tr(options_.detailKey));
    }
    // Items and choices were added in the same order, so one index serves both. Only the label is
    // replaced; the value kept as item data stays.
    for (int i = 0; i < picker_->count(); ++i) {
        const auto& key = options_.choices[static_cast<std::size_t>(i)].labelKey;
        picker_->setItemText(i, localizedStringForAppLanguage(QString::fromUtf8(key)));
    }
}

// The event reaches the row after the language has changed, so the lookups already give the new
// texts.
void AccountPickerRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

namespace {

// One choice per case, in the cases' order; the labels must match the cases in number.
template <typename Case, std::size_t N>
std::vector<AccountPickerRow::Choice> choicesFor(const std::array<Case, N>& cases,
                                                 const std::array<const char*, N>& labelKeys) {
    std::vector<AccountPickerRow::Choice> choices;
    for (std::size_t i = 0; i < N; ++i) {
        // Case and label are paired by position. Both arrays share the size N, so a case added
        // without a label does not compile.
        choices.push_back({cases[i].rawValue(), labelKeys[i]});
    }
    return choices;
}

// The labels follow the order of AppLanguage::allCases(). A different number is caught by the
// compiler, but a different order is not: it would put one language's label on another's value.
// QT_TRANSLATE_NOOP just marks the keys for extraction; the row translates them later.
std::vector<AccountPickerRow::Choice> languageChoices() {
    return choicesFor(AppLanguage::allCases(),
                      std::to_array<const char*>({
                          QT_TRANSLATE_NOOP("Localizable", "language.system_default"),
                          QT_TRANSLATE_NOOP("Localizable", "language.english"),
                          QT_TRANSLATE_NOOP("Localizable", "language.chinese_simplified"),
                          QT_TRANSLATE_NOOP("Localizable", "language.chinese_traditional"),
                      }));
}

// Follows the same rule as the languages: the labels stand in the order of AppTheme::allCases().
// Here the English texts themselves are the keys.
std::vector<AccountPickerRow::Choice> themeChoices() {
    return choicesFor(AppTheme::allCases(), std::to_array<const char*>({
                                                QT_TRANSLATE_NOOP("Localizable", "System default"),
                                                QT_TRANSLATE_NOOP("Localizable", "Dark"),
                                                QT_TRANSLATE_NOOP("Localizable", "Light"),
                                            }));
}

}  // namespace

// The options are filled in by position, so their order must match the fields of Options. The
// lambda is kept and called at each refresh(), so it gives the value stored at that moment and not
// the one from when the row was made.
AccountLanguageRow::AccountLanguageRow(QWidget* parent)
    : AccountPickerRow({QStringLiteral("account-language"), QStringLiteral("globe"),
                        QT_TRANSLATE_NOOP("Localizable", "Language"),
                        QT_TRANSLATE_NOOP("Localizable", "Language for the app UI"),
                        kAppLanguageSetting.toString(), languageChoices(),
                        [] {
                            // With nothing stored yet this gives "system", so the picker starts on
                            // that choice and not on an empty one.
                            return UserDefaults::standard().stringValue(kAppLanguageSetting.toString(),
                                                                        QStringLiteral("system"));
                        },
                        &AccountSettingsAppliers::language},
                       parent) {}

// Has no detail line, hence the nullptr. The current value is asked of AppTheme and not read from
// the settings here, so the picker shows what AppTheme reports as the theme in use.
AccountThemeRow::AccountThemeRow(QWidget* parent)
    : AccountPickerRow(
          {QStringLiteral("account-theme"), QStringLiteral("circle.lefthalf.filled"),
           QT_TRANSLATE_NOOP("Localizable", "Theme"), nullptr, kAppThemeSetting.toString(), themeChoices(),
           [] { return AppTheme::current().rawValue(); }, &AccountSettingsAppliers::theme},
          parent) {}

}  // namespace brimvale
