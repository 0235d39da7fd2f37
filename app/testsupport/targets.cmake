# What the application's page tests inspect on its pages, shared by app_tests and the tests of
# the running application.
add_library(brimvale_app_testsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/page_inspection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_inspection.h)
target_link_libraries(brimvale_app_testsupport PUBLIC brimvale_options brimvale_app Qt6::Widgets)
if(TARGET app_tests)
    target_link_libraries(app_tests PRIVATE brimvale_app_testsupport)
endif()
