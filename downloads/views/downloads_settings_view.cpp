/*
 * Builds the settings popup once and then changes it in place. Edits travel from the controls to
 * the model's setters, and the model's settingsChanged and toolsChanged signals come back to
 * refresh, which rewrites the controls and tool rows with their signals blocked. Every refresh
 * ends by fitting the height, because a found tool and a missing one show different texts.
 * popUpBelow fits once more before it places the panel, since the position depends on the final
 * size.
 */
#include "downloads/views/downloads_settings_view.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/downloads_install_command.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brimvale {

namespace {

constexpr int kPanelWidth = 360;

QLabel* panelLabel(const QString& text, double points, QFont::Weight weight, bool secondary, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(palette);
    }
    return label;
}

// Returns the untranslated key; the caller passes it to Localizer::tr, and the macro only marks
// the text for translation. The empty string is reached just for a value outside the three
// enumerators.
const char* toolHint(DownloadHelperTool tool) {
    switch (tool) {
    case DownloadHelperTool::ytDLP:
        return QT_TRANSLATE_NOOP("Localizable", "yt-dlp is needed to download from video sites.");
    case DownloadHelperTool::ffmpeg:
        return QT_TRANSLATE_NOOP("Localizable",
                                 "ffmpeg is needed to merge the best video and audio and to convert audio.");
    case DownloadHelperTool::aria2c:
        return QT_TRANSLATE_NOOP("Localizable", "aria2 is needed to download torrents and magnet links.");
    }
    return "";
}

// The result refers into `tools`, so it is valid only as long as that object lives. aria2c leaves
// the switch for the final return, which gives every path a reference to hand back.
const std::optional<QString>& toolLocation(const DownloadTools& tools, DownloadHelperTool tool) {
    switch (tool) {
    case DownloadHelperTool::ytDLP:
        return tools.ytDLP;
    case DownloadHelperTool::ffmpeg:
        return tools.ffmpeg;
    case DownloadHelperTool::aria2c:
        break;
    }
    return tools.aria2c;
}

}  // namespace

DownloadsSettingsView::DownloadsSettingsView(DownloadsModel& model, QWidget* parent)
    : QWidget(parent, Qt::Popup),
      model_(model),
      maxConcurrent_(new QSpinBox(this)),
      connections_(new QSpinBox(this)),
      stopSeeding_(new QCheckBox(Localizer::tr("Stop seeding when a torrent completes"), this)) {
    setObjectName(QStringLiteral("downloadsSettingsPanel"));
    // Closing the popup destroys it, so a pointer kept by a caller does not survive a close, and
    // the next opening needs a new panel.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(kPanelWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addWidget(panelLabel(Localizer::tr("Download Settings"), font().pointSizeF() * 1.25, QFont::DemiBold, false, this));

    // Fills in a box that already exists and returns its row without a parent; the caller's
    // addLayout takes ownership. The box itself holds values to 1 through `maximum`, so the model
    // never receives a number outside that range from here.
    const auto numberRow = [this](const QString& title, QSpinBox* box, int maximum, const char* identifier) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new QLabel(title, this));
        row->addStretch(1);
        box->setObjectName(QString::fromLatin1(identifier));
        box->setRange(1, maximum);
        box->setSingleStep(1);
        box->setAccessibleName(title);
        box->setAlignment(Qt::AlignRight);
        // Both maxima, 8 and 16, fit in the two digits measured here; a three-digit maximum would
        // need a wider sample.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("88")) + 40);
        row->addWidget(box);
        return row;
    };
    column->addLayout(numberRow(Localizer::tr("Simultaneous downloads"), maxConcurrent_, 8, "downloadsMaxConcurrent"));
    auto* connectionsColumn = new QVBoxLayout;
    connectionsColumn->setSpacing(4);
    connectionsColumn->addLayout(
        numberRow(Localizer::tr("Connections per download"), connections_, 16, "downloadsConnections"));
    QLabel* parts = panelLabel(
        Localizer::tr("Large files from servers that allow it are downloaded in this many parts at once."),
        font().pointSizeF() * 0.9,
        QFont::Normal, true, this);
    parts->setWordWrap(true);
    connectionsColumn->addWidget(parts);
    column->addLayout(connectionsColumn);
    stopSeeding_->setObjectName(QStringLiteral("downloadsStopSeeding"));
    stopSeeding_->setToolTip(stopSeeding_->text());
    column->addWidget(stopSeeding_);
    column->addWidget(new TasksSeparator(this));
    column->addWidget(panelLabel(Localizer::tr("Helper tools"), font().pointSizeF(), QFont::DemiBold, false, this));

    for (const DownloadHelperTool tool : kAllDownloadHelperTools) {
        // The enumerator's value is the index, here and in refresh, so the tools must number 0 to
        // 2 to stay inside the three-element array.
        ToolRow& row = tools_[size_t(tool)];
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        row.symbol = new TasksSymbolView(QStringLiteral("checkmark.circle.fill"), 13, tasksGreen, this);
        line->addWidget(row.symbol, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        QLabel* name = new QLabel(rawValue(tool), this);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(font().pointSizeF());
        name->setFont(mono);
        texts->addWidget(name);
        // The path starts empty, and the symbol above is only a starting value: refresh sets both
        // before the constructor ends.
        row.path = panelLabel(QString(), font().pointSizeF() * 0.9, QFont::Normal, true, this);
        texts->addWidget(row.path);
        row.hint = panelLabel(Localizer::tr(toolHint(tool)), font().pointSizeF() * 0.9, QFont::Normal, true, this);
        row.hint->setWordWrap(true);
        texts->addWidget(row.hint);
        row.install = new DownloadsInstallCommand(tool, this);
        texts->addWidget(row.install, 0, Qt::AlignLeft);
        line->addLayout(texts, 1);
        column->addLayout(line);
    }
    auto* checkAgain = new QPushButton(Localizer::tr("Check Again"), this);
    checkAgain->setFlat(true);
    checkAgain->setCursor(Qt::PointingHandCursor);
    QPalette link = checkAgain->palette();
    link.setColor(QPalette::ButtonText, tasksAccent.resolved());
    checkAgain->setPalette(link);
    connect(checkAgain, &QPushButton::clicked, &model_, &DownloadsModel::refreshTools);
    column->addWidget(checkAgain, 0, Qt::AlignLeft);

    // Connected only after the ranges are set. A new box holds 0, so setRange(1, ...) moves it to
    // 1 and emits valueChanged; an earlier connection would write that 1 over the model's setting.
    connect(maxConcurrent_, &QSpinBox::valueChanged, this, [this](int value) { model_.setMaxConcurrent(value); });
    connect(connections_, &QSpinBox::valueChanged, this, [this](int value) { model_.setConnections(value); });
    connect(stopSeeding_, &QCheckBox::toggled, this, [this](bool on) { model_.setStopSeeding(on); });
    connect(&model_, &DownloadsModel::settingsChanged, this, &DownloadsSettingsView::refresh);
    connect(&model_, &DownloadsModel::toolsChanged, this, &DownloadsSettingsView::refresh);
    refresh();
}

void DownloadsSettingsView::refresh() {
    const DownloadSettings& settings = model_.settings();
    // Without the blockers, showing a model value would emit a change and write it straight back
    // through the setters. They last until the function returns.
    const QSignalBlocker a(maxConcurrent_), b(connections_), c(stopSeeding_);
    maxConcurrent_->setValue(settings.maxConcurrent);
    connections_->setValue(settings.connections);
    stopSeeding_->setChecked(settings.stopSeeding);
    for (const DownloadHelperTool tool : kAllDownloadHelperTools) {
        ToolRow& row = tools_[size_t(tool)];
        const std::optional<QString>& location = toolLocation(model_.tools(), tool);
        row.symbol->setSymbol(location ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle"));
        row.symbol->setColor(location ? tasksGreen : tasksAmber);
        row.path->setVisible(location.has_value());
        if (location) {
            // The text gets 360 - 70 = 290 pixels: the margins take 36 of the 70, and the other 34
            // leave room for the symbol and the spacing beside it. Cutting in the middle keeps the
            // start of the path and the program's name readable; the tooltip has it whole.
            row.path->setText(row.path->fontMetrics().elidedText(*location, Qt::ElideMiddle, kPanelWidth - 70));
            row.path->setToolTip(*location);
        }
        // The hint and the install command appear exactly when the path does not, so a row never
        // shows both states.
        row.hint->setVisible(!location);
        row.install->setVisible(!location);
    }
    fitHeight();
}

// Activating the layout first applies pending changes, such as rows that refresh has just hidden
// or shown, so the height is not computed from an outdated arrangement.
void DownloadsSettingsView::fitHeight() {
    // Wrapped texts need the height they take at the panel's fixed width; a plain size hint
    // would cut them.
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kPanelWidth)
                                                     : layout()->totalSizeHint().height();
    setFixedHeight(height);
}

void DownloadsSettingsView::popUpBelow(QWidget& anchor) {
    fitHeight();
    // Lines up the right edges, 4 pixels below the anchor: for an anchor 100 wide the offset is
    // 100 - 360 = -260.
    QPoint at = anchor.mapToGlobal(QPoint(anchor.width() - width(), anchor.height() + 4));
    if (const QScreen* screen = anchor.screen()) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919 the largest x is 1919 - 360 = 1559. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires; a panel taller
        // than the area is therefore pinned to its top.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
}

void DownloadsSettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tasksCardBackground.resolved());
    painter.setPen(tasksBorder.resolved());
    // A 1-pixel outline reaches one pixel past the rectangle's width and height, so the right and
    // bottom lines would fall outside the widget without this adjustment.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace brimvale
