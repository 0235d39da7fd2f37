/*
 * Shows the text clipboard's controls and, below them, one question with two answers that serves
 * both clipboards. Either clipboard's change signal leads to refresh(), which reads the state
 * anew, so the widget keeps no copy of the question apart from the label's text. The desktop
 * clipboard's question takes precedence, both in what is shown and in where an answer goes.
 */
#include "sharing/clipboard/clipboard_section.h"

#include "foundation/controls/clipboard_controls.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_label.h"
#include "foundation/localization/localizer.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

ClipboardSection::ClipboardSection(TextClipboard& clipboard, DesktopClipboard* desktop, QWidget* parent)
    : QWidget(parent), clipboard_(clipboard), desktop_(desktop) {
    setObjectName(QStringLiteral("clipboardSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new TolmLabel(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Clipboard")),
                                    QStringLiteral("note_copy"), true, this));
    // The callbacks capture this pointer by value, so they depend on the clipboard's lifetime and
    // not on the section's.
    TextClipboard* text = &clipboard_;
    controls_ = new ClipboardControls(
        ClipboardControls::Clipboard{
            .available = [text] { return text->available(); },
            .status = [text] { return text->status(); },
            .automatic = [text] { return text->automatic(); },
            .setAutomatic = [text](bool on) { text->setAutomatic(on); },
            .sendLocalText = [text] { text->sendLocalText(); },
            .requestRemoteText = [text] { text->requestRemoteText(); },
        },
        this);
    column->addWidget(controls_);

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("clipboardPrompt"));
    prompt_->setWordWrap(true);
    // Plain text keeps markup in a question from being rendered as rich text.
    prompt_->setTextFormat(Qt::PlainText);
    column->addWidget(prompt_);
    auto* answers = new QHBoxLayout;
    accept_ = new QPushButton(this);
    accept_->setObjectName(QStringLiteral("clipboardAccept"));
    decline_ = new QPushButton(this);
    decline_->setObjectName(QStringLiteral("clipboardDecline"));
    applyTolmButtonStyle(accept_, true);
    applyTolmButtonStyle(decline_, false);
    answers->addWidget(accept_);
    answers->addWidget(decline_);
    answers->addStretch(1);
    column->addLayout(answers);

    // The receiver is chosen at the click, by the same test refresh() uses to pick the question,
    // because the asking clipboard can change while the section lives.
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (desktopAsks()) {
            desktop_->acceptPrompt();
        } else {
            clipboard_.acceptPrompt();
        }
    });
    connect(decline_, &QPushButton::clicked, this, [this] {
        if (desktopAsks()) {
            desktop_->declinePrompt();
        } else {
            clipboard_.declinePrompt();
        }
    });
    connect(&clipboard_, &TextClipboard::changed, this, &ClipboardSection::refresh);
    if (desktop_ != nullptr) {
        connect(desktop_, &DesktopClipboard::changed, this, &ClipboardSection::refresh);
    }
    // Comes last because it fills in the buttons and refreshes the controls and the prompt, which
    // must all exist by then.
    retranslate();
}

void ClipboardSection::retranslate() {
    accept_->setText(Localizer::tr("Copy"));
    decline_->setText(Localizer::tr("Not Now"));
    refresh();  // the question is said from the clipboards' state, in the language of now
}

void ClipboardSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// An absent desktop clipboard never asks, so callers may use desktop_ without a check once this
// returns true.
bool ClipboardSection::desktopAsks() const {
    return desktop_ != nullptr && !desktop_->prompt().isEmpty();
}

void ClipboardSection::refresh() {
    controls_->refresh();
    const QString question = desktopAsks() ? desktop_->prompt() : clipboard_.prompt();
    // Read before the visibility changes below. isHidden() reflects the label's own state;
    // isVisible() would also be false while a parent is hidden, and each refresh would then count
    // as a new question.
    const bool asked = prompt_->isHidden() && !question.isEmpty();
    prompt_->setText(question);
    prompt_->setVisible(!question.isEmpty());
    accept_->setVisible(!question.isEmpty());
    decline_->setVisible(!question.isEmpty());
    // Emitted after the text and the buttons are in place, so a listener finds the question
    // complete. A question that directly replaces another is not announced again.
    if (asked) {
        Q_EMIT questionShown();
    }
}

}  // namespace brimvale
