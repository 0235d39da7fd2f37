# brimvale_discover_suites(target PREFIX prefix [PROPERTIES props...])
# Registers one CTest test per GoogleTest suite of `target` ("<prefix><Suite>", run with
# --gtest_filter=<Suite>.*), listed when ctest starts, as gtest_discover_tests does per case.
# Starting a test program costs more than most of its cases take (loading Qt and the whole
# stack, making the application object), so one process per suite rather than per case halves
# the suite's time on two cores; cases of a suite share a process, as they do in a plain run of
# the program. The target's CROSSCOMPILING_EMULATOR, if any, wraps both the listing and the runs.
set(BRIMVALE_ADD_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/brimvale_add_suites.cmake)

function(brimvale_discover_suites target)
    cmake_parse_arguments(ARG "" "PREFIX" "PROPERTIES" ${ARGN})
    # Properties come as pairs of name and value; each value is written as a bracket argument so
    # the generated file reads it back whole.
    set(props "")
    list(LENGTH ARG_PROPERTIES count)
    set(index 0)
    while(index LESS count)
        list(GET ARG_PROPERTIES ${index} key)
        math(EXPR value_index "${index} + 1")
        list(GET ARG_PROPERTIES ${value_index} value)
        string(APPEND props " ${key} [==[${value}]==]")
        math(EXPR index "${index} + 2")
    endwhile()

    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
    file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"include([==[${BRIMVALE_ADD_SUITES_SCRIPT}]==])
brimvale_add_suites(
    [==[$<TARGET_FILE:${target}>]==]
    [==[$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>]==]
    [==[${ARG_PREFIX}]==]
    [==[${CMAKE_CURRENT_BINARY_DIR}]==]
    [==[${base}_list.cmake]==]
    [=[${props}]=])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()
