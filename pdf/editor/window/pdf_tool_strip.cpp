/*
 * Builds a horizontal row of buttons from the model's state and replaces the whole row whenever
 * that state changes. Model signals lead to rebuild(), which lays out page actions while the model
 * shows pages, and otherwise the current mode's tools, with colour swatches after them when the
 * tool uses ink. Clicks go the other way: they call the model, emit a signal for the owner, or
 * change one of the two ink indices kept here. Page actions also pass through guarded(), which
 * turns a thrown error into the model's error text.
 */
#include "pdf/editor/window/pdf_tool_strip.h"

#include "core/error.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_file_order_sheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>

#include <utility>
#include <vector>

namespace brimvale {

namespace {

// The icon name points to a string literal, so the pointer iconOf() hands out stays valid for the
// whole run.
struct ToolLook {
    PDFEditorTool tool;
    const char* icon;
};

// Desktop icon names standing for the tools' symbols.
constexpr ToolLook kToolLooks[] = {
    {PDFEditorTool::select, "edit-select"},          {PDFEditorTool::highlight, "format-text-highlight"},
    {PDFEditorTool::underline, "format-text-underline"}, {PDFEditorTool::strike, "format-text-strikethrough"},
    {PDFEditorTool::pen, "draw-freehand"},           {PDFEditorTool::note, "note"},
    {PDFEditorTool::edit, "edit-rename"},            {PDFEditorTool::fill, "insert-text"},
    {PDFEditorTool::sign, "document-sign"},
};

// The order of each list is the left-to-right order of the buttons. A value outside the three
// modes gives an empty list, and so a row without tools.
std::vector<PDFEditorTool> toolsOf(PDFEditorMode mode) {
    switch (mode) {
    case PDFEditorMode::annotate:
        return {PDFEditorTool::select, PDFEditorTool::highlight, PDFEditorTool::underline,
                PDFEditorTool::strike, PDFEditorTool::pen, PDFEditorTool::note};
    case PDFEditorMode::edit:
        return {PDFEditorTool::edit};
    case PDFEditorMode::sign:
        return {PDFEditorTool::fill, PDFEditorTool::sign};
    }
    return {};
}

const char* iconOf(PDFEditorTool tool) {
    for (const auto& look : kToolLooks) {
        if (look.tool == tool) {
            return look.icon;
        }
    }
    return "";
}

// Indexed in step with colors(), so both lists must keep the same order. The macro only marks the
// names for translation; the lookup happens when the swatches are built.
constexpr const char* kColorNames[PDFToolStrip::kColorCount] = {
    QT_TRANSLATE_NOOP("Localizable", "Yellow"), QT_TRANSLATE_NOOP("Localizable", "Pink"),
    QT_TRANSLATE_NOOP("Localizable", "Green"), QT_TRANSLATE_NOOP("Localizable", "Blue")};

bool usesInk(PDFEditorTool tool) {
    return tool == PDFEditorTool::highlight || tool == PDFEditorTool::underline || tool == PDFEditorTool::strike ||
           tool == PDFEditorTool::pen;
}

// The 13-pixel dot starts at 3 and ends at 16, which leaves 3 pixels free on each side for the
// ring. The ring runs from 0.5 to 18.5, so its 1-pixel pen covers 0 to 19 and just fits the
// pixmap.
QPixmap swatch(const QColor& color, bool current, const QColor& ring) {
    QPixmap pixmap(19, 19);
    // A new QPixmap has undefined content, so it must be cleared before the antialiased edges are
    // drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(3, 3, 13, 13));
    if (current) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1));
        painter.drawEllipse(QRectF(0.5, 0.5, 18, 18));
    }
    return pixmap;
}

}  // namespace

const std::array<QColor, PDFToolStrip::kColorCount>& PDFToolStrip::colors() {
    static const std::array<QColor, kColorCount> colors{QColor(0xFF, 0xCC, 0x00), QColor(0xFF, 0x2D, 0x55),
                                                        QColor(0x28, 0xCD, 0x41), QColor(0x00, 0x7A, 0xFF)};
    return colors;
}

// The strip keeps a reference to the model and uses it in every rebuild, so the model must outlive
// it.
PDFToolStrip::PDFToolStrip(PDFEditorModel& model, Actions actions, QWidget* parent)
    : QScrollArea(parent), model_(model), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("pdfToolStrip"));
    setFixedHeight(41);
    setFrameShape(QFrame::NoFrame);
    // Lets the row grow to the full width of the strip, which the stretches in rebuild() need in
    // order to centre the buttons.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One loop can connect these because the signals share one member pointer type; a signal with
    // other parameters needs its own connect().
    for (const auto signal : {&PDFEditorModel::modeChanged, &PDFEditorModel::toolChanged,
                              &PDFEditorModel::showsPagesChanged, &PDFEditorModel::selectionChanged,
                              &PDFEditorModel::documentChanged}) {
        connect(&model_, signal, this, &PDFToolStrip::rebuild);
    }
    rebuild();
}

// The pen has its own index, so picking a pen colour leaves the markup colour alone. With penInk_
// 3 and ink_ 0, the pen gives blue and any other tool yellow. Both indices must stay below
// kColorCount, as the lookup is unchecked.
QColor PDFToolStrip::currentColor() const {
    return colors()[static_cast<size_t>(model_.tool() == PDFEditorTool::pen ? penInk_ : ink_)];
}

void PDFToolStrip::rebuild() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(5);
    // This stretch and the equal one at the end share the spare width, which centres the buttons.
    row->addStretch(1);
    if (model_.showsPages()) {
        addPageActions(row);
    } else {
        addToolButtons(row);
        if (usesInk(model_.tool())) {
            addSwatches(row);
        }
    }
    row->addStretch(1);
    // The old row goes with setWidget; a button whose click started this rebuild is deleted later.
    if (QWidget* old = takeWidget()) {
        // takeWidget() hands over ownership, so the old row must be deleted here; on the
        // constructor's call there is none. Calling setWidget() alone would destroy the old row at
        // once, with the clicked button still in its handler.
        old->deleteLater();
    }
    setWidget(content);
}

void PDFToolStrip::addToolButtons(QHBoxLayout* row) {
    const bool encrypted = model_.document().encrypted;
    for (const PDFEditorTool tool : toolsOf(model_.mode())) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("tool-%1").arg(static_cast<int>(tool)));
        button->setText(localizedStringForAppLanguage(rawValue(tool)));
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(iconOf(tool))));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(model_.tool() == tool);
        // In an encrypted document only selecting stays possible.
        button->setEnabled(tool == PDFEditorTool::select || !encrypted);
        connect(button, &QToolButton::clicked, this, [this, tool, button] {
            if (tool == PDFEditorTool::sign) {
                // The click has already toggled this checkable button, but asking for a signature
                // does not switch the tool here, so the check mark is set back to match the model.
                button->setChecked(model_.tool() == tool);
                Q_EMIT signatureRequested();
                return;
            }
            model_.setTool(tool);
        });
        row->addWidget(button);
    }
}

void PDFToolStrip::addSwatches(QHBoxLayout* row) {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(17);
    row->addWidget(line);
    const bool pen = model_.tool() == PDFEditorTool::pen;
    const int current = pen ? penInk_ : ink_;
    for (int index = 0; index < kColorCount; ++index) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("swatch-%1").arg(index));
        button->setAutoRaise(true);
        button->setIconSize(QSize(19, 19));
        button->setIcon(QIcon(swatch(colors()[static_cast<size_t>(index)], index == current,
                                     palette().color(QPalette::WindowText))));
        button->setAccessibleName(localizedStringForAppLanguage(QString::fromLatin1(kColorNames[index])));
        button->setToolTip(button->accessibleName());
        button->setCheckable(true);
        button->setChecked(index == current);
        // The captured pen flag stays right because a tool change rebuilds the row with new
        // handlers. The index is stored before inkChanged() so that a listener calling
        // currentColor() gets the new colour. The model does not hold the ink, so rebuild() is
        // called directly to move the ring.
        connect(button, &QToolButton::clicked, this, [this, index, pen] {
            (pen ? penInk_ : ink_) = index;
            Q_EMIT inkChanged();
            rebuild();
        });
        row->addWidget(button);
    }
}

void PDFToolStrip::addPageActions(QHBoxLayout* row) {
    const bool encrypted = model_.document().encrypted;
    struct PageAction {
        const char* name;
        QString title;
        const char* icon;
        std::function<void()> run;
        bool enabled;
    };
    // Delete needs fewer selected pages than the document has, so that at least one remains: of 3
    // pages, 2 selected enables it and 3 disables it. The row is rebuilt on selectionChanged,
    // which keeps this up to date.
    const PageAction actions[] = {
        {"insertBlankPage", Localizer::tr("Insert Blank Page"), "document-new", [this] { model_.insertBlankPage(); }, true},
        {"appendFiles", Localizer::tr("Append Files"), "list-add", [this] { presentAppendSheet(); }, true},
        {"rotate", Localizer::tr("Rotate"), "object-rotate-right", [this] { model_.rotateSelectedPages(); }, true},
        {"duplicatePages", Localizer::tr("Duplicate Pages"), "edit-copy", [this] { model_.duplicateSelectedPages(); }, true},
        {"extractPages", Localizer::tr("Extract Pages"), "document-export", [this] { extract(); }, true},
        {"delete", Localizer::tr("Delete"), "edit-delete", [this] { model_.deleteSelectedPages(); },
         static_cast<qint64>(model_.selected().size()) < model_.document().pageCount},
    };
    for (const auto& action : actions) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(action.name));
        button->setText(action.title);
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(action.icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setEnabled(action.enabled && !encrypted);
        // The function is copied into the handler because the actions array is gone once this
        // method returns.
        connect(button, &QToolButton::clicked, this, [this, run = action.run] { guarded(run); });
        row->addWidget(button);
    }
}

// The pages are extracted before the user is asked for a path, so if that throws, no dialog
// appears and guarded() reports the error. An empty path result ends the method with nothing
// written.
void PDFToolStrip::extract() {
    const QByteArray bytes = model_.extractSelectedPages();
    const std::optional<QString> target = actions_.chooseSavePath(QStringLiteral("Pages.pdf"));
    if (!target) {
        return;
    }
    PDFEditorModel::exportCopy(bytes, *target, model_.path());
}

void PDFToolStrip::presentAppendSheet() {
    PDFFileOrderSheet::Actions actions{
        .complete = [model = &model_](const QStringList& paths) { model->appendFiles(paths); },
        .chooseFiles = actions_.chooseFiles,
    };
    auto* sheet = new PDFFileOrderSheet({}, false, std::move(actions), this);
    // No pointer to the sheet is kept and open() returns without waiting, so the sheet has to
    // delete itself when closed. The files are appended later, when it calls complete.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Cancellation is caught first so that it never reaches setError(), even if its type also derives
// from Error. Exceptions of other types pass through.
void PDFToolStrip::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const CancellationError&) {
        // The user chose not to change the document: nothing to say.
    } catch (const Error& error) {
        model_.setError(error.message());
    }
}

// Button texts are translated once, when the row is built, so a new language needs a new row.
void PDFToolStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
    QScrollArea::changeEvent(event);
}

}  // namespace brimvale
