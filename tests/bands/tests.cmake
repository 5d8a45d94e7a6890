kiv_add_test_folder(kiv_bands_tests EXCLUDE freqpeak_sine_test.cpp)
# The sine test makes its frames with the time-domain side of pfft~, which
# needs FFTW (not built for Windows).
if(TARGET kivhost_pfft)
  target_sources(kiv_bands_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/freqpeak_sine_test.cpp)
  target_link_libraries(kiv_bands_tests PRIVATE kivhost_pfft)
endif()
target_include_directories(kiv_bands_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The kernels are compiled as in the plug-ins (bands/CMakeLists.txt), so that
# their vector passes are what the tests check.
target_compile_options(kiv_bands_tests PRIVATE
  -fno-math-errno $<$<CXX_COMPILER_ID:GNU>:-fvect-cost-model=cheap>)
