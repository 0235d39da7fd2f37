# Under the leak checker: GStreamer's DTLS draws random bytes on its streaming threads, and
# OpenSSL's per-thread generators of such a thread can outlive its exit handler at process end
# (testing/lsan.supp names them). The default fast unwinder stops inside libcrypto, before the
# frames that name them, so programs with real peer connections keep whole allocation stacks.
brimvale_sanitizer_defaults(webrtc_tests fast_unwind_on_malloc=0)

# The interop test against aiortc, a WebRTC stack of its own, in a second process. Debian's
# python3-aiortc belongs to the system interpreter, whatever python3 comes first on PATH.
set(BRIMVALE_SYSTEM_PYTHON /usr/bin/python3)
add_executable(webrtc_aiortc_itests ${CMAKE_CURRENT_LIST_DIR}/aiortc_interop_itest.cpp)
target_link_libraries(webrtc_aiortc_itests PRIVATE brimvale_webrtc brimvale_testing_main brimvale_testing)
target_compile_definitions(webrtc_aiortc_itests PRIVATE
    BRIMVALE_SYSTEM_PYTHON="${BRIMVALE_SYSTEM_PYTHON}"
    BRIMVALE_AIORTC_PEER="${CMAKE_CURRENT_LIST_DIR}/aiortc_peer.py")
brimvale_sanitizer_defaults(webrtc_aiortc_itests fast_unwind_on_malloc=0)
add_test(NAME webrtc.aiortc_interop COMMAND webrtc_aiortc_itests)
set_tests_properties(webrtc.aiortc_interop PROPERTIES TIMEOUT 180)
