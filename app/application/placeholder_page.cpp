/*
 * Fills the page with one centred, word-wrapped, translated sentence; the layout and label are
 * parented to the page, so Qt deletes them with it.
 */
#include "app/application/placeholder_page.h"

#include "foundation/localization/localizer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {

PlaceholderPage::PlaceholderPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Localizer::tr("This part of Brimvale is not available yet."), this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
}

}  // namespace brimvale
