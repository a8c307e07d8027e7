# One static library per folder; every C++ target shares one precompiled header of Qt and the
# standard library, so a full build stays fast on two cores. Only the window libraries and the
# test programs run moc: elsewhere it would only compile an empty file per target.

function(nutricon_use_pch target)
  target_precompile_headers(${target} REUSE_FROM nutricon_pch)
endfunction()
# The same for a target that links no window library.
function(nutricon_use_core_pch target)
  target_precompile_headers(${target} REUSE_FROM nutricon_pch_core)
endfunction()
# Test code: no optimization, and the precompiled header with GoogleTest made the same way.
# Joined into units, a test file's fixture reads to the compiler as a header's, whose fields of
# the file's own types it would warn about.
function(nutricon_test_code target)
  target_compile_options(${target} PRIVATE -O0 -Wno-subobject-linkage)
  target_precompile_headers(${target} REUSE_FROM nutricon_pch_test)
endfunction()

# nutricon_library(<name> [QT Core|Gui] SOURCES ... [DEPENDS ...]): QT Core for logic that
# reaches the user only through common/'s message interface, QT Gui for a layer that needs
# fonts or the desktop inside but offers a Core interface; windows otherwise (Widgets), the
# only libraries whose classes may declare Q_OBJECT.
# A library's sources are compiled a few to a unit: each unit reads the precompiled header and
# the project's own headers once for several files, which is most of a small file's compile.
function(nutricon_library name)
  cmake_parse_arguments(ARG "" "QT" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_QT STREQUAL "Core")
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPENDS})
    nutricon_use_core_pch(${name})
  elseif(ARG_QT STREQUAL "Gui")
    # Gui stays inside: the layer's own interface is Qt Core.
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPENDS} PRIVATE Qt6::Gui)
    nutricon_use_core_pch(${name})
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPENDS})
    nutricon_use_pch(${name})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# nutricon_test(<name> SOURCES ... DEPENDS ...): a GoogleTest executable run by ctest,
# windows on Qt's offscreen platform (the locale is the runner's: tools/test runs the suite under
# the users' own, ru_RU.UTF-8).
# The code under test keeps the build's optimization; the test code itself is compiled
# without it and a few files to a unit (it is mostly assertions, which optimizing only slows
# down), over a precompiled header that holds GoogleTest as well (tests/CMakeLists.txt).
function(nutricon_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nutricon_test_support ${ARG_DEPENDS})
  nutricon_test_code(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# nutricon_test_folder(<name> DEPENDS ... [SOURCES ...]): every *_test.cpp of the calling
# folder in one test program. One program per folder keeps the build to a few links; ctest
# still runs each test in its own process, and a GoogleTest filter runs one test by hand.
function(nutricon_test_folder name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  file(GLOB folder_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  nutricon_test(${name} SOURCES ${folder_tests} ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
endfunction()

# nutricon_test_without_utf8_locale(<program> [FILTER <GoogleTest filter>]): runs the tests of
# the program once more under the C locale and once with no locale variable at all, as a service
# or a minimal install starts the program: what it reads and writes must not depend on either.
function(nutricon_test_without_utf8_locale program)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  set(arguments)
  if(ARG_FILTER)
    set(arguments --gtest_filter=${ARG_FILTER})
  endif()
  add_test(NAME ${program}.UnderTheCLocale COMMAND ${program} ${arguments})
  set_tests_properties(${program}.UnderTheCLocale PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C;LC_ALL=C")
  add_test(NAME ${program}.WithoutLocale COMMAND ${program} ${arguments})
  set_tests_properties(${program}.WithoutLocale PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION
      "LANG=unset:;LANGUAGE=unset:;LC_ALL=unset:;LC_CTYPE=unset:;LC_MESSAGES=unset:")
endfunction()

# nutricon_test_in_users_faces(<program> TESTS <GoogleTest filter>...): runs the paper checks of
# the program once more in the faces the users' office suite prints Arial and Times New Roman in
# (Liberation, tests/support/fonts-liberation.conf), each filter an entry of its own named by its
# positive part, <program>.<tests>.InUsersFaces, so that they run side by side with the rest. The
# other tests, and these too, run in URW base35 (tests/support/fonts-urw.conf): a printout must
# read whole in both. Checks that expect pages and breaks counted in URW base35's line heights
# stay out: the program measures its rows in the face it sees.
function(nutricon_test_in_users_faces program)
  cmake_parse_arguments(ARG "" "" "TESTS" ${ARGN})
  foreach(filter IN LISTS ARG_TESTS)
    string(REGEX REPLACE "-.*$" "" name "${filter}")
    string(REPLACE "*" "" name "${name}")
    string(REGEX REPLACE "\\.$" "" name "${name}")
    add_test(NAME ${program}.${name}.InUsersFaces COMMAND ${program} --gtest_filter=${filter})
    set_tests_properties(${program}.${name}.InUsersFaces PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/support/fonts-liberation.conf")
  endforeach()
endfunction()
