/*
 * Shows an icon and a text in one row and keeps the text in step with the title and the app
 * language. The stored title is the source: setTitle and a language change both go through
 * refresh(), which works out the shown text and the accessible name again.
 */
#include "foundation/controls/tolm_label.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localized_string.h"

#include <QEvent>
#include <QHBoxLayout>

namespace brimvale {

TolmLabel::TolmLabel(const QString& title, const QString& symbol, bool localized, QWidget* parent)
    : QWidget(parent), title_(title), localized_(localized), icon_(new TolmIcon(symbol, 16, this)),
      text_(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(icon_);
    row->addWidget(text_, 1);
    // Left to itself, QLabel guesses the format and would render a title that holds HTML tags as
    // markup.
    text_->setTextFormat(Qt::PlainText);
    refresh();
}

void TolmLabel::setTitle(const QString& title) {
    title_ = title;
    refresh();
}

void TolmLabel::setSymbol(const QString& symbol) { icon_->setName(symbol); }

QString TolmLabel::shownText() const { return text_->text(); }

QString TolmLabel::symbol() const { return icon_->name(); }

void TolmLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

void TolmLabel::refresh() {
    // title_ keeps the key rather than its translation, so the next language can be looked up from
    // it.
    text_->setText(localized_ ? localizedStringForAppLanguage(title_) : title_);
    setAccessibleName(text_->text());
}

QString TolmSessionMenuLabel::symbolFor(Action action) {
    switch (action) {
    case Action::disconnect:
        return QStringLiteral("disconnect");
    case Action::stop:
        return QStringLiteral("stop_fill");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("disconnect");
}

TolmSessionMenuLabel::TolmSessionMenuLabel(const QString& title, Action kind, QWidget* parent)
    : TolmLabel(title, symbolFor(kind), true, parent) {}

}  // namespace brimvale
