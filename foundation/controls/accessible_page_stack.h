#pragma once

namespace brimvale {

// Makes assistive tools read a stack of pages (QStackedWidget) as holding the page it shows
// alone. Qt lists every page of a stack, those not shown marked so, but a web document reads as
// showing whatever its view does: a reader that walks the whole tree found the documents of the
// office pages left behind as showing, and each as focused. A page not shown is no part of the
// tree; its role and the rest are as Qt reads them. Installed once for the application; main
// thread.
void readPageStacksByTheirShownPage();

}  // namespace brimvale
