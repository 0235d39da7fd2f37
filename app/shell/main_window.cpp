#include "app/shell/main_window.h"

#include "foundation/localization/localizer.h"

#include <QLabel>

namespace brimvale {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Brimvale"));
    setMinimumSize(900, 600);
    auto* placeholder = new QLabel(Localizer::tr("Welcome to Brimvale"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

}  // namespace brimvale
