# Run by ctest (through a test include file written by brimvale_discover_suites): lists the
# program's suites and adds one test per suite. The list is kept beside the program and made
# again only when the program is newer than it.
function(brimvale_add_suites exe emulator prefix workdir list_file props)
    if(NOT EXISTS "${exe}")
        # Not built: one test that fails and says so, rather than tests silently missing.
        add_test("${prefix}NOT_BUILT" "${CMAKE_COMMAND}" -E echo "${exe} was not built")
        set_tests_properties("${prefix}NOT_BUILT" PROPERTIES WILL_FAIL ON)
        return()
    endif()
    if(NOT EXISTS "${list_file}" OR "${exe}" IS_NEWER_THAN "${list_file}")
        execute_process(COMMAND ${emulator} "${exe}" --gtest_list_tests
            WORKING_DIRECTORY "${workdir}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
            RESULT_VARIABLE status)
        set(content "")
        set(emu "")
        if(emulator)
            set(emu "[==[${emulator}]==]")
        endif()
        if(NOT status EQUAL 0)
            # Listing failed: the test of that name runs the listing again and shows why.
            string(APPEND content "add_test([==[${prefix}LISTING]==] ${emu} [==[${exe}]==] --gtest_list_tests)\n")
        else()
            string(REPLACE "\n" ";" lines "${listing}")
            foreach(line IN LISTS lines)
                # Suites start at the line's beginning and end with a dot; cases are indented.
                if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
                    set(suite "${CMAKE_MATCH_1}")
                    if(suite MATCHES "^DISABLED_|/DISABLED_")
                        continue()
                    endif()
                    set(name "${prefix}${suite}")
                    string(APPEND content
                        "add_test([==[${name}]==] ${emu} [==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
                        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]${props})\n")
                endif()
            endforeach()
        endif()
        file(WRITE "${list_file}" "${content}")
    endif()
    include("${list_file}")
endfunction()
