#include "utilities/hub/utilities_home_view.h"

#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/hub/page_label.h"
#include "utilities/hub/tool_card_button.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace {

constexpr int kHubMinimumColumn = 260;
constexpr int kHubSpacing = 20;
constexpr int kHubPadding = 32;

}  // namespace

QString UtilitiesHomeView::searchFolded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    return folded.toCaseFolded();
}

std::vector<UtilityTool> UtilitiesHomeView::visibleTools(ToolGroup group, const QString& search) {
    std::vector<UtilityTool> tools = toolsOf(group);
    if (search.isEmpty()) {
        return tools;
    }
    const QString needle = searchFolded(search);
    std::erase_if(tools, [&needle](UtilityTool tool) {
        return !searchFolded(QString::fromUtf8(tool.titleKey())).contains(needle) &&
               !searchFolded(Localizer::tr(tool.titleKey())).contains(needle) &&
               !searchFolded(Localizer::tr(tool.detailKey())).contains(needle);
    });
    return tools;
}

UtilitiesHomeView::UtilitiesHomeView(ToolGroup group, std::function<void(UtilityTool)> select,
                                     QWidget* parent)
    : QWidget(parent), group_(group), select_(std::move(select)) {
    const bool utilities = group == ToolGroup::utilities;
    setObjectName(utilities ? QStringLiteral("utilitiesHome") : QStringLiteral("officeHome"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, ToolPalette::pageBackground.resolved());
    content->setPalette(palette);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kHubPadding, kHubPadding, kHubPadding, kHubPadding);
    column->setSpacing(28);

    header_ = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* header = header_;
    header->setSpacing(20);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    title_ = makePageLabel(content, 30, ToolPalette::primaryText.resolved(), QFont::Bold);
    subtitle_ = makePageLabel(content, 16, ToolPalette::secondaryText.resolved());
    subtitle_->setWordWrap(true);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    search_ = new QLineEdit(content);
    search_->setObjectName(utilities ? QStringLiteral("utilitiesSearch") : QStringLiteral("officeSearch"));
    search_->setClearButtonEnabled(true);
    search_->setFixedWidth(240);
    header->addWidget(search_, 0, Qt::AlignTop | Qt::AlignLeft);
    column->addLayout(header);

    auto* row = new QHBoxLayout;
    tools_ = makePageLabel(content, 14, ToolPalette::secondaryText.resolved(), QFont::Medium);
    thisComputer_ = makePageLabel(content, 13, ToolPalette::secondaryText.resolved());
    row->addWidget(tools_);
    row->addStretch(1);
    row->addWidget(thisComputer_);
    column->addLayout(row);

    auto* gridAndFooter = new QVBoxLayout;
    gridAndFooter->setSpacing(16);
    grid_ = new QWidget(content);
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    gridLayout_->setSpacing(kHubSpacing);
    gridAndFooter->addWidget(grid_);
    noResults_ = makePageLabel(content, 15, ToolPalette::secondaryText.resolved());
    noResults_->setObjectName(QStringLiteral("noSearchResults"));
    noResults_->setAlignment(Qt::AlignCenter);
    noResults_->setMinimumHeight(200);
    noResults_->setWordWrap(true);
    gridAndFooter->addWidget(noResults_);
    footer_ = makePageLabel(content, 13, ToolPalette::secondaryText.resolved());
    gridAndFooter->addWidget(footer_);
    column->addLayout(gridAndFooter);
    column->addStretch(1);

    connect(search_, &QLineEdit::textChanged, this, [this] { rebuildGrid(); });
    retranslate();
    rebuildGrid();
    layOutHeader();
}

void UtilitiesHomeView::retranslate() {
    const bool utilities = group_ == ToolGroup::utilities;
    title_->setText(utilities ? Localizer::tr("Utilities") : Localizer::tr("Office"));
    subtitle_->setText(
        utilities ? Localizer::tr("Small tools for your Mac.")
                  : Localizer::tr("Notes, documents, spreadsheets, presentations, PDFs, mind maps and "
                                  "whiteboards."));
    search_->setPlaceholderText(utilities ? Localizer::tr("Search utilities")
                                          : Localizer::tr("Search Office"));
    // Named for assistive tools as it reads; a placeholder is no name.
    search_->setAccessibleName(search_->placeholderText());
    tools_->setText(Localizer::tr("Tools"));
    thisComputer_->setText(Localizer::tr("This Mac"));
    footer_->setText(utilities ? Localizer::tr("Utilities run on this Mac.")
                               : Localizer::tr("Office tools run on this Mac."));
}

void UtilitiesHomeView::rebuildGrid() {
    while (QLayoutItem* item = gridLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<UtilityTool> tools = visibleTools(group_, search_->text());
    noResults_->setVisible(tools.empty());
    grid_->setVisible(!tools.empty());
    noResults_->setText(Localizer::tr("No Results for “%1”").replace(QStringLiteral("%1"), search_->text()));
    const int available = std::max(kHubMinimumColumn, width() - 2 * kHubPadding - 20);
    columns_ = std::max(1, (available + kHubSpacing) / (kHubMinimumColumn + kHubSpacing));
    for (int column = 0; column < columns_; ++column) {
        gridLayout_->setColumnStretch(column, 1);
    }
    int index = 0;
    for (const UtilityTool tool : tools) {
        auto* card = new ToolCardButton(tool, grid_);
        connect(card, &QAbstractButton::clicked, this, [this, tool] {
            if (select_) {
                select_(tool);
            }
        });
        gridLayout_->addWidget(card, index / columns_, index % columns_);
        ++index;
    }
}

bool UtilitiesHomeView::headerIsWide() const {
    return header_->direction() == QBoxLayout::LeftToRight;
}

void UtilitiesHomeView::layOutHeader() {
    // Side by side while the title block and the search field fit the width, else stacked.
    const int titleWidth = std::max(title_->sizeHint().width(), std::min(subtitle_->sizeHint().width(), 420));
    const bool wide = width() - 2 * kHubPadding - 20 >= titleWidth + kHubSpacing + search_->width();
    header_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    header_->setSpacing(wide ? 20 : 18);
}

void UtilitiesHomeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutHeader();
    const int available = std::max(kHubMinimumColumn, width() - 2 * kHubPadding - 20);
    if (std::max(1, (available + kHubSpacing) / (kHubMinimumColumn + kHubSpacing)) != columns_) {
        rebuildGrid();
    }
}

void UtilitiesHomeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        rebuildGrid();
    }
}

}  // namespace brimvale
