/*
 * Builds the editor's bars and page area once and afterwards changes them only to match the model.
 * A click goes to the model or to a callback in actions_; the model's signals then lead to
 * refresh(), which reads the whole state again, so no widget has to remember anything. Captions
 * are set in retranslate(), apart from construction, so that a change of language can set them
 * again. Errors take their own path: showError() mirrors the model's optional error in a single
 * alert. The constructor has to create every widget before it calls retranslate(), which touches
 * nearly all of them and ends in refresh().
 */
#include "pdf/editor/window/pdf_editor_view.h"

#include "core/error.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/pdf_text_run_editing.h"
#include "pdf/editor/window/pdf_compression_sheet.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/editor/window/pdf_page_view.h"
#include "pdf/editor/window/pdf_signature_sheet.h"
#include "pdf/editor/window/pdf_tool_layer.h"
#include "pdf/editor/window/pdf_tool_strip.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace brimvale {

namespace {

// Whole percents, used as they stand for the menu text and divided by 100 for the model: 125
// becomes a zoom of 1.25.
constexpr std::array<int, 7> kZoomPresets{50, 75, 100, 125, 150, 200, 300};
// The left-to-right order of the mode buttons. modeButtons_[i] belongs to kModeOrder[i]:
// makeToolbar() fills the vector in this order, and refresh() and retranslate() rely on the shared
// index.
constexpr std::array<PDFEditorMode, 3> kModeOrder{PDFEditorMode::annotate, PDFEditorMode::edit, PDFEditorMode::sign};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Takes the icon from the desktop's theme and falls back to the style's own one where the theme
// has none. The parent must not be null, because its style is asked. Tooltip and accessible name
// are left to retranslate(), as they depend on the language.
QToolButton* iconButton(const QString& iconName, QStyle::StandardPixmap fallback, const QString& objectName,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon::fromTheme(iconName, parent->style()->standardIcon(fallback)));
    button->setAutoRaise(true);
    button->setFixedSize(28, 26);
    return button;
}

}  // namespace

// The view keeps a reference to the model, which therefore has to outlive it.
PDFEditorView::PDFEditorView(PDFEditorModel& model, Actions actions, QWidget* parent, PDFTextRunEditing* textRuns)
    : QWidget(parent), model_(model), actions_(std::move(actions)) {
    // The tool layer gets a plain reference, so a fallback made here needs an owner: ownTextRuns_
    // holds it, while an object passed in stays with the caller.
    if (!textRuns) {
        ownTextRuns_ = std::make_unique<ModelTextRunEditing>(model_);
        textRuns = ownTextRuns_.get();
    }
    setObjectName(QStringLiteral("pdfEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolbar());
    layout->addWidget(divider(this));
    // The callbacks are copied, not moved, since the compression sheet still takes chooseSavePath
    // from actions_ later.
    toolStrip_ = new PDFToolStrip(model_, {.chooseSavePath = actions_.chooseSavePath, .chooseFiles = actions_.chooseFiles}, this);
    layout->addWidget(toolStrip_);
    layout->addWidget(divider(this));
    documentArea_ = new QStackedWidget(this);
    pageView_ = new PDFPageView(model_, documentArea_);
    pageView_->setFrameShape(QFrame::NoFrame);
    // Made after the page view because it works on it by reference.
    toolLayer_ = new PDFToolLayer(model_, *pageView_, *textRuns);
    pageGrid_ = new PDFPageGrid(model_, documentArea_);
    documentArea_->addWidget(pageView_);
    documentArea_->addWidget(pageGrid_);
    // The window opens with the keys in the reader, so Home, End and the page keys work at once;
    // otherwise the first toolbar button would take them.
    pageView_->setFocus();
    // The only stretch in the column: the page area takes all spare height and the bars keep
    // theirs.
    layout->addWidget(documentArea_, 1);
    layout->addWidget(divider(this));
    layout->addWidget(makeStatusBar());

    // Each of these signals triggers the same full refresh, so a new piece of displayed state
    // needs at most one more entry here and one line in refresh().
    for (const auto signal : {&PDFEditorModel::snapshotChanged, &PDFEditorModel::pageChanged,
                              &PDFEditorModel::zoomChanged, &PDFEditorModel::modeChanged, &PDFEditorModel::toolChanged,
                              &PDFEditorModel::showsPagesChanged, &PDFEditorModel::savedStateChanged}) {
        connect(&model_, signal, this, &PDFEditorView::refresh);
    }
    connect(&model_, &PDFEditorModel::errorChanged, this, &PDFEditorView::showError);
    // The canvas draws in the colour of the kind of tool that is active.
    const auto passColor = [this] { toolLayer_->setMarkColor(toolStrip_->currentColor()); };
    // The colour can change in two ways: another ink is picked for the same tool, or another tool
    // brings its own colour. Both lead to the same call.
    connect(toolStrip_, &PDFToolStrip::inkChanged, this, passColor);
    connect(&model_, &PDFEditorModel::toolChanged, this, passColor);
    // No signal has been sent yet at this point, so the first colour is passed by hand.
    passColor();
    connect(toolStrip_, &PDFToolStrip::signatureRequested, this, &PDFEditorView::presentSignatureSheet);
    // Comes last because it writes to widgets of both bars; through refresh() it also gives them
    // their first state.
    retranslate();
}

// Lays out the toolbar from left to right. The two stretches, before and after the mode buttons,
// share the spare width and keep that group between the outer ones. Texts are still empty when it
// returns.
QWidget* PDFEditorView::makeToolbar() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(44);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(7);

    openButton_ = iconButton(QStringLiteral("document-open"), QStyle::SP_DirOpenIcon, QStringLiteral("openButton"), bar);
    connect(openButton_, &QToolButton::clicked, this, [this] {
        // An exception must not travel through Qt's event handling, so it ends here and its
        // message becomes the model's error, which showError() puts on screen.
        try {
            actions_.open();
        } catch (const Error& error) {
            model_.setError(error.message());
        }
    });
    row->addWidget(openButton_);

    pagesButton_ = iconButton(QStringLiteral("view-grid"), QStyle::SP_FileDialogContentsView, QStringLiteral("pagesButton"), bar);
    pagesButton_->setCheckable(true);
    // The click has already flipped the check mark; refresh() sets it again from the model, which
    // has the last word.
    connect(pagesButton_, &QToolButton::clicked, this, [this] { model_.togglePageGrid(); });
    row->addWidget(pagesButton_);

    zoomButton_ = new QToolButton(bar);
    zoomButton_->setObjectName(QStringLiteral("zoomMenu"));
    zoomButton_->setPopupMode(QToolButton::InstantPopup);
    zoomButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* zoomMenu = new QMenu(zoomButton_);
    // A zoom of nullopt stands for fitting the width. The refit is requested outright, so choosing
    // the entry fits the page again even when the zoom was nullopt before.
    fitWidthAction_ = zoomMenu->addAction(QString(), this, [this] {
        model_.setZoom(std::nullopt);
        pageView_->refit();
    });
    for (const int preset : kZoomPresets) {
        // The preset is captured by value, as the loop variable is gone by the time the entry is
        // chosen. An entry of 75 sets 0.75.
        zoomMenu->addAction(QStringLiteral("%1%").arg(preset), this, [this, preset] { model_.setZoom(preset / 100.0); });
    }
    zoomButton_->setMenu(zoomMenu);
    row->addWidget(zoomButton_);
    row->addStretch(1);

    for (const PDFEditorMode mode : kModeOrder) {
        auto* button = new QPushButton(bar);
        // Named after the enum's number rather than its caption, so the name stays the same in
        // every language.
        button->setObjectName(QStringLiteral("mode-%1").arg(static_cast<int>(mode)));
        button->setCheckable(true);
        button->setFlat(true);
        // Clicking a checkable button toggles it, so a click on the current mode would leave it
        // unchecked. The direct refresh() puts the check mark back whether or not the model
        // signals a change.
        connect(button, &QPushButton::clicked, this, [this, mode] {
            model_.setMode(mode);
            refresh();
        });
        modeButtons_.push_back(button);
        row->addWidget(button);
    }
    row->addStretch(1);

    compressButton_ = new QToolButton(bar);
    compressButton_->setObjectName(QStringLiteral("compressButton"));
    compressButton_->setAutoRaise(true);
    compressButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    compressButton_->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as"),
                                              style()->standardIcon(QStyle::SP_ArrowDown)));
    connect(compressButton_, &QToolButton::clicked, this, &PDFEditorView::presentCompressionSheet);
    row->addWidget(compressButton_);

    saveButton_ = new QPushButton(bar);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    connect(saveButton_, &QPushButton::clicked, this, [this] { actions_.save(false); });
    row->addWidget(saveButton_);

    actionsButton_ = iconButton(QStringLiteral("view-more"), QStyle::SP_TitleBarUnshadeButton,
                                QStringLiteral("documentActions"), bar);
    actionsButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(actionsButton_);
    saveAsAction_ = menu->addAction(QString(), this, [this] { actions_.save(true); });
    menu->addSeparator();
    // Texts of the menu entries are empty until retranslate(); the pointers are kept for that and
    // for enabling undo and redo.
    undoAction_ = menu->addAction(QString(), this, [this] { model_.undo(); });
    redoAction_ = menu->addAction(QString(), this, [this] { model_.redo(); });
    actionsButton_->setMenu(menu);
    row->addWidget(actionsButton_);
    return bar;
}

QWidget* PDFEditorView::makeStatusBar() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(30);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    previousButton_ = iconButton(QStringLiteral("go-previous"), QStyle::SP_ArrowLeft, QStringLiteral("previousPage"), bar);
    // Pages count from 0. Neither this handler nor the next checks the range: refresh() disables
    // the buttons at the first and last page instead.
    connect(previousButton_, &QToolButton::clicked, this, [this] { model_.selectPage(model_.page() - 1, false, false); });
    nextButton_ = iconButton(QStringLiteral("go-next"), QStyle::SP_ArrowRight, QStringLiteral("nextPage"), bar);
    connect(nextButton_, &QToolButton::clicked, this, [this] { model_.selectPage(model_.page() + 1, false, false); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("pageText"));
    hintLabel_ = new QLabel(bar);
    hintLabel_->setObjectName(QStringLiteral("hint"));
    // Secondary text: between the text and its background, still well readable on it.
    QPalette secondary = hintLabel_->palette();
    const QColor text = secondary.color(QPalette::WindowText);
    const QColor ground = secondary.color(QPalette::Window);
    // Mixes 60 % text colour with 40 % background, channel by channel. Black (0.0) on white (1.0)
    // gives 0 * 0.6 + 1 * 0.4 = 0.4, a dark grey; on a dark palette the same sum dims light text.
    secondary.setColor(QPalette::WindowText, QColor::fromRgbF(text.redF() * 0.6f + ground.redF() * 0.4f,
                                                              text.greenF() * 0.6f + ground.greenF() * 0.4f,
                                                              text.blueF() * 0.6f + ground.blueF() * 0.4f));
    hintLabel_->setPalette(secondary);
    QFont caption = font();
    // Relative to the widget's own font, so it follows the user's font size: 10 points become 9.
    caption.setPointSizeF(caption.pointSizeF() * 0.9);
    for (QWidget* widget : {static_cast<QWidget*>(pageLabel_), static_cast<QWidget*>(hintLabel_)}) {
        widget->setFont(caption);
    }
    row->addWidget(previousButton_);
    row->addWidget(nextButton_);
    row->addWidget(pageLabel_);
    row->addStretch(1);
    row->addWidget(hintLabel_);
    return bar;
}

// Rounds before converting, because the cast alone cuts off the fraction: 1.15 * 100 comes out
// just under 115 in floating point and would be shown as 114%.
QString PDFEditorView::zoomLabel(std::optional<double> zoom) {
    if (!zoom) {
        return Localizer::tr("Fit Width");
    }
    return QStringLiteral("%1%").arg(static_cast<qint64>(std::round(*zoom * 100)));
}

// The first match wins: a read-only document outranks the page grid, and the grid outranks the
// tool, since the tool's advice would not apply in either case.
QString PDFEditorView::hint() const {
    if (model_.document().encrypted) {
        return Localizer::tr("This PDF is read-only.");
    }
    if (model_.showsPages()) {
        return Localizer::tr("⌘-click to select pages. Drag to reorder. Double-click to read.");
    }
    // Without a default label a compiler can warn when a new tool has no hint. The empty text
    // after the switch covers a value that no case names.
    switch (model_.tool()) {
    case PDFEditorTool::select:
        return Localizer::tr("Drag to select text.");
    case PDFEditorTool::highlight:
    case PDFEditorTool::underline:
    case PDFEditorTool::strike:
        return Localizer::tr("Drag across text to mark it.");
    case PDFEditorTool::pen:
        return Localizer::tr("Drag on the page to draw.");
    case PDFEditorTool::note:
        return Localizer::tr("Click the page to add or edit a note.");
    case PDFEditorTool::edit:
        return Localizer::tr("Click the text you want to change.");
    case PDFEditorTool::fill:
        return Localizer::tr("Click a field or the page to enter text.");
    case PDFEditorTool::sign:
        return Localizer::tr("Click to place your signature, or drag to size it.");
    }
    return {};
}

// Copies the model's state into the widgets and may run at any time and any number of times. It
// sets check marks without looping back, because the handlers listen to clicked, which
// setChecked() does not send.
void PDFEditorView::refresh() {
    const bool encrypted = model_.document().encrypted;
    pagesButton_->setChecked(model_.showsPages());
    // The cast gives both branches a common type, which the conditional operator needs.
    documentArea_->setCurrentWidget(model_.showsPages() ? static_cast<QWidget*>(pageGrid_) : pageView_);
    zoomButton_->setText(zoomLabel(model_.zoom()));
    zoomButton_->setEnabled(!model_.showsPages());
    // While the page grid is shown no mode is checked, though the model still has one. An
    // encrypted document leaves only annotate enabled.
    for (size_t i = 0; i < modeButtons_.size(); ++i) {
        const PDFEditorMode mode = kModeOrder[i];
        modeButtons_[i]->setChecked(!model_.showsPages() && model_.mode() == mode);
        modeButtons_[i]->setEnabled(mode == PDFEditorMode::annotate || !encrypted);
    }
    compressButton_->setEnabled(!encrypted);
    // Save depends on unsaved changes; Save As is not touched here and stays available for an
    // unchanged document.
    saveButton_->setEnabled(model_.hasUnsavedChanges());
    undoAction_->setEnabled(model_.canUndo());
    redoAction_->setEnabled(model_.canRedo());
    const qint64 count = model_.document().pageCount;
    previousButton_->setVisible(!model_.showsPages());
    nextButton_->setVisible(!model_.showsPages());
    // With three pages, page() runs from 0 to 2: at 0 there is nothing before it, and at 2 the
    // test 2 + 1 < 3 fails. A count of 0 disables the next button as well.
    previousButton_->setEnabled(model_.page() > 0);
    nextButton_->setEnabled(model_.page() + 1 < count);
    pageLabel_->setText(Localizer::tr("Page %lld of %lld", static_cast<qint64>(model_.page() + 1), count));
    hintLabel_->setText(hint());
}

// Defined here and not in the header, where PDFTextRunEditing is only declared: deleting it
// through ownTextRuns_ needs the full type.
PDFEditorView::~PDFEditorView() = default;

void PDFEditorView::presentSignatureSheet() {
    // Stays empty when there is no signature yet, so the sheet starts blank. Otherwise it is a
    // copy, and the sheet cannot alter the model's strokes.
    std::vector<std::vector<QPointF>> strokes;
    if (model_.signature()) {
        strokes = model_.signature()->strokes;
    }
    auto* sheet = new PDFSignatureSheet(
        std::move(strokes),
        [this](const PDFHandwriting& signature) {
            // The signature is stored before the tool is taken up, so whatever reacts to the
            // change of tool already finds it.
            model_.setSignature(signature);
            model_.setTool(PDFEditorTool::sign);
        },
        this);
    // The sheet deletes itself on closing, and open() returns without waiting; the result arrives
    // through the callback above.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void PDFEditorView::presentCompressionSheet() {
    auto* sheet = new PDFCompressionSheet(model_, actions_.chooseSavePath, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Sets every text that depends on the language alone. Texts that also depend on state, such as the
// hint and the page count, follow from refresh() at the end.
void PDFEditorView::retranslate() {
    openButton_->setToolTip(Localizer::tr("Open PDF…"));
    openButton_->setAccessibleName(Localizer::tr("Open PDF…"));
    pagesButton_->setToolTip(Localizer::tr("Manage Pages"));
    pagesButton_->setAccessibleName(Localizer::tr("Manage Pages"));
    fitWidthAction_->setText(Localizer::tr("Fit Width"));
    for (size_t i = 0; i < modeButtons_.size(); ++i) {
        // "&" would mark a mnemonic ("Fill & Sign").
        modeButtons_[i]->setText(
            localizedStringForAppLanguage(rawValue(kModeOrder[i])).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    compressButton_->setText(Localizer::tr("Compress PDF"));
    compressButton_->setToolTip(Localizer::tr("Reduce File Size"));
    saveButton_->setText(Localizer::tr("Save"));
    actionsButton_->setAccessibleName(Localizer::tr("Document Actions"));
    actionsButton_->setToolTip(Localizer::tr("Document Actions"));
    saveAsAction_->setText(Localizer::tr("Save As…"));
    undoAction_->setText(Localizer::tr("Undo"));
    redoAction_->setText(Localizer::tr("Redo"));
    previousButton_->setToolTip(Localizer::tr("Previous Page"));
    previousButton_->setAccessibleName(Localizer::tr("Previous Page"));
    nextButton_->setToolTip(Localizer::tr("Next Page"));
    nextButton_->setAccessibleName(Localizer::tr("Next Page"));
    refresh();
}

void PDFEditorView::changeEvent(QEvent* event) {
    // Qt sends this event when the translation changes. The base class gets the event in any case,
    // after the new texts are set.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Brings the alert in line with the model's error: none closes it, a new one opens it, and a
// further one while it is open replaces its text, so alerts do not pile up.
void PDFEditorView::showError() {
    if (!model_.error()) {
        // alert_ is a QPointer and turns null when the closed box is deleted, so this test also
        // holds after the user has dismissed it.
        if (alert_) {
            alert_->close();
        }
        return;
    }
    if (alert_) {
        alert_->setText(*model_.error());
        return;
    }
    alert_ = new QMessageBox(QMessageBox::Warning, Localizer::tr("PDF"), *model_.error(), QMessageBox::Ok, this);
    alert_->setObjectName(QStringLiteral("pdfErrorAlert"));
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    alert_->button(QMessageBox::Ok)->setText(Localizer::tr("OK"));
    alert_->setWindowModality(Qt::WindowModal);
    // Every way of dismissing the alert clears the error, so it shows again only for a new one.
    connect(alert_, &QMessageBox::finished, this, [this] {
        // When the alert was closed because the error had already gone, there is nothing to clear,
        // and the check avoids a needless second call.
        if (model_.error()) {
            model_.setError(std::nullopt);
        }
    });
    // Shows the alert without blocking, so the model can still change or withdraw the error
    // meanwhile.
    alert_->open();
}

}  // namespace brimvale
