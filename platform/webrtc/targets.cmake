# webrtcbin's library calls its own interface unstable; we build against the one Debian ships.
target_compile_definitions(brimvale_webrtc PUBLIC GST_USE_UNSTABLE_API)
