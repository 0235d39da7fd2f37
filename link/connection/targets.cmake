# Local links against real peers: a peer program in a second process, OpenSSL's s_client and
# s_server as outside peers. Loopback only; every test picks free ports.
add_executable(tolm_peer ${CMAKE_CURRENT_LIST_DIR}/tolm_peer_itest.cpp)
target_link_libraries(tolm_peer PRIVATE brimvale_link)
# TLS runs on the network thread, which ends as the process does.
brimvale_keep_openssl_to_the_end(tolm_peer)

find_program(BRIMVALE_OPENSSL openssl REQUIRED)
add_executable(link_connection_itests ${CMAKE_CURRENT_LIST_DIR}/tolm_connection_itest.cpp)
target_link_libraries(link_connection_itests PRIVATE brimvale_link brimvale_testing_main brimvale_testing)
target_compile_definitions(link_connection_itests PRIVATE
    BRIMVALE_TOLM_PEER="$<TARGET_FILE:tolm_peer>" BRIMVALE_OPENSSL_PROGRAM="${BRIMVALE_OPENSSL}")
add_dependencies(link_connection_itests tolm_peer)
brimvale_keep_openssl_to_the_end(link_connection_itests)
gtest_discover_tests(link_connection_itests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "link."
    PROPERTIES TIMEOUT 120)
