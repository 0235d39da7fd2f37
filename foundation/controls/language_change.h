#pragma once

#include <functional>

class QWidget;

namespace brimvale {

// Sets a widget's texts now and again each time the app language changes (the widget is sent
// QEvent::LanguageChange), for a widget of a class that is not ours to give a changeEvent: a
// plain dialog's title and buttons, made where it is opened. `say` goes with the widget. Main
// thread.
//
//   sayNowAndOnLanguageChange(*sheet, [sheet] { sheet->setWindowTitle(Localizer::tr("Transfers")); });
void sayNowAndOnLanguageChange(QWidget& widget, std::function<void()> say);

}  // namespace brimvale
