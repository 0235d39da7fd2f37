# Two devices in two processes, each with its own home, over a loopback link.
add_executable(file_transfer_peer ${CMAKE_CURRENT_LIST_DIR}/file_transfer_peer_itest.cpp)
target_link_libraries(file_transfer_peer PRIVATE brimvale_files brimvale_link)
brimvale_keep_openssl_to_the_end(file_transfer_peer)

find_program(BRIMVALE_DIFF diff REQUIRED)
find_program(BRIMVALE_SHA256SUM sha256sum REQUIRED)
find_program(BRIMVALE_JQ jq REQUIRED)
add_executable(files_itests ${CMAKE_CURRENT_LIST_DIR}/file_transfer_two_process_itest.cpp)
target_link_libraries(files_itests PRIVATE brimvale_files brimvale_link brimvale_testing_main brimvale_testing)
target_compile_definitions(files_itests PRIVATE
    BRIMVALE_FILE_TRANSFER_PEER="$<TARGET_FILE:file_transfer_peer>"
    BRIMVALE_DIFF_PROGRAM="${BRIMVALE_DIFF}" BRIMVALE_SHA256SUM_PROGRAM="${BRIMVALE_SHA256SUM}"
    BRIMVALE_JQ_PROGRAM="${BRIMVALE_JQ}")
add_dependencies(files_itests file_transfer_peer)
brimvale_keep_openssl_to_the_end(files_itests)
gtest_discover_tests(files_itests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "files."
    PROPERTIES TIMEOUT 300)

# "Show in Finder" against Thunar, folders double-clicked with the X server's pointer, the import
# question in its frame and the window through a live switch of the language, on a desktop of its
# own (testing/desktop/with-desktop: Xvfb and icewm, whose window list the tests read).
add_executable(files_window_desktop_tests ${CMAKE_CURRENT_LIST_DIR}/window/reveal_in_file_manager_itest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/file_window_desktop_itest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/file_window_language_itest.cpp)
target_link_libraries(files_window_desktop_tests PRIVATE brimvale_files_window brimvale_link brimvale_testing
    brimvale_testing_gui_main Qt6::Test Qt6::Widgets)
set_target_properties(files_window_desktop_tests PROPERTIES
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop)
brimvale_keep_openssl_to_the_end(files_window_desktop_tests)
# Listing the tests starts and stops a desktop too, which takes more than the default 5 seconds on
# a loaded machine.
gtest_discover_tests(files_window_desktop_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "files_window.desktop."
    PROPERTIES TIMEOUT 180)
