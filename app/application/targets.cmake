# The application tests that each need a keyring start one of their own (with-keyring, below the
# build tree) instead of taking turns on the keyring fixture's lock: on two loaded cores the tests
# that held that one lock ran one after another for over a quarter of an hour.
# COST starts the longest first in a fresh build tree, which has no timings of earlier runs, so
# they do not begin last and finish alone.
set(brimvale_app_with_keyring ${PROJECT_SOURCE_DIR}/testing/keyring/with-keyring)

# Sign-in with the real executable: an e-mail sign-in in the test process against the
# stand-in, then `brimvale` restoring the session from the test's own keyring; and a
# Google callback handed to the running instance (the test process) by a second start.
if(TARGET brimvale_standin)
    add_executable(app_sign_in_itest ${CMAKE_CURRENT_LIST_DIR}/sign_in_itest.cpp)
    target_link_libraries(app_sign_in_itest PRIVATE brimvale_app brimvale_standin brimvale_testing
                                                    brimvale_testing_gui_main Qt6::Test)
    target_compile_definitions(app_sign_in_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
    add_dependencies(app_sign_in_itest brimvale)
    # The typed sign-in shows the verification page in a web view, whose bundled Chromium deletes
    # some of its own objects through a base of another size, and talks to the service over TLS
    # (see account/CMakeLists.txt).
    brimvale_sanitizer_defaults(app_sign_in_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_sign_in_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_sign_in_itest)
    add_test(NAME app.signIn
        COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/app-sign-in
                ${PROJECT_SOURCE_DIR}/scripts/with-xvfb env QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
                $<TARGET_FILE:app_sign_in_itest>)
    set_tests_properties(app.signIn PROPERTIES TIMEOUT 240)
endif()

# Remote control end to end: this process is the controlling computer, showing the app's own
# "Remote devices" page and "remote-desktop" window; the host is remote-host-process on a desktop
# of its own (with-desktop) where remote-test-window reports what reaches it. Both sign in to
# the stand-in service in this process. The controller keeps its computers in a secret store, a
# keyring of each road's own. The app-host tests put the real
# `brimvale` in remote-host-process's place.
if(TARGET brimvale_standin AND TARGET remote-host-process)
    add_executable(remote-test-window ${PROJECT_SOURCE_DIR}/testing/remote_host/remote_test_window.cpp)
    target_link_libraries(remote-test-window PRIVATE Qt6::Widgets)

    add_executable(app_remote_control_itest ${CMAKE_CURRENT_LIST_DIR}/remote_control_itest.cpp)
    target_link_libraries(app_remote_control_itest PRIVATE brimvale_app brimvale_standin brimvale_testing
                                                           brimvale_testing_gui_main Qt6::Test)
    target_compile_definitions(app_remote_control_itest PRIVATE
        BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>"
        BRIMVALE_REMOTE_HOST_PROCESS="$<TARGET_FILE:remote-host-process>"
        BRIMVALE_REMOTE_TEST_WINDOW="$<TARGET_FILE:remote-test-window>"
        BRIMVALE_WITH_DESKTOP="${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop"
        BRIMVALE_KEYRING_SCRIPTS="${BRIMVALE_KEYRING_SCRIPTS}")
    add_dependencies(app_remote_control_itest brimvale remote-host-process remote-test-window)
    brimvale_sanitizer_defaults(app_remote_control_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_remote_control_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_remote_control_itest)
    # Each road's keyring is named by its number: the bus socket's path must stay short.
    set(road_index 0)
    foreach(road IN ITEMS RemoteControlEndToEndTest.Local RemoteControlOverTheInternetTest.Internet
                          RemoteControlWithoutASoundServerTest.NoSoundServer RemoteControlAppHostTest.AppHost
                          RemoteControlAppToAppTest.AppToApp
                          RemoteControlAppToAppTest.TheKeyboardAfterTheFirstConnectionAndReturnInThePicker
                          RemoteControlAppToAppTest.ASessionWindowClosedByTheWindowManagerGivesTheKeyboardBackToChooseContent
                          RemoteControlAppToAppFilesTest.AppToAppFiles
                          RemoteControlSessionWindowTest.AFilesSheetGoesWithItsSessionAndTheNextWindowTakesClicks
                          RemoteControlSessionWindowTest.TheHostEndingTheContentIsSaidInTheSessionWindow
                          RemoteControlSessionWindowTest.TheToolsPanelAtTheWindowsFirstSizeIsWholeAfterASend
                          RemoteControlAppHostTest.AFilesSheetOpenedAgainShowsOnlyTheSendErrorsOfItsOwnTime
                          RemoteControlAppHostSwitchesOffTest.HostSwitchesOff
                          RemoteControlOverTheInternetSwitchedOffTest.InternetSwitchedOff)
        string(REGEX REPLACE ".*\\." "" name ${road})
        string(TOLOWER ${name} name)
        math(EXPR road_index "${road_index} + 1")
        add_test(NAME app.remoteControl.${name}
            COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/rc${road_index}
                    ${PROJECT_SOURCE_DIR}/scripts/with-xvfb env QT_QPA_PLATFORM=xcb
                    $<TARGET_FILE:app_remote_control_itest> --gtest_filter=${road})
        set_tests_properties(app.remoteControl.${name} PROPERTIES TIMEOUT 300 COST 20)
    endforeach()
    # The same roads with the host's microphone on the private sound server of the fixture, whose
    # runtime folder the programs keep (as the fixture's environment gives it).
    foreach(road IN ITEMS RemoteControlWithASoundServerTest.WithSoundServer
                          RemoteControlAppHostWithASoundServerTest.AppHostWithSoundServer
                          RemoteControlAppHostWithASoundServerTest.AHostKilledWithTheMicrophoneOnGivesItsInputBackAtItsNextStart
                          RemoteControlAppHostEndsControlTest.HostEndsControl
                          RemoteControlAppToAppWithASoundServerTest.AppToAppWithSoundServer)
        string(REGEX REPLACE ".*\\." "" name ${road})
        string(TOLOWER ${name} name)
        math(EXPR road_index "${road_index} + 1")
        add_test(NAME app.remoteControl.${name}
            COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/rc${road_index}
                    ${PROJECT_SOURCE_DIR}/scripts/with-xvfb env QT_QPA_PLATFORM=xcb
                    XDG_RUNTIME_DIR=${BRIMVALE_PULSE_DIR}/runtime
                    $<TARGET_FILE:app_remote_control_itest> --gtest_filter=${road})
        set_tests_properties(app.remoteControl.${name} PROPERTIES
            FIXTURES_REQUIRED pulseaudio
            RESOURCE_LOCK pulseaudio
            TIMEOUT 300
            COST 20
            ENVIRONMENT "${BRIMVALE_PULSE_ENVIRONMENT}")
    endforeach()
endif()

# The PDF editor in the real application: this process is the running instance as main makes it,
# signed in to the stand-in; a second start of `brimvale` hands it a PDF, which is edited in its
# window and saved. The session's items live in a keyring of the test's own.
if(TARGET brimvale_standin)
    add_executable(app_pdf_flow_itest ${CMAKE_CURRENT_LIST_DIR}/pdf_flow_itest.cpp)
    target_link_libraries(app_pdf_flow_itest PRIVATE brimvale_app brimvale_standin brimvale_pdf_window_testsupport
                                                     brimvale_pdf_testsupport brimvale_testing brimvale_testing_gui_main Qt6::Test)
    target_compile_definitions(app_pdf_flow_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
    add_dependencies(app_pdf_flow_itest brimvale)
    brimvale_sanitizer_defaults(app_pdf_flow_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_pdf_flow_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_pdf_flow_itest)
    add_test(NAME app.pdfFlow
        COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/app-pdf-flow
                ${PROJECT_SOURCE_DIR}/scripts/with-xvfb env QT_QPA_PLATFORM=xcb $<TARGET_FILE:app_pdf_flow_itest>)
    set_tests_properties(app.pdfFlow PROPERTIES TIMEOUT 300)
endif()

# Every page of the main window running, in the application as main makes it, signed in to the
# stand-in, on a desktop with icewm (testing/desktop/with-desktop): the pages fit the window at its
# smallest size and at 1024 x 700 in both languages, follow a live change of language, and answer
# keys the X server delivers. The session's items live in a keyring of the test's own, so the test
# runs beside the others that need one. Its cases run in the file's order in one process: split
# in Google Test's shards (every fourth case to a process), a case failed that passes in that order.
if(TARGET brimvale_standin)
    add_executable(app_running_pages_itest ${CMAKE_CURRENT_LIST_DIR}/running_pages_itest.cpp
                                           ${PROJECT_SOURCE_DIR}/app/testsupport/signed_in_application.cpp
                                           ${PROJECT_SOURCE_DIR}/app/testsupport/running_app_steps.cpp)
    target_link_libraries(app_running_pages_itest PRIVATE brimvale_app brimvale_app_testsupport brimvale_standin
                                                          brimvale_pdf_testsupport brimvale_testing
                                                          brimvale_testing_gui_main Qt6::Test)
    # A second start hands the running test process a file.
    target_compile_definitions(app_running_pages_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
    add_dependencies(app_running_pages_itest brimvale)
    brimvale_sanitizer_defaults(app_running_pages_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_running_pages_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_running_pages_itest)
    # The cases that choose files in every page's dialogs and load large ones run beside the
    # rest, each part on a desktop and with a keyring of its own: together they outgrew the time
    # limit on two loaded cores. The sweeps of the web pages' file dialogs (with the choosers'
    # refusal of the app's own data folder) and of the API debugger's and the PDF editor's are
    # parts of their own for the same reason.
    set(running_pages_web_dialogs_filter
        RunningApplication.NoFileDialogOfTheWebPagesDeletesRenamesOrMovesWhatItLists:RunningApplication.EachChooserOfTheUsersFoldersRefusesTheAppsOwnDataFolderInItsRealDialog)
    set(running_pages_tool_dialogs_filter
        RunningApplication.NoFileDialogOfTheApiDebuggerOrThePdfEditorDeletesRenamesOrMovesWhatItLists)
    set(running_pages_files_filter
        RunningApplication.NoFileDialogOfThePagesDeletesRenamesOrMovesWhatItLists:RunningApplication.TwoLargeFilesChosenTogetherInTheDialogBothLoadAndNoFalseCountShows:RunningApplication.ACellClickedBeforeADialogClosedByEscapeIsTypedOverAfterIt)
    add_test(NAME app.runningPages
        COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/rp
                ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                $<TARGET_FILE:app_running_pages_itest>
                --gtest_filter=-${running_pages_files_filter}:${running_pages_web_dialogs_filter}:${running_pages_tool_dialogs_filter})
    set_tests_properties(app.runningPages PROPERTIES TIMEOUT 900 COST 400)
    add_test(NAME app.runningPages.files
        COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/rp-files
                ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                $<TARGET_FILE:app_running_pages_itest> --gtest_filter=${running_pages_files_filter})
    set_tests_properties(app.runningPages.files PROPERTIES TIMEOUT 900 COST 250)
    foreach(part web tool)
        add_test(NAME app.runningPages.${part}Dialogs
            COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/rp-${part}-dialogs
                    ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                    $<TARGET_FILE:app_running_pages_itest> --gtest_filter=${running_pages_${part}_dialogs_filter})
        set_tests_properties(app.runningPages.${part}Dialogs PROPERTIES TIMEOUT 900 COST 250)
    endforeach()
endif()

# The keyboard's model walked over every page of the running application (keyboard_walk_itest.cpp),
# in shards that run side by side: each on a desktop and with a keyring of its own.
if(TARGET brimvale_standin)
    add_executable(app_keyboard_walk_itest ${CMAKE_CURRENT_LIST_DIR}/keyboard_walk_itest.cpp
                                           ${PROJECT_SOURCE_DIR}/app/testsupport/signed_in_application.cpp
                                           ${PROJECT_SOURCE_DIR}/app/testsupport/running_app_steps.cpp)
    target_link_libraries(app_keyboard_walk_itest PRIVATE brimvale_app brimvale_app_testsupport brimvale_standin
                                                          brimvale_testing brimvale_testing_gui_main Qt6::Test)
    # A second start hands a document over to the walk's running application.
    target_compile_definitions(app_keyboard_walk_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
    add_dependencies(app_keyboard_walk_itest brimvale)
    brimvale_sanitizer_defaults(app_keyboard_walk_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_keyboard_walk_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_keyboard_walk_itest)
    foreach(shard RANGE 3)
        add_test(NAME app.keyboardWalk.${shard}
            COMMAND ${PROJECT_SOURCE_DIR}/testing/keyring/with-keyring
                    ${CMAKE_BINARY_DIR}/testing/kw${shard}
                    ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                    $<TARGET_FILE:app_keyboard_walk_itest> --gtest_filter=Pages/KeyboardWalkShard.*/${shard})
        set_tests_properties(app.keyboardWalk.${shard} PROPERTIES TIMEOUT 600 COST 200)
    endforeach()
    # Each with its cases, its keyring's folder and its cost:
    # - the keyboard after a window over the main window closes, reached as a user reaches it;
    set(handBacks_filter KeyboardHandBack.*)
    set(handBacks_keyring kwh)
    set(handBacks_cost 45)
    # - keys typed after each action that turns its control off or takes it away, and a word typed
    #   after each way into a page typed into;
    set(keysAfterActions_filter KeyboardWalkKeys.*)
    set(keysAfterActions_keyring kwk)
    set(keysAfterActions_cost 160)
    # - the questions that destroy, each on a page made to hold what it would destroy: Git's, and
    #   the tools' (the API debugger's, a recording's, the terminal's) in a shard of their own, with
    #   the lists' rows opened from the keyboard (the tools' pages already hold them then).
    set(questions_filter KeyboardWalk.ReturnAsAQuestionThatDestroysOpensDestroysNothing)
    set(questions_keyring kw-questions)
    set(questions_cost 15)
    set(toolQuestions_filter
        KeyboardWalk.ReturnAsAToolsQuestionThatDestroysOpensDestroysNothing:KeyboardWalk.RowsOfListsOpenFromTheKeyboardAndACancelledTaskDeleteLeavesTheTask)
    set(toolQuestions_keyring kw-toolQuestions)
    set(toolQuestions_cost 40)
    # The terminal's history fills only from zsh: its case runs with zsh as the login shell.
    set(toolQuestions_shell ${PROJECT_SOURCE_DIR}/testing/desktop/with-login-shell /usr/bin/zsh)
    # - with a screen reader listening, whose accessibility bridge holds every key and posts it
    #   again: the menu's Escape and a word at once, the questions, and a word typed at once as a
    #   dialog or a popover opens.
    set(withAScreenReader_filter
        KeyboardWalkKeys.AWordTypedAfterEscapeOnAMenuOpenedWithAClickGoesIntoTheField:KeyboardWalkKeys.AWordTypedAfterF10NeverQuitsAndWhatNamesNothingGoesIntoTheField:KeyboardWalk.ReturnAsAQuestionThatDestroysOpensDestroysNothing:KeyboardHandBack.AWordTypedAtOnceAfterReturnOnAButtonThatOpensADialogReachesItsField:KeyboardHandBack.AWordTypedAtOnceAfterReturnOnAButtonThatOpensAPopoverReachesItsField)
    set(withAScreenReader_keyring kw-reader)
    set(withAScreenReader_cost 80)
    set(withAScreenReader_reader BRIMVALE_WALK_WITH_A_SCREEN_READER=1)
    # - the API debugger's tables that edit each cell they make current, Tabbed through with a
    #   screen reader listening; Tab out of text boxes; arrows and the wheel on a closed choice.
    set(debuggerTables_filter
        KeyboardWalk.TabGoesThroughTheDebuggersTablesWithRowsAndReturnOnAddParameterEditsTheNewRow:KeyboardWalkKeys.TabMovesOnFromATextBoxThatIsNoCodeEditorAndShiftTabComesBack:KeyboardWalk.DownOnAClosedChoiceOpensItsListAndChangesNothing:KeyboardWalk.TheWheelOverAClosedChoiceScrollsThePageAndChangesNothing)
    set(debuggerTables_keyring kw-tables)
    set(debuggerTables_cost 15)
    # - Tab round and back over the pages whose tables hold rows and whose text boxes hold text,
    #   with a screen reader listening (the rounds above run without one).
    set(roundsWithAScreenReader_filter Pages/KeyboardWalkShard.*)
    set(roundsWithAScreenReader_keyring kw-rounds-reader)
    set(roundsWithAScreenReader_cost 200)
    set(roundsWithAScreenReader_reader BRIMVALE_WALK_WITH_A_SCREEN_READER=1
        KEYBOARD_WALK_PAGES=utility.apiClient,utility.downloads,sharedNote,translation)
    foreach(shard IN ITEMS handBacks keysAfterActions questions toolQuestions withAScreenReader debuggerTables
                           roundsWithAScreenReader)
        add_test(NAME app.keyboardWalk.${shard}
            COMMAND ${PROJECT_SOURCE_DIR}/testing/keyring/with-keyring
                    ${CMAKE_BINARY_DIR}/testing/${${shard}_keyring}
                    ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop ${${shard}_shell} env QT_QPA_PLATFORM=xcb
                    ${${shard}_reader} $<TARGET_FILE:app_keyboard_walk_itest> --gtest_filter=${${shard}_filter})
        set_tests_properties(app.keyboardWalk.${shard} PROPERTIES TIMEOUT 600 COST ${${shard}_cost})
    endforeach()
endif()

# The terminal page's keys from the X server (terminal_keys_itest.cpp): function, Alt and Ctrl keys
# reach the program as xterm sends them, Shift+PageUp scrolls the scrollback, htop and mc quit with F10, Ctrl+Tab leaves the terminal;
# on a desktop whose window manager leaves Alt and the function keys to the windows.
if(TARGET brimvale_standin)
    add_executable(app_terminal_keys_itest ${CMAKE_CURRENT_LIST_DIR}/terminal_keys_itest.cpp
                                           ${PROJECT_SOURCE_DIR}/app/testsupport/signed_in_application.cpp)
    target_link_libraries(app_terminal_keys_itest PRIVATE brimvale_app brimvale_app_testsupport brimvale_standin
                                                          brimvale_testing brimvale_testing_gui_main Qt6::Test)
    brimvale_sanitizer_defaults(app_terminal_keys_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_terminal_keys_itest)
    target_compile_definitions(app_terminal_keys_itest PRIVATE
        XTERM_CONTROL_KEYS="${PROJECT_SOURCE_DIR}/platform/terminal_engine/xterm_control_keys.tsv"
        XTERM_OTHER_KEYS="${PROJECT_SOURCE_DIR}/platform/terminal_engine/xterm_other_keys.tsv")
    brimvale_sanitizer_keep_libraries_loaded(app_terminal_keys_itest)
    add_test(NAME app.terminalKeys
        COMMAND ${PROJECT_SOURCE_DIR}/testing/keyring/with-keyring
                ${CMAKE_BINARY_DIR}/testing/terminal-keys
                ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop --program-keys env QT_QPA_PLATFORM=xcb
                $<TARGET_FILE:app_terminal_keys_itest>)
    set_tests_properties(app.terminalKeys PROPERTIES TIMEOUT 600)
endif()

# Office edits and a kill of the real application: `brimvale` is started for a LibreOffice
# document, its Word page is typed into over the web engine's DevTools protocol, the process is
# killed, and the next start offers the edits back. Each shard's session lives in a keyring of
# its own.
if(TARGET brimvale_standin)
    add_executable(app_office_draft_itest ${CMAKE_CURRENT_LIST_DIR}/office_draft_itest.cpp)
    target_link_libraries(app_office_draft_itest PRIVATE brimvale_app brimvale_standin brimvale_testing_devtools
                                                         brimvale_testing brimvale_testing_gui_main Qt6::Test)
    target_compile_definitions(app_office_draft_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
    add_dependencies(app_office_draft_itest brimvale)
    brimvale_sanitizer_defaults(app_office_draft_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_office_draft_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_office_draft_itest)
    # On a desktop with a window manager, so the application's window takes the keyboard focus.
    # Each case starts the application and its web engine several times, and all of them together
    # outlast any one limit on two loaded cores: Google Test's own shards split them, so a case
    # added to the file runs in one of them with nothing to list here.
    foreach(shard RANGE 0 2)
        add_test(NAME app.officeDraftAfterAKill.${shard}
            COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/od${shard}
                    ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                    QTWEBENGINE_DISABLE_SANDBOX=1 GTEST_TOTAL_SHARDS=3 GTEST_SHARD_INDEX=${shard}
                    $<TARGET_FILE:app_office_draft_itest>)
        set_tests_properties(app.officeDraftAfterAKill.${shard} PROPERTIES TIMEOUT 600 COST 90)
    endforeach()
endif()

# Every store file killed, filled and damaged for real (app/application/store_survival_itest.cpp):
# one ctest per row, each in a mount namespace of its own for the small file systems it fills.
# store-writer is the stores' own process that the kill rows stop with SIGKILL.
if(TARGET file_transfer_peer)
    add_executable(store-writer ${PROJECT_SOURCE_DIR}/testing/stores/store_writer.cpp)
    target_link_libraries(store-writer PRIVATE brimvale_canvas brimvale_notes brimvale_downloads brimvale_core)

    add_executable(app_store_survival_itest ${CMAKE_CURRENT_LIST_DIR}/store_survival_itest.cpp)
    target_link_libraries(app_store_survival_itest PRIVATE brimvale_app brimvale_testing brimvale_testing_gui_main
                                                           Qt6::Test)
    target_compile_definitions(app_store_survival_itest PRIVATE
        BRIMVALE_STORE_WRITER="$<TARGET_FILE:store-writer>"
        BRIMVALE_FILE_TRANSFER_PEER="$<TARGET_FILE:file_transfer_peer>"
        BRIMVALE_SHA256SUM_PROGRAM="${BRIMVALE_SHA256SUM}" BRIMVALE_JQ_PROGRAM="${BRIMVALE_JQ}")
    add_dependencies(app_store_survival_itest store-writer file_transfer_peer)
    brimvale_sanitizer_defaults(app_store_survival_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_store_survival_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_store_survival_itest)
    foreach(row IN ITEMS DownloadsQueueDamaged DownloadsSettingsDamaged DownloadsQueueKilled DownloadsStoreFull
                         SettingsTruncated SettingsKilled TerminalLayoutDamaged TerminalLayoutReadOnly
                         CanvasDocumentDamaged
                         CanvasDocumentKilled TasksSnapshotDamaged TasksSnapshotUnreadable TasksFolderReadOnly
                         OfficeSaveKilled
                         OfficeFirstSaveKilled OfficeSaveSyncsBeforeItIsPutInPlace OfficeSaveFull OfficeLibraryReadOnly
                         NoteDraftsKilled
                         FileTransferFull ApiDebuggerLibraryFull CaptureHistoryFull
                         DownloadsListWrittenOnceThereIsRoom TerminalLayoutWrittenOnceThereIsRoom
                         CommandHistoryWrittenOnceThereIsRoom SettingsWrittenOnceThereIsRoom
                         RecordingDiskFull)
        add_test(NAME app.stores.${row}
            COMMAND ${PROJECT_SOURCE_DIR}/testing/fixtures/in-private-mounts
                    ${PROJECT_SOURCE_DIR}/scripts/with-xvfb env QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
                    $<TARGET_FILE:app_store_survival_itest>
                    --gtest_filter=Stores/StoreRows.KeepsWhatTheUserHadAndSaysWhatHappened/${row})
        set_tests_properties(app.stores.${row} PROPERTIES TIMEOUT 240)
    endforeach()
endif()

# scripts/run as a user without a desktop session runs it, from the tree built here: stopped with
# SIGTERM it must stop the application and the stand-in, Xvfb, session bus and keyring it started,
# and leave nothing of its own in the temporary folder, with a runtime folder and without one.
if(TARGET brimvale_standin)
    add_executable(app_run_script_itest ${CMAKE_CURRENT_LIST_DIR}/run_script_itest.cpp)
    target_link_libraries(app_run_script_itest PRIVATE brimvale_testing brimvale_testing_main)
    target_compile_definitions(app_run_script_itest PRIVATE
        BRIMVALE_RUN_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/run" BRIMVALE_BUILD_DIR="${PROJECT_BINARY_DIR}")
    add_dependencies(app_run_script_itest brimvale brimvale-standin)
    add_test(NAME app.runScriptStopsOnSigterm COMMAND app_run_script_itest)
    set_tests_properties(app.runScriptStopsOnSigterm PROPERTIES TIMEOUT 480)
endif()

# What assistive tools read of the running application's pages over AT-SPI: roles and names of
# its parts, and which control each hand-over of the keyboard announces. On a desktop and with a
# keyring of its own; the screen reader's log starts the accessibility bus on the keyring's bus.
if(TARGET brimvale_standin)
    add_executable(app_accessible_names_itest ${CMAKE_CURRENT_LIST_DIR}/accessible_names_itest.cpp
                                              ${PROJECT_SOURCE_DIR}/app/testsupport/signed_in_application.cpp
                                              ${PROJECT_SOURCE_DIR}/app/testsupport/running_app_steps.cpp)
    target_link_libraries(app_accessible_names_itest PRIVATE brimvale_app brimvale_app_testsupport brimvale_standin
                                                             brimvale_testing brimvale_testing_gui_main Qt6::Test)
    brimvale_sanitizer_defaults(app_accessible_names_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_accessible_names_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_accessible_names_itest)
    add_test(NAME app.accessibleNames
        COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/an
                ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                $<TARGET_FILE:app_accessible_names_itest>)
    set_tests_properties(app.accessibleNames PROPERTIES TIMEOUT 600 COST 200)
endif()

# The main window's size and place kept over a restart: the real `brimvale` started, resized and
# moved through the X server, quit by a signal and started again on a desktop with icewm.
add_executable(app_window_frame_itest ${CMAKE_CURRENT_LIST_DIR}/window_frame_itest.cpp)
target_link_libraries(app_window_frame_itest PRIVATE brimvale_app brimvale_testing brimvale_testing_gui_main Qt6::Test)
target_compile_definitions(app_window_frame_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
add_dependencies(app_window_frame_itest brimvale)
# The test's own process only reads the X server: without OpenGL it loads no Mesa driver, whose
# unloading at exit hides the pointers it holds from the leak checker.
add_test(NAME app.windowFrame
    COMMAND ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
            QT_XCB_GL_INTEGRATION=none $<TARGET_FILE:app_window_frame_itest>)
set_tests_properties(app.windowFrame PROPERTIES TIMEOUT 600)
# Every control that can take the keyboard on every page, and in the windows the pages open, read
# over AT-SPI as a screen reader that has just started reads it (keyboard_controls_names_itest.cpp),
# in shards that run side by side: each on a desktop and with a keyring of its own.
if(TARGET brimvale_standin)
    add_executable(app_keyboard_controls_names_itest ${CMAKE_CURRENT_LIST_DIR}/keyboard_controls_names_itest.cpp
                                                     ${PROJECT_SOURCE_DIR}/app/testsupport/signed_in_application.cpp
                                                     ${PROJECT_SOURCE_DIR}/app/testsupport/running_app_steps.cpp)
    target_link_libraries(app_keyboard_controls_names_itest PRIVATE brimvale_app brimvale_app_testsupport
                                                                    brimvale_standin brimvale_testing
                                                                    brimvale_testing_gui_main Qt6::Test)
    brimvale_sanitizer_defaults(app_keyboard_controls_names_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_keyboard_controls_names_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_keyboard_controls_names_itest)
    foreach(shard RANGE 3)
        add_test(NAME app.keyboardControlNames.${shard}
            COMMAND ${PROJECT_SOURCE_DIR}/testing/keyring/with-keyring
                    ${CMAKE_BINARY_DIR}/testing/kn${shard}
                    ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                    $<TARGET_FILE:app_keyboard_controls_names_itest> --gtest_filter=Pages/KeyboardControlNames.*/${shard})
        # Each page is walked with Tab as well: a shard took up to 460 s on two loaded cores.
        set_tests_properties(app.keyboardControlNames.${shard} PROPERTIES TIMEOUT 900)
    endforeach()
endif()

# The files users bring to the office pages of the real application (office_files_itest.cpp), in a
# keyring of its own and on a desktop with a window manager, so the window takes the keyboard.
if(TARGET brimvale_standin)
    add_executable(app_office_files_itest ${CMAKE_CURRENT_LIST_DIR}/office_files_itest.cpp)
    target_link_libraries(app_office_files_itest PRIVATE brimvale_app brimvale_standin brimvale_testing_devtools
                                                         brimvale_testing brimvale_testing_gui_main Qt6::Test)
    target_compile_definitions(app_office_files_itest PRIVATE BRIMVALE_EXECUTABLE="$<TARGET_FILE:brimvale>")
    add_dependencies(app_office_files_itest brimvale)
    brimvale_sanitizer_defaults(app_office_files_itest new_delete_type_mismatch=0)
    brimvale_keep_openssl_to_the_end(app_office_files_itest)
    brimvale_sanitizer_keep_libraries_loaded(app_office_files_itest)
    add_test(NAME app.officeFiles
        COMMAND ${brimvale_app_with_keyring} ${CMAKE_BINARY_DIR}/testing/office-files
                ${PROJECT_SOURCE_DIR}/testing/desktop/with-desktop env QT_QPA_PLATFORM=xcb
                QTWEBENGINE_DISABLE_SANDBOX=1 $<TARGET_FILE:app_office_files_itest>)
    set_tests_properties(app.officeFiles PROPERTIES TIMEOUT 600 COST 40)
endif()
