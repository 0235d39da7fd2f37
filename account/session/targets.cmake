# The browser sign-in opens the desktop's default browser (QDesktopServices, in Qt Gui).
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
target_link_libraries(brimvale_account PUBLIC Qt6::Gui)
