# Tests of the message objects through the host, and their fuzz target.
set(lists_tests_dir ${CMAKE_CURRENT_LIST_DIR})

kiv_add_test_folder(kiv_lists_tests)
target_link_libraries(kiv_lists_tests PRIVATE kivclasses)
target_include_directories(kiv_lists_tests PRIVATE ${lists_tests_dir})

# The fuzz target of the message objects.
kiv_add_fuzz_target(kiv_lists_fuzz ${lists_tests_dir}/fuzz/lists_fuzz.cpp
  PLUGINS fund virtfund slope dct decrease)
kiv_add_fuzz_replay(kiv_lists_replay ${lists_tests_dir}/fuzz/lists_fuzz.cpp ${kiv_fuzz_dir}/corpus/lists)
