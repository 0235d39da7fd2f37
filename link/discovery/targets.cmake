# Discovery and advertising through real avahi-daemons of the "avahi" fixture. Its own
# executable, so the other link tests do not wait on the fixture.
add_executable(link_discovery_avahi_tests ${CMAKE_CURRENT_LIST_DIR}/local_device_discovery_itest.cpp)
target_link_libraries(link_discovery_avahi_tests PRIVATE brimvale_link brimvale_testing brimvale_testing_main)
add_test(NAME link.discovery.avahi COMMAND link_discovery_avahi_tests)
set_tests_properties(link.discovery.avahi PROPERTIES
    FIXTURES_REQUIRED avahi
    RESOURCE_LOCK avahi
    TIMEOUT 180
    ENVIRONMENT "${BRIMVALE_AVAHI_ENVIRONMENT}")
