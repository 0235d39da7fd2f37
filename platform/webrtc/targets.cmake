
# The interop tests against WebRTC stacks of their own, each in a second process: aiortc, and
# Chromium's (headless, on a page of ours). Debian's python3-aiortc belongs to the system
# interpreter, whatever python3 comes first on PATH. scripts/setup installs both; a missing
# Chromium fails its test instead of skipping it.
set(BRIMVALE_SYSTEM_PYTHON /usr/bin/python3)
find_program(BRIMVALE_CHROMIUM NAMES chromium chromium-browser)
if(NOT BRIMVALE_CHROMIUM)
    set(BRIMVALE_CHROMIUM "")
endif()
set(outside_peers ${PROJECT_SOURCE_DIR}/testing/webrtc)
add_executable(webrtc_interop_itests
    ${CMAKE_CURRENT_LIST_DIR}/webrtc_interop_itest.cpp
    ${outside_peers}/outside_webrtc_peers.cpp
    ${outside_peers}/outside_webrtc_peers.h)
target_link_libraries(webrtc_interop_itests PRIVATE
    brimvale_webrtc brimvale_testing_main brimvale_testing Qt6::WebSockets)
target_compile_definitions(webrtc_interop_itests PRIVATE
    BRIMVALE_SYSTEM_PYTHON="${BRIMVALE_SYSTEM_PYTHON}"
    BRIMVALE_AIORTC_PEER="${outside_peers}/aiortc_peer.py"
    BRIMVALE_CHROMIUM="${BRIMVALE_CHROMIUM}"
    BRIMVALE_CHROMIUM_PEER_PAGE="${outside_peers}/chromium_peer.html")
# GStreamer's DTLS draws random bytes on its streaming threads, which may end as the process does.
brimvale_keep_openssl_to_the_end(webrtc_interop_itests)
add_test(NAME webrtc.aiortc_interop COMMAND webrtc_interop_itests --gtest_filter=*/Aiortc)
# A browser looks names up and searches for cast devices by itself: it runs in a network
# namespace whose only interface is loopback (root, as for the discovery fixture).
add_test(NAME webrtc.chromium_interop
    COMMAND ${PROJECT_SOURCE_DIR}/testing/webrtc/in-loopback-namespace.sh
            $<TARGET_FILE:webrtc_interop_itests> --gtest_filter=*/Chromium)
set_tests_properties(webrtc.aiortc_interop webrtc.chromium_interop PROPERTIES TIMEOUT 180)
