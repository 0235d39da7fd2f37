#include "app/shell/main_window.h"

#include "archives/archive_service.h"
#include "archives/mac_archive_workspace_model.h"
#include "archives/mac_archive_workspace_view.h"
#include "diff/mac_text_diff_model.h"
#include "diff/mac_text_diff_workspace_view.h"
#include "foundation/localization/localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>

#include <chrono>

namespace brimvale {

namespace {

// The models live as long as the window, so texts and jobs survive while their page is hidden.
constexpr auto kTextDiffTypingDelay = std::chrono::milliseconds(180);

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Brimvale"));
    setMinimumSize(900, 600);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    sections_ = new QListWidget(central);
    sections_->setObjectName(QStringLiteral("sections"));
    sections_->setFixedWidth(200);
    pages_ = new QStackedWidget(central);
    layout->addWidget(sections_);
    layout->addWidget(pages_, 1);
    setCentralWidget(central);

    auto* welcome = new QLabel(Localizer::tr("Welcome to Brimvale"), pages_);
    welcome->setAlignment(Qt::AlignCenter);
    addSection(QStringLiteral("welcome"), Localizer::tr("Welcome"), welcome);

    auto* archiveModel = new MacArchiveWorkspaceModel(ArchiveService(ArchiveLimits::standard()), this);
    addSection(QStringLiteral("utility.archive"), Localizer::tr("Compress & Extract"),
               new MacArchiveWorkspaceView(archiveModel, pages_));

    auto* diffModel = new MacTextDiffModel(kTextDiffTypingDelay, this);
    addSection(QStringLiteral("utility.textDiff"), Localizer::tr("Text Compare"),
               new MacTextDiffWorkspaceView(diffModel, pages_));

    connect(sections_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);
    sections_->setCurrentRow(0);
}

void MainWindow::addSection(const QString& identifier, const QString& title, QWidget* page) {
    auto* item = new QListWidgetItem(title, sections_);
    item->setData(Qt::UserRole, identifier);
    pages_->addWidget(page);
}

bool MainWindow::select(const QString& identifier) {
    for (int row = 0; row < sections_->count(); ++row) {
        if (sections_->item(row)->data(Qt::UserRole).toString() == identifier) {
            sections_->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

QWidget* MainWindow::currentPage() const {
    return pages_->currentWidget();
}

}  // namespace brimvale
