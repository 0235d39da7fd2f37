# The desktop entry that offers Brimvale for the files the router takes and for the sign-in
# callback scheme, with the file kinds the shared MIME database lacks.
set(brimvale_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
brimvale_source_definitions(app_tests ${CMAKE_CURRENT_LIST_DIR}/desktop_entry_test.cpp
    BRIMVALE_PACKAGING_DIR="${brimvale_packaging_dir}")

include(GNUInstallDirs)
install(FILES ${brimvale_packaging_dir}/brimvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${brimvale_packaging_dir}/brimvale-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME brimvale.xml)
# Software centres list the application from its AppStream metadata.
install(FILES ${brimvale_packaging_dir}/com.brimvale.brimvale.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(BRIMVALE_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
add_test(NAME app.desktopEntryValidates
    COMMAND ${BRIMVALE_DESKTOP_FILE_VALIDATE} ${brimvale_packaging_dir}/brimvale.desktop)

find_program(BRIMVALE_APPSTREAMCLI appstreamcli REQUIRED)
add_test(NAME app.metainfoValidates
    COMMAND ${BRIMVALE_APPSTREAMCLI} validate --no-net --pedantic ${brimvale_packaging_dir}/com.brimvale.brimvale.metainfo.xml)

# The real program named with a file no tool takes says so on standard error (--version ends it
# before any window or stored state).
add_test(NAME app.refusedFileIsNamedOnStandardError
    COMMAND env LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=offscreen
        $<TARGET_FILE:brimvale> --version ${CMAKE_CURRENT_LIST_DIR}/refused_files.cpp)
set_tests_properties(app.refusedFileIsNamedOnStandardError PROPERTIES
    PASS_REGULAR_EXPRESSION "brimvale: No Brimvale tool opens [^ ]+refused_files[.]cpp")
