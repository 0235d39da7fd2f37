#include "app/shell/unbuilt_section_page.h"

#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {

UnbuiltSectionPage::UnbuiltSectionPage(QString titleKey, QWidget* parent)
    : QWidget(parent), titleKey_(std::move(titleKey)) {
    setObjectName(QStringLiteral("unbuiltSectionPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(10);
    layout->addStretch(1);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("unbuiltSectionHeading"));
    QFont headingFont = heading_->font();
    headingFont.setPixelSize(22);
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    heading_->setAlignment(Qt::AlignCenter);
    explanation_ = new QLabel(this);
    explanation_->setObjectName(QStringLiteral("unbuiltSectionExplanation"));
    explanation_->setAlignment(Qt::AlignCenter);
    explanation_->setWordWrap(true);
    explanation_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(heading_);
    layout->addWidget(explanation_);
    layout->addStretch(1);
    refreshTexts();
}

QString UnbuiltSectionPage::heading() const {
    return heading_->text();
}

QString UnbuiltSectionPage::explanation() const {
    return explanation_->text();
}

void UnbuiltSectionPage::refreshTexts() {
    const QString title = localizedStringForAppLanguage(titleKey_);
    heading_->setText(title);
    explanation_->setText(Localizer::tr("%@ is not available in this version of Brimvale yet.", title));
}

void UnbuiltSectionPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refreshTexts();
    }
}

}  // namespace brimvale
