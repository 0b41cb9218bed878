# One library per directory, static unless BUILD_SHARED_LIBS (which keeps
# a debug build's test binaries small): every .cpp of the directory (not of
# its subdirectories) goes in, so adding a file needs no edit here.
function(vuk_library name)
  cmake_parse_arguments(V "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${V_DEPS})
endfunction()

# A test binary from the .cpp files of a tests/ directory. With PG, the same
# binary is registered a second time against the PostgreSQL server that
# test.sh starts (VUK_TEST_PG), labelled pg.
function(vuk_test name)
  cmake_parse_arguments(V "PG" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${V_DEPS} vuk_testsupport Qt6::Test GTest::gtest vuk_testmain)
  add_test(NAME ${name}_sqlite COMMAND ${name})
  set_tests_properties(${name}_sqlite PROPERTIES LABELS sqlite
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VUK_TEST_ENGINE=sqlite;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(V_PG)
    add_test(NAME ${name}_pg COMMAND ${name})
    set_tests_properties(${name}_pg PROPERTIES LABELS pg
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VUK_TEST_ENGINE=pg;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endif()
endfunction()
