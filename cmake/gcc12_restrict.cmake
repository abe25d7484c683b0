# GCC 12 before 12.3 reports -Wrestrict inside libstdc++'s operator+(const char*, std::string&&)
# when it inlines it with optimisation on (a false positive of that compiler, fixed in 12.3): the
# literal is copied in front of a string that cannot overlap it. The report names only the
# library header, so it is silenced for exactly the sources where that compiler makes it, with
# that compiler alone. A new source that trips it under CI's -Werror joins the list.
set(XAL_GCC12_RESTRICT_SOURCES
    apps/xal/cli.cpp
    apps/xal/demo_form.cpp
    apps/xal/json_values.cpp
    bench/docfunc_reserve_bench.cpp
    docfunc/lifecycle.cpp
    docfunc/reservations.cpp
    grammar/compiled.cpp
    host/event_transcript.cpp
    host/inventory.cpp
    layout/cell_info.cpp
    layout/lang_strings.cpp
    runtime/format.cpp
    server/sql_literals.cpp
    server/verbal_sum.cpp
    tests/collections/string_array_test.cpp
    tests/docfunc/profile_test.cpp
    tests/expr/engine_test.cpp
    tests/expr/evaluator_test.cpp
    tests/host/data_object_test.cpp
    tests/host/host_commands_test.cpp
    tests/host/kept_balances_test.cpp
    tests/host/schema_test.cpp
    tests/runtime/format_test.cpp
    tests/server/aggregation_test.cpp
    tests/server/ca_balance_test.cpp
    tests/server/code_queries_test.cpp
    tests/server/period_closing_test.cpp
    tests/server/server_functions_test.cpp
    tests/server/sql_delete_test.cpp
    tests/server/sql_literals_test.cpp
    tests/server/table_filters_test.cpp)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12.3)
  list(TRANSFORM XAL_GCC12_RESTRICT_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  # The folders whose targets compile these sources (a source's properties belong to a folder).
  set(_dirs ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/apps/xal)
  if(XAL_BUILD_TESTS)
    list(APPEND _dirs ${PROJECT_SOURCE_DIR}/tests)
  endif()
  if(XAL_BUILD_BENCH)
    list(APPEND _dirs ${PROJECT_SOURCE_DIR}/bench)
  endif()
  set_source_files_properties(${XAL_GCC12_RESTRICT_SOURCES} DIRECTORY ${_dirs}
                              PROPERTIES COMPILE_OPTIONS -Wno-restrict)
endif()
