/*
 * Builds the translation page and keeps it in step with the model. Input goes one way: the editor,
 * the menus and the buttons call the model, whose changed() signal brings refresh(), and refresh()
 * writes the model's state into the widgets. Texts that depend only on the language are set by
 * retranslate(), those that depend on state by refresh(), so a language change needs both. Actions
 * on the text first commit what the editor still holds. The page itself remembers little: the copy
 * confirmation with its timer, the translation last shown, the paste counter and a display locale
 * that may be set.
 */
#include "translation/translation_workspace_view.h"

#include "foundation/controls/accessible_role.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"
#include "translation/translation_language_field.h"
#include "translation/translation_language_names.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// Below this width the page margin shrinks: 719 gives 24, 720 gives 30.
constexpr int kNarrowPageWidth = 720;

QLabel* translationLabel(qreal size, QFont::Weight weight, AdaptiveColor color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(tasksFont(size, weight));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(colors);
    return label;
}

// The swap button: the symbol in a 36-point box drawn like the language fields.
class TranslationSwapButton : public QAbstractButton {
public:
    explicit TranslationSwapButton(QWidget* parent) : QAbstractButton(parent) {
        // refresh() finds the button by this name, as no member holds it, so both places must
        // change together.
        setObjectName(QStringLiteral("translationSwap"));
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a unit inside the 36-point box, from 0.5 to 35.5, so that at a scale of one the
        // border falls on whole pixels instead of being spread over two by antialiasing.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        painter.fillPath(shape, tasksControlBackground.resolved());
        // The button paints itself completely, so focus has to be shown here, by the border's
        // colour, and the disabled state by the fainter symbol below.
        painter.setPen(QPen(hasFocus() ? tasksAccent.resolved() : tasksBorder.resolved(), 1));
        painter.drawPath(shape);
        QColor symbol = tasksPrimaryText.resolved();
        if (!isEnabled()) {
            symbol.setAlphaF(0.35);
        }
        paintSymbol(painter, u"arrow.left.arrow.right", QRectF(rect()), symbol, 17);
    }
};

// The rounded frame around both panes.
class TranslationPanesFrame : public QWidget {
public:
    explicit TranslationPanesFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        QColor fill = tasksControlBackground.resolved();
        fill.setAlphaF(0.35);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(tasksBorder.resolved(), 1));
        painter.drawPath(shape);
    }
};

class TranslationResultPane : public QWidget {
public:
    explicit TranslationResultPane(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inside the frame's rounded right corners.
        QPainterPath shape;
        // The shape starts 10 units left of the widget, so its rounded left corners, 8 wide, are
        // clipped away and the edge at the divider stays straight. On the other sides it keeps 1
        // unit clear. At a width of 400 it spans -10 to 399.
        shape.addRoundedRect(QRectF(rect()).adjusted(-10, 1, -1, -1), 8, 8);
        painter.fillPath(shape, tasksCardBackground.resolved());
    }
};

class TranslationPaneDivider : public QWidget {
public:
    explicit TranslationPaneDivider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), tasksBorder.resolved()); }
};

}  // namespace

// The three builders must run before the first retranslate() and refresh(), which write to widgets
// from all of them. The panes alone get a stretch, so they take the spare height.
TranslationWorkspaceView::TranslationWorkspaceView(TranslationModel* model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("translationWorkspace"));
    copiedReset_.setSingleShot(true);
    copiedReset_.setInterval(kCopiedDuration);
    connect(&copiedReset_, &QTimer::timeout, this, [this] { setCopied(false); });

    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(24);
    layout_->addWidget(buildHeader());
    layout_->addWidget(buildPanes(), 1);
    layout_->addWidget(buildFooter());

    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(shortcut, &QShortcut::activated, this, &TranslationWorkspaceView::translate);
    // Qt gives the keypad's Enter a key of its own, so it needs a second shortcut. On macOS
    // Qt::CTRL is the Command key, which the hint beside the button shows.
    auto* keypad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    connect(keypad, &QShortcut::activated, this, &TranslationWorkspaceView::translate);

    connect(model_, &TranslationModel::changed, this, &TranslationWorkspaceView::refresh);
    retranslate();
    refresh();
}

// Titles stand on the left, the two menus with the swap button on the right. A chosen code only
// goes to the model here; the field's new content comes back through changed() and refresh().
QWidget* TranslationWorkspaceView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(7);
    title_ = translationLabel(34, QFont::Bold, tasksPrimaryText, header);
    subtitle_ = translationLabel(17, QFont::Normal, tasksSecondaryText, header);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    row->addLayout(titles);
    row->addStretch(1);

    auto* bar = new QWidget(header);
    bar->setMaximumWidth(520);
    bar->setMinimumWidth(360);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(10);
    sourceField_ = new TranslationLanguageField(true, QString(), bar);
    sourceField_->setObjectName(QStringLiteral("translationSourceLanguage"));
    targetField_ = new TranslationLanguageField(false, QString(), bar);
    targetField_->setObjectName(QStringLiteral("translationTargetLanguage"));
    auto* swap = new TranslationSwapButton(bar);
    barRow->addWidget(sourceField_, 1);
    barRow->addWidget(swap);
    barRow->addWidget(targetField_, 1);
    // Under the menus, what the service said of the pair chosen.
    auto* languages = new QWidget(header);
    languages->setMaximumWidth(520);
    languages->setMinimumWidth(360);
    languages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* languagesColumn = new QVBoxLayout(languages);
    languagesColumn->setContentsMargins(0, 0, 0, 0);
    languagesColumn->setSpacing(6);
    bar->setParent(languages);
    languagesColumn->addWidget(bar);
    pairNotice_ = translationLabel(12, QFont::Normal, tasksSecondaryText, languages);
    pairNotice_->setObjectName(QStringLiteral("translationPairNotice"));
    pairNotice_->setWordWrap(true);
    pairNotice_->hide();
    languagesColumn->addWidget(pairNotice_);
    // Ten parts of the spare width against one for the gap before it, until the maximum of 520 is
    // reached; what remains goes to the gap.
    row->addWidget(languages, 10);
    connect(swap, &QAbstractButton::clicked, this, &TranslationWorkspaceView::swap);
    connect(sourceField_, &TranslationLanguageField::chosen, this, [this](const QString& code) {
        if (model_) {
            model_->setSourceLanguage(code);
        }
    });
    connect(targetField_, &TranslationLanguageField::chosen, this, [this](const QString& code) {
        if (model_) {
            model_->setTargetLanguage(code);
        }
    });
    return header;
}

QWidget* TranslationWorkspaceView::buildPanes() {
    auto* frame = new TranslationPanesFrame(this);
    auto* row = new QHBoxLayout(frame);
    // One unit stays free all round for the border the frame paints; panes laid over it would hide
    // the line.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(buildSourcePane(), 1);
    row->addWidget(new TranslationPaneDivider(frame));
    row->addWidget(buildResultPane(), 1);
    return frame;
}

QWidget* TranslationWorkspaceView::buildSourcePane() {
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 10, 12, 10);
    header->setSpacing(12);
    originalTitle_ = translationLabel(15, QFont::Medium, tasksSecondaryText, pane);
    header->addWidget(originalTitle_);
    header->addStretch(1);
    TasksButtonStyle plain;
    plain.foreground = tasksSecondaryText;
    pasteButton_ = new TasksButton(QStringLiteral("clipboard"), QString(), plain, pane);
    pasteButton_->setObjectName(QStringLiteral("translationPaste"));
    clearButton_ = new TasksIconButton(QStringLiteral("xmark.circle"), QStringLiteral("Clear text"), pane);
    clearButton_->setObjectName(QStringLiteral("translationClear"));
    header->addWidget(pasteButton_);
    header->addWidget(clearButton_);
    column->addLayout(header);
    column->addWidget(new TasksSeparator(pane));

    auto* area = new QWidget(pane);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(18, 4, 18, 0);
    editor_ = new TranslationEditor(area);
    // syncEditorText() reaches the editor through this, so it has to be set before an action can
    // run.
    editorActions_.editor = editor_;
    editor_->setPasteRequest(pasteRequest_);
    placeholder_ = translationLabel(17, QFont::Normal, tasksSecondaryText, area);
    placeholder_->setObjectName(QStringLiteral("translationSourcePlaceholder"));
    // The placeholder lies over the editor in the same grid cell; without this it would take the
    // clicks meant for the editor.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->setContentsMargins(0, 8, 0, 0);
    stack->addWidget(editor_, 0, 0);
    stack->addWidget(placeholder_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(area, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(18, 10, 18, 14);
    bottom->setSpacing(12);
    TasksButtonStyle prominent;
    prominent.prominent = true;
    translateButton_ = new TasksButton(QString(), prominent, pane);
    translateButton_->setObjectName(QStringLiteral("translationTranslate"));
    shortcutHint_ = translationLabel(13, QFont::Normal, tasksSecondaryText, pane);
    shortcutHint_->setObjectName(QStringLiteral("translationShortcutHint"));
    // The hint gives way to the panes: a longer one wraps rather than widening its pane.
    shortcutHint_->setWordWrap(true);
    shortcutHint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(translateButton_);
    bottom->addWidget(shortcutHint_, 1);
    column->addLayout(bottom);

    // Typed text travels to the model and comes back through changed() and refresh().
    // setSourceText() ignores a text equal to its own, which ends that circle.
    connect(editor_, &TranslationEditor::visibleTextChanged, this, [this](const QString& text) {
        if (model_) {
            model_->setSourceText(text);
        }
    });
    connect(pasteButton_, &QAbstractButton::clicked, this, &TranslationWorkspaceView::paste);
    connect(clearButton_, &QAbstractButton::clicked, this, &TranslationWorkspaceView::clear);
    connect(translateButton_, &QAbstractButton::clicked, this, &TranslationWorkspaceView::translate);
    return pane;
}

// Result and placeholder share the scroll area, with the progress row below it; refresh() decides
// which of them are visible. The copy and cancel buttons use the same plain style.
QWidget* TranslationWorkspaceView::buildResultPane() {
    auto* pane = new TranslationResultPane(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 10, 12, 10);
    resultTitle_ = translationLabel(15, QFont::Medium, tasksSecondaryText, pane);
    header->addWidget(resultTitle_);
    header->addStretch(1);
    TasksButtonStyle plain;
    plain.foreground = tasksSecondaryText;
    copyButton_ = new TasksButton(QStringLiteral("doc.on.doc"), QString(), plain, pane);
    copyButton_->setObjectName(QStringLiteral("translationCopy"));
    header->addWidget(copyButton_);
    column->addLayout(header);
    column->addWidget(new TasksSeparator(pane));

    auto* scroll = new QScrollArea(pane);
    // It takes the keyboard to scroll a long translation: read as the document it shows, named
    // by the pane's title.
    readInRole(scroll, QAccessible::Document);
    resultScroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the view, so the long label wraps and only its height
    // grows. The horizontal bar is off and could not reveal wider content.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(18, 12, 18, 12);
    result_ = translationLabel(21, QFont::Normal, tasksPrimaryText, content);
    result_->setObjectName(QStringLiteral("translationResult"));
    result_->setWordWrap(true);
    // A label guesses rich text by default; anything in a translation that looks like markup must
    // appear as written.
    result_->setTextFormat(Qt::PlainText);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    resultPlaceholder_ = translationLabel(17, QFont::Normal, tasksSecondaryText, content);
    contentColumn->addWidget(result_);
    contentColumn->addWidget(resultPlaceholder_);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    // QScrollArea turns the fill on when it takes the widget; the pane's card shows through.
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    progressRow_ = new QWidget(pane);
    auto* progress = new QHBoxLayout(progressRow_);
    progress->setContentsMargins(18, 8, 18, 12);
    progress->setSpacing(8);
    auto* spinner = new QProgressBar(progressRow_);
    // An empty range makes the bar a busy indicator, since there is no measure of how far a
    // translation has come.
    spinner->setRange(0, 0);
    spinner->setFixedSize(48, 6);
    spinner->setTextVisible(false);
    progressText_ = translationLabel(13, QFont::Normal, tasksSecondaryText, progressRow_);
    cancelButton_ = new TasksButton(QString(), plain, progressRow_);
    cancelButton_->setObjectName(QStringLiteral("translationCancel"));
    progress->addWidget(spinner);
    progress->addWidget(progressText_);
    progress->addStretch(1);
    progress->addWidget(cancelButton_);
    column->addWidget(progressRow_);

    connect(copyButton_, &QAbstractButton::clicked, this, &TranslationWorkspaceView::copyResult);
    // cancel() empties the request and emits changed(), so refresh() hides this row and brings the
    // Translate label back.
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] {
        if (model_) {
            model_->cancel();
        }
    });
    return pane;
}

// The error row and the caption take turns: refresh() shows the caption just when there is no
// error. Retry sits in the error row, so it is visible only together with an error.
QWidget* TranslationWorkspaceView::buildFooter() {
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    errorRow_ = new QWidget(footer);
    errorRow_->setObjectName(QStringLiteral("translationError"));
    auto* row = new QHBoxLayout(errorRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* symbol = new TasksSymbolView(QStringLiteral("exclamationmark.circle"), 15, tasksAmber, errorRow_);
    errorText_ = translationLabel(13, QFont::Normal, tasksPrimaryText, errorRow_);
    errorText_->setWordWrap(true);
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    retryButton_ = new TasksButton(QString(), {}, errorRow_);
    retryButton_->setObjectName(QStringLiteral("translationRetry"));
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(errorText_, 1, Qt::AlignTop);
    row->addWidget(retryButton_, 0, Qt::AlignTop);
    caption_ = translationLabel(12, QFont::Normal, tasksSecondaryText, footer);
    column->addWidget(errorRow_);
    column->addWidget(caption_);
    connect(retryButton_, &QAbstractButton::clicked, this, &TranslationWorkspaceView::retry);
    return footer;
}

int TranslationWorkspaceView::pageMargin() const {
    return width() < kNarrowPageWidth ? 24 : 30;
}

// A locale set by setDisplayLocale() wins over the app's language. It governs the names and order
// of the languages; other texts come from the localizer.
QLocale TranslationWorkspaceView::displayLocale() const {
    return displayLocale_ ? *displayLocale_ : AppLanguage::current().locale();
}

void TranslationWorkspaceView::setDisplayLocale(const QLocale& locale) {
    displayLocale_ = locale;
    refresh();
}

// Hands text the editor commits to the model first, so that the action that follows works on it.
// If the editor returns nothing, the model is left alone. A text that differs from the model's
// also cancels a translation in flight and clears the result, as any edit does.
void TranslationWorkspaceView::syncEditorText() {
    if (const auto text = editorActions_.commitText(); text && model_) {
        model_->setSourceText(*text);
    }
}

// Inserts nothing itself: it checks that the clipboard has text, then raises a counter and passes
// the new number to the editor. Without text the editor stays untouched and an error is shown.
void TranslationWorkspaceView::paste() {
    if (!model_) {
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        // Stored as a key; refresh() localises it when showing it, so it follows a change of
        // language.
        model_->setError(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The clipboard contains no text.")));
        return;
    }
    syncEditorText();
    ++pasteRequest_;
    editor_->setPasteRequest(pasteRequest_);
}

// Success is established by reading the clipboard back, because QClipboard::setText() reports no
// result. A mismatch becomes an error in the model.
void TranslationWorkspaceView::copyResult() {
    if (!model_ || model_->translatedText().isEmpty()) {
        return;
    }
    const QString text = model_->translatedText();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    if (clipboard->text() == text) {
        setCopied(true);
    } else {
        model_->setError(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "The translation could not be copied. Please try again.")));
    }
}

void TranslationWorkspaceView::translate() {
    if (!model_) {
        return;
    }
    syncEditorText();
    model_->translate();
}

void TranslationWorkspaceView::swap() {
    if (!model_) {
        return;
    }
    // If the commit changes the text under "auto", the recognised language is dropped with it, and
    // the model's swap() then does nothing.
    syncEditorText();
    model_->swap();
}

void TranslationWorkspaceView::clear() {
    if (!model_) {
        return;
    }
    syncEditorText();
    model_->clear();
}

// A retry sends the text and languages as they are now, not the request that failed, and is
// refused under the same conditions as Translate.
void TranslationWorkspaceView::retry() {
    translate();
}

// Switches the button between "Copy" and "Copied". Asking for the state it already has does
// nothing, so a second copy while the confirmation stands does not restart the timer.
void TranslationWorkspaceView::setCopied(bool copied) {
    if (copied == copied_) {
        return;
    }
    copied_ = copied;
    if (copied_) {
        copiedReset_.start();
    } else {
        copiedReset_.stop();
    }
    refresh();
}

// Sets the texts that depend on nothing but the language. The labels of Translate and Copy, the
// shortcut hint, the swap button's texts and the pair notice change with the state and are left to
// refresh().
void TranslationWorkspaceView::retranslate() {
    setWindowTitle(
        localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Translation"))));
    title_->setText(Localizer::tr("Translation"));
    subtitle_->setText(Localizer::tr("Text, across languages."));
    sourceField_->setAccessibleName(Localizer::tr("Source language"));
    targetField_->setAccessibleName(Localizer::tr("Target language"));
    originalTitle_->setText(Localizer::tr("Original"));
    pasteButton_->setText(Localizer::tr("Paste"));
    placeholder_->setText(Localizer::tr("Enter or paste text to translate…"));
    resultTitle_->setText(Localizer::tr("Translation"));
    // Takes its text from the title, so the title has to be set first.
    resultScroll_->setAccessibleName(resultTitle_->text());
    resultPlaceholder_->setText(Localizer::tr("Your translation appears here."));
    progressText_->setText(Localizer::tr("Translating…"));
    cancelButton_->setText(Localizer::tr("Cancel"));
    retryButton_->setText(Localizer::tr("Retry"));
    caption_->setText(Localizer::tr("Rizuv-Uvidirivi · Public demo"));
}

// Writes the whole state into the widgets on each changed(), so it must be repeatable: the model
// can emit several times for one action, as clear() does. It must not call a model setter with a
// new value, which would emit changed() and enter it again.
void TranslationWorkspaceView::refresh() {
    if (!model_) {
        return;
    }
    const TranslationModel& model = *model_;
    const QLocale locale = displayLocale();
    QList<std::pair<QString, QString>> entries;
    for (const QString& code : sortedTranslationLanguages(model.languages(), locale)) {
        entries.append({code, translationLanguageName(code, locale)});
    }
    // The label is given the recognised language too, while the selected code stays the chosen
    // one, so "auto" remains "auto" after a detection.
    sourceField_->setContent(
        translationMenuLabel(model.sourceLanguage(), model.detectedSourceLanguage(), locale), entries,
        model.sourceLanguage());
    targetField_->setContent(translationLanguageName(model.targetLanguage(), locale), entries,
                             model.targetLanguage());

    auto* swap = findChild<QAbstractButton*>(QStringLiteral("translationSwap"));
    swap->setEnabled(model.canSwap());
    swap->setToolTip(model.canSwap() ? Localizer::tr("Swap languages")
                                     : Localizer::tr("Enter more text or choose a source language to swap."));
    swap->setAccessibleName(Localizer::tr("Swap languages"));

    // Brings changes made in the model, such as the emptying by clear(), back to the editor. After
    // typing it passes the text just reported.
    editor_->setBoundText(model.sourceText());
    placeholder_->setVisible(model.sourceText().isEmpty());
    clearButton_->setEnabled(!model.sourceText().isEmpty());
    translateButton_->setText(model.isTranslating() ? Localizer::tr("Translating…")
                                                    : Localizer::tr("Translate"));
    translateButton_->setEnabled(model.canTranslate());

    // Done before the copy button is set below, as that reads copied_. The fields are changed
    // directly because setCopied() would call refresh() from within itself.
    if (model.translatedText() != shownTranslation_) {
        shownTranslation_ = model.translatedText();
        // A new translation takes the confirmation of the old one away at once.
        copied_ = false;
        copiedReset_.stop();
    }
    result_->setText(model.translatedText());
    result_->setVisible(!model.translatedText().isEmpty());
    resultPlaceholder_->setVisible(model.translatedText().isEmpty());
    copyButton_->setEnabled(!model.translatedText().isEmpty());
    copyButton_->setText(copied_ ? Localizer::tr("Copied") : Localizer::tr("Copy"));
    copyButton_->setSymbol(copied_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    progressRow_->setVisible(model.isTranslating());

    // A pair the service does not offer turns Translate off; the notice says what is missing and
    // the line beside the button what to do.
    const std::optional<TranslationPairs::Pair> unoffered = model.unofferedPair();
    pairNotice_->setVisible(unoffered.has_value());
    if (unoffered) {
        const QString target = translationLanguageName(unoffered->second, locale);
        // The source is empty while it is still being recognised, so only the target can be named:
        // {"", "es"} gives the first sentence, {"de", "es"} the second.
        pairNotice_->setText(
            unoffered->first.isEmpty()
                ? Localizer::tr("The translation service does not offer translations into %@.", target)
                : Localizer::tr("The translation service does not offer %1$@ to %2$@.",
                                translationLanguageName(unoffered->first, locale), target));
    }
    shortcutHint_->setText(unoffered ? Localizer::tr("Choose languages the service offers.")
                                     : Localizer::tr("⌘ Return"));
    // Read from the notice, so its text must have been set above; the empty string takes an old
    // tip away.
    translateButton_->setToolTip(unoffered ? pairNotice_->text() : QString());

    errorRow_->setVisible(model.error().has_value());
    caption_->setVisible(!model.error().has_value());
    if (model.error()) {
        errorText_->setText(localizedStringForAppLanguage(*model.error()));
    }
    // Visible only with an error, yet still off when the text is blank or the pair is not offered,
    // as translate() would do nothing.
    retryButton_->setEnabled(model.canTranslate());
}

void TranslationWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = pageMargin();
    layout_->setContentsMargins(margin, margin, margin, margin);
}

// Runs at every showing, but the model asks only the first time. Until the page is shown, this
// view causes no request for the pairs.
void TranslationWorkspaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (model_) {
        model_->loadOfferedPairs();
    }
}

void TranslationWorkspaceView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the page abandons its translation; a minimised window is not leaving.
    if (!event->spontaneous() && model_) {
        // Only a running translation is given up. Without one cancel() changes nothing, so the
        // text and a finished result are still there on return.
        model_->cancel();
    }
}

void TranslationWorkspaceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
}

void TranslationWorkspaceView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), tasksPageBackground.resolved());
}

}  // namespace brimvale
