# The login screen over a secret store that cannot be used, with the real vault on a private
# gnome-keyring and the stand-in service: once with the daemon stopped (no Secret Service on the
# bus), once over a keyring that was never opened (no default collection). One process per case,
# each with its own fixture; the process decides its service once.
if(TARGET brimvale_standin)
    add_executable(account_secret_store_itest ${CMAKE_CURRENT_LIST_DIR}/signin/secret_store_failure_itest.cpp)
    target_link_libraries(account_secret_store_itest PRIVATE brimvale_account_views brimvale_standin
                                                             brimvale_testing brimvale_testing_gui_main)
    target_compile_definitions(account_secret_store_itest PRIVATE
        BRIMVALE_KEYRING_SCRIPTS="${BRIMVALE_KEYRING_SCRIPTS}")
    brimvale_sanitizer_defaults(account_secret_store_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(account_secret_store_itest)
    brimvale_sanitizer_keep_libraries_loaded(account_secret_store_itest)
    add_test(NAME account.secretStore.noService COMMAND account_secret_store_itest
        --gtest_filter=UnusableSecretStore.NoSecretServiceOnTheBusIsNamedAndTheStoredSessionSurvives)
    set_tests_properties(account.secretStore.noService PROPERTIES
        FIXTURES_REQUIRED keyring
        RESOURCE_LOCK keyring
        TIMEOUT 180
        ENVIRONMENT "${BRIMVALE_KEYRING_ENVIRONMENT};QTWEBENGINE_DISABLE_SANDBOX=1")
    add_test(NAME account.secretStore.noDefaultCollection COMMAND account_secret_store_itest
        --gtest_filter=UnusableSecretStore.AKeyringWithoutADefaultCollectionIsNamedAndNothingIsWritten)
    set_tests_properties(account.secretStore.noDefaultCollection PROPERTIES
        FIXTURES_REQUIRED keyring_fresh
        RESOURCE_LOCK keyring_fresh
        TIMEOUT 180
        ENVIRONMENT "${BRIMVALE_FRESH_KEYRING_ENVIRONMENT};QTWEBENGINE_DISABLE_SANDBOX=1")
endif()
