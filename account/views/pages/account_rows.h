#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace brimvale {

class TolmIcon;

// A row of the account cards that opens something: a 22-point symbol in a 28-point column, the
// title (a localisation key) with an optional second line, and a small trailing symbol. At least
// 64 points high; the whole rectangle takes the click.
class AccountNavigationRow : public QAbstractButton {
    Q_OBJECT

public:
    AccountNavigationRow(const QString& titleKey, std::optional<QString> detail, const QString& symbol,
                         const QString& trailingSymbol, const QString& identifier, QWidget* parent = nullptr);

    void setDetail(std::optional<QString> detail);
    QString detailText() const;
    QString titleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString titleKey_;
    QLabel* title_;
    QLabel* detail_;
};

// Who is signed in: an avatar disc with the label's first letter, the label on one line (shrunk
// to three quarters, then shortened in the middle) and "Signed in".
class AccountIdentityView : public QWidget {
    Q_OBJECT

public:
    explicit AccountIdentityView(QWidget* parent = nullptr);

    void setEmail(const QString& email);
    // The upper-cased first character of the label, empty for an empty label.
    static QString avatarLetter(const QString& email);
    QString avatarText() const;
    QString shownEmail() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitEmail();

    QString email_;
    QLabel* avatar_;
    QLabel* emailLabel_;
};

// What the app does at once when the language or theme setting changes; the application installs
// its own at start. Without them the rows only write the setting.
struct AccountSettingsAppliers {
    std::function<void()> language;
    std::function<void()> theme;

    static AccountSettingsAppliers& installed();
};

// A row that picks a setting's value from a menu: the symbol, the title with an optional second
// line, and the menu. A choice is written at once and the app's applier for it runs. A stored
// value that is none of the choices selects nothing and is left as it is until the user chooses.
class AccountPickerRow : public QWidget {
    Q_OBJECT

public:
    struct Choice {
        QString value;
        const char* labelKey;
    };
    struct Options {
        QString name;  // the row's object name; its menu is "<name>-picker"
        QString symbol;
        const char* titleKey = nullptr;
        const char* detailKey = nullptr;  // none: a single line
        QString settingKey;
        std::vector<Choice> choices;
        std::function<QString()> current;  // the value to select
        std::function<void()> AccountSettingsAppliers::*applier = nullptr;
    };

    QComboBox* picker() const { return picker_; }
    // Reads the setting again.
    void refresh();

protected:
    AccountPickerRow(Options options, QWidget* parent);
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    void retranslate();

    Options options_;
    QComboBox* picker_;
    QLabel* title_;
    QLabel* detail_ = nullptr;
};

// The language row: the four app languages, bound to "app.language".
class AccountLanguageRow : public AccountPickerRow {
    Q_OBJECT

public:
    explicit AccountLanguageRow(QWidget* parent = nullptr);
};

// The theme row: "System default", "Dark", "Light", bound to "appTheme".
class AccountThemeRow : public AccountPickerRow {
    Q_OBJECT

public:
    explicit AccountThemeRow(QWidget* parent = nullptr);
};

}  // namespace brimvale
