# Assets compiled into the resources of the core library. Fonts come from the system packages.
set(VELMORA_ASSET_DIR ${CMAKE_BINARY_DIR}/generated/assets)
file(MAKE_DIRECTORY ${VELMORA_ASSET_DIR}/fonts)

set(PT_SANS_DIR /usr/share/fonts/truetype/paratype)
set(MATERIAL_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
set(MATERIAL_CODEPOINTS /usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss)
foreach(f ${PT_SANS_DIR}/PTS55F.ttf ${PT_SANS_DIR}/PTS75F.ttf ${MATERIAL_FONT} ${MATERIAL_CODEPOINTS})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Missing ${f}: run scripts/install-deps")
  endif()
endforeach()
configure_file(${PT_SANS_DIR}/PTS55F.ttf ${VELMORA_ASSET_DIR}/fonts/PT_Sans-Web-Regular.ttf COPYONLY)
configure_file(${PT_SANS_DIR}/PTS75F.ttf ${VELMORA_ASSET_DIR}/fonts/PT_Sans-Web-Bold.ttf COPYONLY)
configure_file(${MATERIAL_FONT} ${VELMORA_ASSET_DIR}/fonts/MaterialIcons-Regular.ttf COPYONLY)

# name -> codepoint table of the icon font, one "name hex" pair per line
file(STRINGS ${MATERIAL_CODEPOINTS} codepoint_lines REGEX "^[ \t]*\"[a-z0-9_]+\": [0-9a-f]+,?$")
set(codepoints "")
foreach(line ${codepoint_lines})
  string(REGEX REPLACE "^[ \t]*\"([a-z0-9_]+)\": ([0-9a-f]+).*$" "\\1 \\2" pair "${line}")
  string(APPEND codepoints "${pair}\n")
endforeach()
# written only when it changes, so a new configure does not rebuild the resources
file(WRITE ${CMAKE_BINARY_DIR}/material-codepoints.txt.tmp "${codepoints}")
configure_file(${CMAKE_BINARY_DIR}/material-codepoints.txt.tmp ${VELMORA_ASSET_DIR}/fonts/material-codepoints.txt COPYONLY)

# The environment asset must exist and hold something.
set(ENV_ASSET ${CMAKE_SOURCE_DIR}/assets/.env)
if(NOT EXISTS ${ENV_ASSET})
  message(FATAL_ERROR "assets/.env is missing")
endif()
file(READ ${ENV_ASSET} env_contents)
string(STRIP "${env_contents}" env_contents)
if(env_contents STREQUAL "")
  message(FATAL_ERROR "assets/.env is empty")
endif()
configure_file(${ENV_ASSET} ${VELMORA_ASSET_DIR}/.env COPYONLY)
