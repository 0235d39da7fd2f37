# The internet link talks WebSocket to the signalling service; its tests run the stand-in
# service in-process on loopback.
target_link_libraries(brimvale_link PUBLIC Qt6::WebSockets)
target_link_libraries(link_tests PRIVATE $<TARGET_NAME_IF_EXISTS:brimvale_standin>)
