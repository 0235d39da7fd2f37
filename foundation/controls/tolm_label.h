#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace brimvale {

class TolmIcon;

// A title beside the icon of a symbol. With `localized` the title is a key looked up in the app
// language (and again when the language changes); otherwise it is shown as it stands, as a
// remote window's title must be.
class TolmLabel : public QWidget {
    Q_OBJECT

public:
    TolmLabel(const QString& title, const QString& symbol, bool localized, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSymbol(const QString& symbol);
    QString shownText() const;
    QString symbol() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QString title_;
    bool localized_;
    TolmIcon* icon_;
    QLabel* text_;
};

// What a session menu item shows: its title (a localisation key) with the icon of its action.
class TolmSessionMenuLabel : public TolmLabel {
    Q_OBJECT

public:
    enum class Action { disconnect, stop };

    // The symbol each action is drawn with.
    static QString symbolFor(Action action);

    TolmSessionMenuLabel(const QString& title, Action kind, QWidget* parent = nullptr);
};

}  // namespace brimvale
