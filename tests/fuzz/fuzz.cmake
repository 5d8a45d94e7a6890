# The fuzz targets: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang only, with KIV_FUZZ), and in every build a replay of the inputs kept
# in the repository, so that what a fuzzer once found stays tested.
set(kiv_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})

# A libFuzzer target over the given plug-ins. The plug-ins are instrumented
# too (coverage for the fuzzer, checks for the sanitizers); the host library
# they run in is not.
function(kiv_add_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "PLUGINS" ${ARGN})
  if(NOT KIV_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "KIV_FUZZ needs clang; ${name} is not built with ${CMAKE_CXX_COMPILER_ID}")
    return()
  endif()
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  foreach(plugin ${ARG_PLUGINS})
    target_compile_options(${plugin} PRIVATE ${sanitizers} -fsanitize=fuzzer-no-link)
  endforeach()
  add_executable(${name} ${source})
  target_compile_definitions(${name} PRIVATE KIV_PACKAGE_DIR="${KIV_PACKAGE_DIR}")
  # A target may call methods as the host does, through the generic method type.
  target_compile_options(${name} PRIVATE ${sanitizers} -fsanitize=fuzzer -fno-sanitize=function)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_include_directories(${name} PRIVATE ${kiv_fuzz_dir})
  target_link_libraries(${name} PRIVATE kivhost kivclasses)
  add_dependencies(${name} ${ARG_PLUGINS} splash)
endfunction()

# The same target's source with a plain driver that runs every input in
# the corpus folder once, as a test. Not in the fuzz build, whose plug-ins
# need the fuzzer's run-time, nor in the Windows build.
function(kiv_add_fuzz_replay name source corpus)
  if(KIV_FUZZ OR WIN32)
    return()
  endif()
  add_executable(${name} ${source} ${kiv_fuzz_dir}/replay.cpp)
  target_compile_definitions(${name} PRIVATE KIV_PACKAGE_DIR="${KIV_PACKAGE_DIR}")
  target_include_directories(${name} PRIVATE ${kiv_fuzz_dir})
  target_link_libraries(${name} PRIVATE kivhost kivclasses)
  add_dependencies(${name} kiv_plugins)
  add_test(NAME ${name} COMMAND ${name} ${corpus})
endfunction()

# Every plug-in of the package is instrumented; the target runs the signal
# classes of the registry.
get_property(kiv_plugin_targets GLOBAL PROPERTY KIV_EXTERNAL_TARGETS)
kiv_add_fuzz_target(kiv_signals_fuzz ${kiv_fuzz_dir}/signals_fuzz.cpp PLUGINS ${kiv_plugin_targets})
kiv_add_fuzz_replay(kiv_signals_replay ${kiv_fuzz_dir}/signals_fuzz.cpp ${kiv_fuzz_dir}/corpus/signals)
