# A second start of the real executable hands a PDF to the instance that runs: the test process
# plays the running instance on the same socket and checks that its router queued the file.
add_executable(app_hand_over_itest ${CMAKE_CURRENT_LIST_DIR}/hand_over_itest.cpp)
target_link_libraries(app_hand_over_itest PRIVATE brimvale_app brimvale_testing brimvale_testing_main)
target_compile_definitions(app_hand_over_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
add_dependencies(app_hand_over_itest brimvale)
add_test(NAME app.handOverReachesTheRunningInstance
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb env QT_QPA_PLATFORM=xcb $<TARGET_FILE:app_hand_over_itest>)
set_tests_properties(app.handOverReachesTheRunningInstance PROPERTIES TIMEOUT 90)
