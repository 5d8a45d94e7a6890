# Tests of the message objects through the host, and their fuzz target.
set(lists_tests_dir ${CMAKE_CURRENT_LIST_DIR})

kiv_add_test(kiv_lists_tests SOURCES
  ${lists_tests_dir}/fund_test.cpp
  ${lists_tests_dir}/virtfund_test.cpp
  ${lists_tests_dir}/slope_test.cpp
  ${lists_tests_dir}/dct_test.cpp
  ${lists_tests_dir}/decrease_test.cpp)
target_include_directories(kiv_lists_tests PRIVATE ${lists_tests_dir} ${PROJECT_SOURCE_DIR}/lists)

# The fuzz target: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer,
# clang only. The five plug-ins it loads are instrumented too (coverage for
# the fuzzer, checks for the sanitizers); the host library they run in is not.
if(KIV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "KIV_FUZZ needs clang; the fuzz target is not built with ${CMAKE_CXX_COMPILER_ID}")
  else()
    set(list_plugins fund virtfund slope dct decrease)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    foreach(plugin ${list_plugins})
      target_compile_options(${plugin} PRIVATE ${sanitizers} -fsanitize=fuzzer-no-link)
    endforeach()
    add_executable(kiv_lists_fuzz ${lists_tests_dir}/fuzz/lists_fuzz.cpp)
    target_compile_definitions(kiv_lists_fuzz PRIVATE KIV_PACKAGE_DIR="${KIV_PACKAGE_DIR}")
    # The target calls list methods as the host does, through the generic method type.
    target_compile_options(kiv_lists_fuzz PRIVATE ${sanitizers} -fsanitize=fuzzer -fno-sanitize=function)
    target_link_options(kiv_lists_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(kiv_lists_fuzz PRIVATE kivhost)
    add_dependencies(kiv_lists_fuzz ${list_plugins} splash)
  endif()
endif()
