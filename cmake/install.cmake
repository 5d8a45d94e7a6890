# Install rules of the kiv program (component "program"): in
# PREFIX/lib/kiv.descriptors the program (bin/kiv), the host library and the
# host package (package/kiv.descriptors: plug-ins and patchers), and
# PREFIX/bin/kiv a link to the program, which finds the package beside its
# own folder (the link resolved) as it does in the build tree. The Python
# module's rules (component "python") are in python/CMakeLists.txt.
if(NOT TARGET kiv OR KIV_SANITIZE OR KIV_TSAN OR KIV_FUZZ)
  return()
endif()

set(KIV_INSTALL_HOME lib/kiv.descriptors)
get_property(externals GLOBAL PROPERTY KIV_EXTERNAL_TARGETS)
get_property(extensions GLOBAL PROPERTY KIV_EXTENSION_TARGETS)

set_target_properties(kiv PROPERTIES INSTALL_RPATH "\$ORIGIN/..")
install(TARGETS kiv RUNTIME DESTINATION ${KIV_INSTALL_HOME}/bin COMPONENT program)
install(TARGETS kivhost LIBRARY DESTINATION ${KIV_INSTALL_HOME} COMPONENT program)
install(TARGETS ${externals}
        LIBRARY DESTINATION ${KIV_INSTALL_HOME}/package/kiv.descriptors/externals
        COMPONENT program)
install(TARGETS ${extensions}
        LIBRARY DESTINATION ${KIV_INSTALL_HOME}/package/kiv.descriptors/extensions
        COMPONENT program)
# The host package's patchers and reference pages, for kiv check.
foreach(folder IN LISTS package_folders)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/
          DESTINATION ${KIV_INSTALL_HOME}/package/kiv.descriptors/${folder} COMPONENT program)
endforeach()
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/kiv\")
  message(STATUS \"Installing: \${link} -> ../${KIV_INSTALL_HOME}/bin/kiv\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../${KIV_INSTALL_HOME}/bin/kiv \"\${link}\" SYMBOLIC)
" COMPONENT program)
