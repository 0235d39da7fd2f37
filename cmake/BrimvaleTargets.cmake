# Conventions shared by every area: warnings are errors for our code, sanitizers on request,
# one static library per area folder and one GoogleTest executable beside it.

add_library(brimvale_options INTERFACE)
# The GCC builds judge warnings; the fuzz build under Clang leaves them to those builds, since
# another compiler's own warnings must not stop a target that builds for its replay.
if(NOT BRIMVALE_FUZZ_BUILD)
    target_compile_options(brimvale_options INTERFACE
        -Wall -Wextra -Wpedantic $<$<BOOL:${BRIMVALE_WARNINGS_AS_ERRORS}>:-Werror>
        -Wshadow=local -Wnon-virtual-dtor -Wold-style-cast -Wcast-qual -Wformat=2
        -Wimplicit-fallthrough -Wno-missing-field-initializers)
endif()
target_compile_definitions(brimvale_options INTERFACE
    QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_include_directories(brimvale_options INTERFACE ${PROJECT_SOURCE_DIR})
# __FILE__ (in every test assertion) names files relative to the checkout, so a file compiled in
# one clone is the same for the compiler cache in another.
target_compile_options(brimvale_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# GCC 12 at -Og reports std::variant and std::optional members of Qt types as "maybe
# uninitialized" where they cannot be; the -O2 builds keep the check.
target_compile_options(brimvale_options INTERFACE $<$<CONFIG:Test>:-Wno-maybe-uninitialized>)

# A unity batch includes its .cpp files, and GCC then takes a coroutine frame or class of one of
# them that holds an anonymous-namespace type for a header's, which it warns about.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(brimvale_options INTERFACE -Wno-subobject-linkage)
endif()

if(BRIMVALE_SANITIZE)
    target_compile_options(brimvale_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    # Each of the ~145 test programs carries the debug information of every library it links
    # (44 GB of programs in all); compressed, the largest is 13 % smaller, and the sanitizers'
    # reports still read its files and lines.
    target_link_options(brimvale_options INTERFACE -fsanitize=address,undefined
        -Wl,--compress-debug-sections=zlib)
endif()

# Every file of every library carries libFuzzer's coverage counters and both sanitizers. UBSan's
# function-type check is left out: Clang 14 cannot emit its prologue data beside a coroutine's
# split functions ("Cannot represent a difference across sections"), and the rest of UBSan and
# the coverage counters then build in coroutine files too.
# BRIMVALE_FUZZ_OPTIMIZATION: -O1 for fuzzing; CI's check that every target builds uses -O0,
# which halves the compile time and builds the same code.
# BRIMVALE_FUZZ_DEBUG_INFO: full for fuzzing, where a finding is debugged; the check keeps line
# tables only, enough for a sanitizer's report to name file and line, in about 5 % less time.
if(BRIMVALE_FUZZ_BUILD)
    set(BRIMVALE_FUZZ_OPTIMIZATION "-O1" CACHE STRING "Optimisation of the fuzz build")
    set(BRIMVALE_FUZZ_DEBUG_INFO "-g" CACHE STRING "Debug information of the fuzz build")
    set(brimvale_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
        -fno-sanitize-recover=undefined -fno-omit-frame-pointer ${BRIMVALE_FUZZ_DEBUG_INFO}
        ${BRIMVALE_FUZZ_OPTIMIZATION} -w)
    target_compile_options(brimvale_options INTERFACE ${brimvale_fuzz_flags})
    # Each of the ~145 test programs carries the debug information of every library it links
    # (44 GB of programs in all); compressed, the largest is 13 % smaller, and the sanitizers'
    # reports still read its files and lines.
    target_link_options(brimvale_options INTERFACE -fsanitize=address,undefined
        -Wl,--compress-debug-sections=zlib)
endif()

# Adds a source generated from `content` to the target; the sanitizer-build settings below are
# such sources.
function(brimvale_generated_source target name content)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "${content}" @ONLY)
    target_sources(${target} PRIVATE ${source})
endfunction()

# brimvale_sanitizer_defaults(target option...)
# Options the AddressSanitizer runtime of one program starts with (ASAN_OPTIONS given at run time
# still add to them). Only in the sanitizer build; every caller says why its program needs them.
function(brimvale_sanitizer_defaults target)
    if(NOT BRIMVALE_SANITIZE)
        return()
    endif()
    list(JOIN ARGN ":" options)
    brimvale_generated_source(${target} sanitizer_defaults
        "extern \"C\" __attribute__((visibility(\"default\"), used)) const char* __asan_default_options() {\n    return \"${options}\";\n}\n")
endfunction()

# brimvale_sanitizer_keep_libraries_loaded(target)
# In the sanitizer build the program's dlclose leaves every library loaded. Mesa unloads its GL
# driver before the leak check at exit, and what the driver's globals still held is then reported
# as a leak in an unknown module, which no suppression can name; kept loaded, it is still held.
function(brimvale_sanitizer_keep_libraries_loaded target)
    if(NOT BRIMVALE_SANITIZE)
        return()
    endif()
    brimvale_generated_source(${target} keep_libraries_loaded
        "extern \"C\" __attribute__((visibility(\"default\"), used)) int dlclose(void*) {\n    return 0;\n}\n")
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
endfunction()

# brimvale_keep_openssl_to_the_end(target)
# OpenSSL is told not to tear itself down at exit, in every build. A thread that drew random bytes
# frees its own generators in a thread-exit handler, and Qt's wait() returns before that handler
# runs: a handler that runs while OpenSSL's own cleanup frees the same state crashes the process
# as it exits (one run in a few hundred of a TLS test under load), and one that comes after the
# cleanup is dropped, which the sanitizer reports as a leak. Left up, OpenSSL runs every such
# handler. Every area's tests have it; a program of its own that runs TLS or DTLS on a thread
# asks for it.
function(brimvale_keep_openssl_to_the_end target)
    brimvale_generated_source(${target} keep_openssl_to_the_end
        "#include <openssl/crypto.h>\n\n__attribute__((constructor(101))) static void keepOpenSslToTheEnd() {\n    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);\n}\n")
    target_link_libraries(${target} PRIVATE OpenSSL::Crypto)
endfunction()

# The name it had when it applied to the sanitizer build only.
function(brimvale_sanitizer_keep_openssl_to_the_end target)
    brimvale_keep_openssl_to_the_end(${target})
endfunction()

# brimvale_source_definitions(target source definition...)
# Definitions that hold a path of this checkout go on the one source that reads them, outside the
# unity batches: on the whole target they would change every file's compile command from one clone
# to the next, and the compiler cache could reuse nothing of the target.
function(brimvale_source_definitions target source)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_DEFINITIONS "${ARGN}" SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# brimvale_area(name [GUI] [OWN_DESKTOP] DIRS dirs... LIBS libs... TEST_LIBS libs... TEST_PROPERTIES props...)
# Every *.cpp below the listed folders goes into the area's static library, every *_test.cpp
# into the area's test executable; new files are picked up at the next build. *_itest.cpp files
# are integration tests that need a fixture: the area's CMakeLists adds them by name.
# OWN_DESKTOP: each test process runs on a desktop of its own (testing/desktop/with-desktop), for
# tests that check the keyboard focus or window activation, which the display has only one of:
# on the shared display another test's window takes them.
function(brimvale_area name)
    cmake_parse_arguments(ARG "GUI;OWN_DESKTOP" "" "DIRS;EXCLUDE_DIRS;LIBS;TEST_LIBS;TEST_PROPERTIES" ${ARGN})
    set(lib_sources)
    set(test_sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
        # Sub-folders that are areas of their own (EXCLUDE_DIRS) stay out of this one.
        foreach(excluded IN LISTS ARG_EXCLUDE_DIRS)
            list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(\\./)?${excluded}/")
        endforeach()
        foreach(file IN LISTS found)
            if(file MATCHES "_test\\.cpp$")
                list(APPEND test_sources ${file})
            elseif(file MATCHES "_itest\\.cpp$")
                # Integration tests that need a daemon fixture: the area builds them itself.
            else()
                list(APPEND lib_sources ${file})
            endif()
        endforeach()
    endforeach()

    add_library(brimvale_${name} STATIC ${lib_sources})
    target_link_libraries(brimvale_${name} PUBLIC brimvale_options ${ARG_LIBS})

    if(test_sources)
        add_executable(${name}_tests ${test_sources})
        if(ARG_GUI)
            set(test_main brimvale_testing_gui_main)
        else()
            set(test_main brimvale_testing_main)
        endif()
        target_link_libraries(${name}_tests PRIVATE brimvale_${name} ${test_main} ${ARG_TEST_LIBS})
        brimvale_keep_openssl_to_the_end(${name}_tests)
        if(ARG_OWN_DESKTOP)
            set_target_properties(${name}_tests PROPERTIES
                CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop)
        endif()
        brimvale_discover_suites(${name}_tests PREFIX "${name}." PROPERTIES ${ARG_TEST_PROPERTIES})
    endif()
endfunction()
