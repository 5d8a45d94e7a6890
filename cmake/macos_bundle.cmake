# On macOS the host loads ".mxo" bundles: a MODULE library built as a
# bundle, with an Info.plist of package type "iLaX", for arm64 and x86_64.
if(NOT CMAKE_OSX_ARCHITECTURES)
  set(CMAKE_OSX_ARCHITECTURES "arm64;x86_64" CACHE STRING "Architectures of the bundles" FORCE)
endif()

function(kiv_macos_bundle target class_name)
  set_target_properties(${target} PROPERTIES
    BUNDLE TRUE
    BUNDLE_EXTENSION mxo
    MACOSX_BUNDLE_BUNDLE_NAME "${class_name}"
    MACOSX_BUNDLE_GUI_IDENTIFIER "org.kiv.descriptors.${class_name}"
    MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}"
    MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}"
    MACOSX_BUNDLE_INFO_PLIST ${CMAKE_SOURCE_DIR}/cmake/Info.plist.in)
endfunction()
