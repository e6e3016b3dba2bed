# The built-in help file: data/mv2.hlp compiled into the window library.
set(help_input ${PROJECT_SOURCE_DIR}/data/mv2.hlp)
set(help_output ${CMAKE_BINARY_DIR}/generated/help_file_text.cpp)
add_custom_command(
  OUTPUT ${help_output}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${help_input} -DOUTPUT=${help_output} -DSYMBOL=help_file_text
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  DEPENDS ${help_input} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
  COMMENT "Embedding the help file"
  VERBATIM)
target_sources(mv2_winlib PRIVATE ${help_output})
