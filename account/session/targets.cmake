# The browser sign-in opens the desktop's default browser (QDesktopServices, in Qt Gui).
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
target_link_libraries(brimvale_account PUBLIC Qt6::Gui)

# The session against the real brimvale-standin program, with its items in the desktop's secret
# store of the keyring fixture. Its own executable, since it needs that fixture and sets the
# process-wide service address.
if(TARGET brimvale-standin)
    add_executable(account_standin_tests ${CMAKE_CURRENT_LIST_DIR}/standin_executable_itest.cpp)
    target_link_libraries(account_standin_tests PRIVATE brimvale_account brimvale_testing brimvale_testing_main)
    target_compile_definitions(account_standin_tests PRIVATE
        BRIMVALE_STANDIN_EXECUTABLE="$<TARGET_FILE:brimvale-standin>")
    add_dependencies(account_standin_tests brimvale-standin)
    brimvale_keep_openssl_to_the_end(account_standin_tests)
    # One process per test: the service address is read once per process.
    add_test(NAME account.standin_program COMMAND account_standin_tests
        --gtest_filter=StandInProgramSession.SignsInWithThePrintedCodeAndARestartFindsTheSessionRestored)
    add_test(NAME account.standin_program_restart COMMAND account_standin_tests
        --gtest_filter=StandInProgramSession.ARestartedStandInKeepsTheAccountItsSessionAndThisDevice)
    set_tests_properties(account.standin_program account.standin_program_restart PROPERTIES
        FIXTURES_REQUIRED keyring
        RESOURCE_LOCK keyring
        TIMEOUT 120
        ENVIRONMENT "${BRIMVALE_KEYRING_ENVIRONMENT}")
endif()
