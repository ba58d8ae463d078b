# Pictures of the built-in exercises: drawn at build time by scripts/ejercicios, one JPEG per
# catalogue code, into the resources under ":/assets/ejercicios". Included from src/app, whose
# app_core carries them.
set(EJERCICIOS_TABLE ${CMAKE_SOURCE_DIR}/src/app/core/catalogo/ejercicios.cpp)
file(GLOB EJERCICIOS_DRAW_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/scripts/ejercicios/*.cpp ${CMAKE_SOURCE_DIR}/scripts/ejercicios/*.h)
add_executable(draw_ejercicios ${EJERCICIOS_DRAW_SOURCES} ${EJERCICIOS_TABLE})
target_include_directories(draw_ejercicios PRIVATE ${CMAKE_SOURCE_DIR}/src/app)
target_link_libraries(draw_ejercicios PRIVATE Qt6::Gui)

# The codes, read from the catalogue table (one entry per line); configure again when it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${EJERCICIOS_TABLE})
file(STRINGS ${EJERCICIOS_TABLE} ejercicio_rows REGEX "^    {\"[a-z0-9_]+\", \"")
set(EJERCICIO_PICTURES "")
foreach(row ${ejercicio_rows})
  string(REGEX REPLACE "^    {\"([a-z0-9_]+)\".*$" "\\1" code "${row}")
  list(APPEND EJERCICIO_PICTURES ${VELMORA_ASSET_DIR}/ejercicios/${code}.jpg)
endforeach()
list(LENGTH EJERCICIO_PICTURES ejercicio_count)
if(NOT ejercicio_count EQUAL 86)
  message(FATAL_ERROR "${EJERCICIOS_TABLE}: found ${ejercicio_count} exercises, expected 86")
endif()

add_custom_command(OUTPUT ${EJERCICIO_PICTURES}
  COMMAND draw_ejercicios ${VELMORA_ASSET_DIR}/ejercicios
  DEPENDS draw_ejercicios
  COMMENT "Drawing the exercise pictures"
  VERBATIM)
qt_add_resources(app_core velmora_ejercicios PREFIX /assets BASE ${VELMORA_ASSET_DIR} FILES ${EJERCICIO_PICTURES})
