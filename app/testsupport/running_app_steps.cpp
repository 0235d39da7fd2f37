#include "app/testsupport/running_app_steps.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "terminal/plinket/surface_container_view.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <vector>

namespace brimvale::testing {

QString openFolderOnGitPage(QWidget* page, const QString& folder, std::chrono::milliseconds patience) {
    auto* add = page != nullptr ? page->findChild<QAbstractButton*>(QStringLiteral("gitAddFolder")) : nullptr;
    if (add == nullptr) {
        return QStringLiteral("the page has no Add folder");
    }
    add->click();
    QFileDialog* dialog = nullptr;
    if (!waitUntil(
            [&] {
                dialog = nullptr;
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (auto* files = qobject_cast<QFileDialog*>(window); files != nullptr && files->isVisible()) {
                        dialog = files;
                    }
                }
                return dialog != nullptr;
            },
            patience)) {
        return QStringLiteral("Add folder opened no folder dialog");
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
        return QStringLiteral("the folder dialog has no name field");
    }
    // Pasted, as typing would open the name completer's list over the field.
    name->setFocus();
    name->setText(folder);
    QTest::keyClick(name, Qt::Key_Return);
    return {};
}

QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

QString closeShownPreviewCard(std::chrono::milliseconds patience) {
    QWidget* card = shownWindow(QStringLiteral("utilityPreviewPanel"));
    auto* close =
        card != nullptr ? card->findChild<QAbstractButton*>(QStringLiteral("utilityPreview.close")) : nullptr;
    if (close == nullptr) {
        return card == nullptr ? QStringLiteral("no preview card shows")
                               : QStringLiteral("the preview card has no close");
    }
    close->click();
    if (!waitUntil([] { return shownWindow(QStringLiteral("utilityPreviewPanel")) == nullptr; }, patience)) {
        return QStringLiteral("the preview card stayed after its close");
    }
    return {};
}

bool letPageSettle(const std::function<QWidget*()>& page, std::chrono::milliseconds patience) {
    QElapsedTimer opened;
    opened.start();
    const auto opening = [&] {
        std::vector<const QObject*> state{page(), firstControlIn(page())};
        // Work shown running (an endless busy bar, as a list being read) makes the page anew as it
        // ends; a bar that stays (work the page keeps running) is waited for a while only.
        if (opened.elapsed() < 15000) {
            for (const QProgressBar* bar : page()->findChildren<QProgressBar*>()) {
                if (bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0) {
                    state.push_back(nullptr);
                }
            }
        }
        for (QWebEngineView* view : page()->findChildren<QWebEngineView*>()) {
            if (view->isVisible()) {
                state.push_back(view->page() != nullptr && view->page()->isLoading() ? nullptr : view);
                state.push_back(view->focusProxy());
            }
        }
        return state;
    };
    std::vector<const QObject*> seen = opening();
    QElapsedTimer steady;
    steady.start();
    return waitUntil(
        [&] {
            std::vector<const QObject*> now = opening();
            if (now != seen || std::find(now.begin(), now.end(), nullptr) != now.end()) {
                seen = std::move(now);
                steady.restart();
            }
            return steady.elapsed() >= 500;
        },
        patience);
}

bool keepsTab(const QWidget* widget) {
    for (const QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const SurfaceContainerView*>(up) != nullptr ||
            qobject_cast<const QWebEngineView*>(up) != nullptr) {
            return true;
        }
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->tabChangesFocus();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        return !rich->tabChangesFocus();
    }
    return false;
}

}  // namespace brimvale::testing
