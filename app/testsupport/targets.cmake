# What the application's page tests inspect on its pages, shared by app_tests and the tests of
# the running application.
add_library(brimvale_app_testsupport STATIC ${CMAKE_CURRENT_LIST_DIR}/page_inspection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_inspection.h)
target_link_libraries(brimvale_app_testsupport PUBLIC brimvale_options brimvale_app Qt6::Widgets)
# The English table, read for the words it gives the keys that name the other platform's things.
brimvale_source_definitions(brimvale_app_testsupport ${CMAKE_CURRENT_LIST_DIR}/page_inspection.cpp
    BRIMVALE_ENGLISH_TABLE="${PROJECT_SOURCE_DIR}/foundation/localization/translations/brimvale_en.ts")
if(TARGET app_tests)
    target_link_libraries(app_tests PRIVATE brimvale_app_testsupport)
endif()
