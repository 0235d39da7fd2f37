# The internet link talks WebSocket to the signalling service; its tests run the stand-in
# service in-process on loopback.
target_link_libraries(brimvale_link PUBLIC Qt6::WebSockets)
target_link_libraries(link_tests PRIVATE $<TARGET_NAME_IF_EXISTS:brimvale_standin>)

# Two devices as processes of their own: `internet_peer` signs in to the stand-in (hosted by the
# test on loopback), keeps its items in a secret store on a session bus of its own and links to
# the other over a real data channel on 127.0.0.1. Each test starts and stops the two desktops
# (bus and keyring) it needs with the keyring fixture's scripts.
if(TARGET brimvale_standin)
    add_executable(internet_peer ${CMAKE_CURRENT_LIST_DIR}/internet_peer_itest.cpp)
    target_link_libraries(internet_peer PRIVATE brimvale_link)
    brimvale_keep_openssl_to_the_end(internet_peer)

    add_executable(internet_link_itests ${CMAKE_CURRENT_LIST_DIR}/internet_link_itest.cpp)
    target_link_libraries(internet_link_itests PRIVATE
        brimvale_link brimvale_standin brimvale_testing brimvale_testing_main)
    target_compile_definitions(internet_link_itests PRIVATE
        BRIMVALE_INTERNET_PEER="$<TARGET_FILE:internet_peer>"
        BRIMVALE_KEYRING_SCRIPTS="${BRIMVALE_KEYRING_SCRIPTS}")
    add_dependencies(internet_link_itests internet_peer)
    brimvale_keep_openssl_to_the_end(internet_link_itests)
    gtest_discover_tests(internet_link_itests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX "link.internet."
        PROPERTIES TIMEOUT 300)
endif()
