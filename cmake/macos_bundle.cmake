# On macOS the host loads ".mxo" bundles: a MODULE library built as a
# bundle, with an Info.plist of package type "iLaX", for arm64 and x86_64.
if(NOT CMAKE_OSX_ARCHITECTURES)
  set(CMAKE_OSX_ARCHITECTURES "arm64;x86_64" CACHE STRING "Architectures of the bundles" FORCE)
endif()

# Besides Info.plist, the bundle holds PkgInfo: its package type and
# creator, "iLaX????", with no line end.
file(WRITE ${CMAKE_BINARY_DIR}/PkgInfo "iLaX????")

# A bundle identifier takes letters, digits, "-" and ".": a class's "~" is
# written "-tilde" there (kiv.slope~ and kiv.slope stay apart).
function(kiv_macos_bundle target class_name)
  string(REPLACE "~" "-tilde" identifier "${class_name}")
  set_target_properties(${target} PROPERTIES
    BUNDLE TRUE
    BUNDLE_EXTENSION mxo
    MACOSX_BUNDLE_BUNDLE_NAME "${class_name}"
    MACOSX_BUNDLE_GUI_IDENTIFIER "org.kiv.descriptors.${identifier}"
    MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}"
    MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}"
    MACOSX_BUNDLE_INFO_PLIST ${CMAKE_SOURCE_DIR}/cmake/Info.plist.in)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/PkgInfo
            $<TARGET_BUNDLE_CONTENT_DIR:${target}>/PkgInfo
    VERBATIM)
endfunction()
