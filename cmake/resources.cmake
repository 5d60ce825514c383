# w16_add_resources(TARGET RCFILE [MODULE])
# Compiles the resource script RCFILE with w16rc at build time and adds the
# generated source to TARGET. The module name (what the program's
# resources are registered under) is MODULE, else TARGET in upper case.
# Quoted includes are looked up beside the including file, then in the
# script's folder, the calling CMakeLists.txt's folder and the top of the
# source tree. The script is compiled again when it, a file it includes or a
# picture it names changes (w16rc writes a dependency file).
function(w16_add_resources TARGET RCFILE)
  if(ARGC GREATER 2)
    set(module ${ARGV2})
  else()
    string(TOUPPER ${TARGET} module)
  endif()
  get_filename_component(script ${RCFILE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(script_dir ${script} DIRECTORY)
  get_filename_component(script_name ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_${script_name}_rc.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND w16rc --module ${module} -I ${script_dir} -I ${CMAKE_CURRENT_SOURCE_DIR} -I ${CMAKE_SOURCE_DIR}
            -o ${out} --depfile ${out}.d ${script}
    DEPENDS w16rc ${script}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${RCFILE}"
    VERBATIM)
  # The generated code includes kernel/resource_data.h, a public header of
  # the layer, which TARGET links.
  target_sources(${TARGET} PRIVATE ${out})
endfunction()
