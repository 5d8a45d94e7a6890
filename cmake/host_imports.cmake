# Writes the module-definition files of the host's two libraries from the
# declarations in max_api.h, so that every host operation a plug-in can
# call is in an import library:
#   cmake -DHEADER=max_api.h -DOUT_DIR=dir -P host_imports.cmake
# Inside the header's extern "C" block, each top-level comment line starts a
# section; a section whose comment ends in "(MaxAudio)" belongs to
# MaxAudio.dll, every other one to MaxAPI.dll.
# Writes MaxAPI.def and MaxAudio.def (what the plug-ins import) and
# MaxAudio-forward.def (MaxAudio.dll handing every call on to MaxAPI.dll).
file(STRINGS ${HEADER} lines)
set(library MaxAPI)
set(MaxAPI_names)
set(MaxAudio_names)
# Only the function declarations count: lines of the extern "C" block that
# begin with a return type and a name followed by "(". Type definitions,
# records, enumerations and the layout checks after the block do not.
set(in_block FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^extern \"C\" {")
    set(in_block TRUE)
  elseif(line MATCHES "^}  // extern \"C\"")
    set(in_block FALSE)
  elseif(NOT in_block)
  elseif(line MATCHES "^//")
    if(line MATCHES "\\(MaxAudio\\)$")
      set(library MaxAudio)
    else()
      set(library MaxAPI)
    endif()
  elseif(line MATCHES "^(typedef|enum|struct|union|extern|static_assert)[ ({]")
  elseif(line MATCHES "^(const )?[A-Za-z_][A-Za-z0-9_]*[ *]+([A-Za-z_][A-Za-z0-9_]*)\\(")
    list(APPEND ${library}_names ${CMAKE_MATCH_2})
  endif()
endforeach()
if(in_block)
  message(FATAL_ERROR "${HEADER}: the extern \"C\" block has no closing line \"}  // extern \"C\"\"")
endif()
foreach(library MaxAPI MaxAudio)
  if(NOT ${library}_names)
    message(FATAL_ERROR "${HEADER}: no declaration found for ${library}.dll")
  endif()
  list(REMOVE_DUPLICATES ${library}_names)
  set(text "LIBRARY ${library}.dll\nEXPORTS\n")
  foreach(name IN LISTS ${library}_names)
    string(APPEND text "  ${name}\n")
  endforeach()
  file(WRITE ${OUT_DIR}/${library}.def.new "${text}")
  file(COPY_FILE ${OUT_DIR}/${library}.def.new ${OUT_DIR}/${library}.def ONLY_IF_DIFFERENT)
endforeach()
set(text "LIBRARY MaxAudio.dll\nEXPORTS\n")
foreach(name IN LISTS MaxAudio_names)
  string(APPEND text "  ${name} = MaxAPI.${name}\n")
endforeach()
file(WRITE ${OUT_DIR}/MaxAudio-forward.def "${text}")
