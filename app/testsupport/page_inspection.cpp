#include "app/testsupport/page_inspection.h"

#include "app/shell/tolm_sidebar_entries.h"
#include "foundation/localization/localized_string.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QTabBar>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace brimvale::testing {

QString describeWidget(const QWidget* widget) {
    if (!widget->objectName().isEmpty()) {
        return widget->objectName();
    }
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        text = field->placeholderText();
    }
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40));
}

std::optional<bool> showsWhole(const QWidget* widget, const QWidget* page) {
    QRect area = widget->rect();  // in the coordinates of `child`
    for (const QWidget* child = widget; child != page; child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (parent == nullptr) {
            return std::nullopt;
        }
        area.translate(child->pos());
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scroll != nullptr && scroll->viewport() == parent) {
            if (qobject_cast<const QScrollArea*>(scroll) == nullptr) {
                return std::nullopt;
            }
            if (area.left() < 0 || area.right() > parent->rect().right()) {
                return false;
            }
            // What lies above or below the viewport is a scroll away; the part in view goes on.
            const int top = std::clamp(area.top(), 0, parent->height() - 1);
            const int bottom = std::clamp(area.bottom(), top, parent->height() - 1);
            area.setTop(top);
            area.setBottom(bottom);
            continue;
        }
        if (!parent->rect().contains(area)) {
            return false;
        }
    }
    return true;
}

bool hasRoomForItsText(const QWidget* widget) {
    const QSize size = widget->size();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull()) {
            return true;
        }
        if (label->wordWrap()) {
            return label->heightForWidth(size.width()) <= size.height() + 1;
        }
        return label->minimumSizeHint().width() <= size.width() + 1 &&
               label->minimumSizeHint().height() <= size.height() + 1;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) {
            return true;
        }
        // Plain buttons ask for their whole text; a button that shortens its own text (the
        // language fields, rows of names) says how narrow it may go.
        const QSize least =
            button->minimumSizeHint().isValid() ? button->minimumSizeHint() : button->sizeHint();
        return least.width() <= size.width() + 1;
    }
    return widget->minimumSizeHint().width() <= size.width() + 1;
}

QStringList clippedWidgets(QWidget* page) {
    QStringList clipped;
    QWidget* window = page->window();
    const QRect inWindow(page->mapTo(window, QPoint(0, 0)), page->size());
    if (!window->rect().contains(inWindow) || page->minimumSizeHint().width() > page->width()) {
        clipped << QStringLiteral("the page (%1 wide, needs %2)")
                       .arg(page->width())
                       .arg(page->minimumSizeHint().width());
    }
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const bool checked =
            qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr ||
            qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr;
        if (!checked || !widget->isVisibleTo(page) || widget->isWindow()) {
            continue;
        }
        // The line edit of a combo box or spin box is measured with its owner.
        if (qobject_cast<QLineEdit*>(widget) != nullptr &&
            (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr ||
             qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr)) {
            continue;
        }
        const std::optional<bool> whole = showsWhole(widget, page);
        if (!whole) {
            continue;
        }
        if (!*whole) {
            clipped << describeWidget(widget) + QStringLiteral(" (cut off)");
        } else if (!hasRoomForItsText(widget)) {
            clipped << describeWidget(widget) + QStringLiteral(" (%1 x %2, needs %3 x %4)")
                                                    .arg(widget->width())
                                                    .arg(widget->height())
                                                    .arg(widget->minimumSizeHint().width())
                                                    .arg(widget->hasHeightForWidth()
                                                             ? widget->heightForWidth(widget->width())
                                                             : widget->minimumSizeHint().height());
        }
    }
    return clipped;
}

QStringList everySidebarEntry() {
    QStringList ids;
    for (const auto& entry : TolmSidebarEntries::topEntries()) {
        ids << QString::fromUtf16(entry.identifier);
    }
    ids << QString::fromUtf16(TolmSidebarEntries::officeGroup().identifier);
    for (const UtilityTool tool : TolmSidebarEntries::officeTools()) {
        ids << tool.selectionID();
    }
    ids << QString::fromUtf16(TolmSidebarEntries::utilitiesGroup().identifier);
    for (const UtilityTool tool : TolmSidebarEntries::utilityTools()) {
        ids << tool.selectionID();
    }
    ids << QString::fromUtf16(TolmSidebarEntries::account().identifier);
    return ids;
}

namespace {

// The English table's own words for the keys it maps (those naming the other platform's things),
// each with its key: a page that missed a change of language shows these words, not the key.
const std::map<QString, QString>& englishWordsOfKeys() {
    static const std::map<QString, QString> words = [] {
        std::map<QString, QString> found;
        QFile table(QStringLiteral(BRIMVALE_ENGLISH_TABLE));
        if (!table.open(QIODevice::ReadOnly)) {
            return found;
        }
        QXmlStreamReader xml(&table);
        QString source;
        while (!xml.atEnd()) {
            if (!xml.readNextStartElement()) {
                continue;
            }
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!english.isEmpty() && english != source) {
                    found.emplace(english, source);
                }
            }
        }
        return found;
    }();
    return words;
}

}  // namespace

QStringList shownTexts(QWidget* page) {
    QStringList shown;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(page)) {
            continue;
        }
        QStringList texts;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            texts << field->placeholderText();
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            texts << box->title();
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                texts << tabs->tabText(tab);
            }
        }
        for (const QString& text : texts) {
            if (!text.isEmpty() && !QFileInfo(QDir::home().filePath(text)).isDir()) {
                shown << text;
            }
        }
    }
    return shown;
}

QStringList untranslatedTexts(QWidget* page) {
    const QLocale chinese(QStringLiteral("zh-Hans"));
    QStringList english;
    for (const QString& text : shownTexts(page)) {
        const auto mapped = englishWordsOfKeys().find(text);
        const QString key = mapped != englishWordsOfKeys().end() ? mapped->second : text;
        if (localizedStringForLocale(key, chinese) != text) {
            english << text;
        }
    }
    english.removeDuplicates();
    return english;
}

namespace {

// The visible widgets of `page` with their accessible names, the page first.
std::vector<std::pair<QWidget*, QString>> namedWidgets(QWidget* page) {
    std::vector<std::pair<QWidget*, QString>> named;
    QList<QWidget*> widgets{page};
    widgets << page->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget != page && !widget->isVisibleTo(page)) {
            continue;
        }
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        const QString name = element != nullptr ? element->text(QAccessible::Name) : QString();
        if (!name.isEmpty()) {
            named.emplace_back(widget, name);
        }
    }
    return named;
}

}  // namespace

QStringList accessibleNames(QWidget* page) {
    QStringList names;
    for (const auto& [widget, name] : namedWidgets(page)) {
        names << describeWidget(widget) + QStringLiteral(": ") + name;
    }
    return names;
}

QStringList untranslatedAccessibleNames(QWidget* page) {
    const QLocale chinese(QStringLiteral("zh-Hans"));
    QStringList english;
    for (const auto& [widget, name] : namedWidgets(page)) {
        if (QFileInfo(QDir::home().filePath(name)).isDir()) {
            continue;  // a folder's name, as the file browser lists it
        }
        const auto mapped = englishWordsOfKeys().find(name);
        const QString key = mapped != englishWordsOfKeys().end() ? mapped->second : name;
        if (localizedStringForLocale(key, chinese) != name) {
            english << describeWidget(widget) + QStringLiteral(": ") + name;
        }
    }
    english.removeDuplicates();
    return english;
}

QStringList chineseTexts(QWidget* page) {
    QStringList chinese;
    QStringList texts = shownTexts(page);
    texts << page->windowTitle();
    for (const QString& text : texts) {
        if (std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; })) {
            chinese << text;
        }
    }
    chinese.removeDuplicates();
    return chinese;
}

}  // namespace brimvale::testing
