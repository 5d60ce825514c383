# The two programs. Each is a static library of its own code (so that tests
# can start its WinMain in-process), its forms of the shared helpers and its
# compiled resources, linked with the platform's real main into the
# executable. The helpers' code that both programs share (common/) is one
# library; each program's own forms of them (common/tandrel, common/setlark)
# carry the headers the program includes (text_resources.h, paths.h,
# bitmaps.h).
#
#   tavrin_lib      reconcile/ setup/ views/   + common_tavrin (common/tandrel) + common_shared
#   setlark_lib     installer/                 + common_setlark (common/setlark) + common_shared

file(GLOB common_shared_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/common/*.cpp)
add_library(common_shared STATIC ${common_shared_srcs})
target_include_directories(common_shared PUBLIC ${CMAKE_SOURCE_DIR}/common)
target_link_libraries(common_shared PUBLIC platform)

function(w16_program_libs prog upper dirs forms)
  set(srcs)
  foreach(d ${dirs})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  file(GLOB form_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/common/${forms}/*.cpp)
  add_library(common_${prog} STATIC ${form_srcs})
  target_include_directories(common_${prog} PUBLIC ${CMAKE_SOURCE_DIR}/common/${forms} ${CMAKE_SOURCE_DIR}/resources)
  target_link_libraries(common_${prog} PUBLIC common_shared platform)
  add_library(${prog}_lib STATIC ${srcs})
  foreach(d ${dirs})
    target_include_directories(${prog}_lib PUBLIC ${CMAKE_SOURCE_DIR}/${d})
  endforeach()
  target_include_directories(${prog}_lib PUBLIC ${CMAKE_SOURCE_DIR}/resources)
  target_link_libraries(${prog}_lib PUBLIC common_${prog} platform)

  set(rc ${CMAKE_SOURCE_DIR}/resources/${upper}.RC)
  add_executable(${prog} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${prog} PRIVATE platform_main ${prog}_lib)
  w16_add_resources(${prog} ${rc} ${upper})
  install(TARGETS ${prog} RUNTIME DESTINATION bin)
endfunction()

w16_program_libs(tavrin TAVRIN "reconcile;setup;views" tandrel)
w16_program_libs(setlark SETLARK "installer" setlark)

# Tests of a program: folders tests/unit/tavrin_* and tests/unit/setlark_*
# link the program's library and its resources (see w16_unit_test_dirs,
# which also has them built after the program, which some of them run).
function(w16_link_program_test target prog upper)
  target_link_libraries(${target} PRIVATE ${prog}_lib)
  w16_add_resources(${target} ${CMAKE_SOURCE_DIR}/resources/${upper}.RC ${upper})
endfunction()

# Tandrel's help file lies beside the program in the build tree, where it
# looks first; an installation keeps it under share/tandrel, where it looks
# next. The installation adds a desktop launcher (written at install time,
# so that it names the installed program wherever the prefix puts it, and
# entered in the install manifest that `make uninstall` reads), the
# program's icon, its AppStream metadata and the manual pages.
if(TARGET tavrin)
  set(tavrin_help ${CMAKE_SOURCE_DIR}/resources/TAVRIN.HLP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/TAVRIN.HLP
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tavrin_help} ${CMAKE_BINARY_DIR}/TAVRIN.HLP
    DEPENDS ${tavrin_help})
  add_custom_target(tavrin_help ALL DEPENDS ${CMAKE_BINARY_DIR}/TAVRIN.HLP)
  add_dependencies(tavrin tavrin_help)
  install(FILES ${tavrin_help} DESTINATION share/tandrel)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/tandrel.xpm DESTINATION share/pixmaps RENAME tavrin.xpm)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/desktop/tavrin.metainfo.xml DESTINATION share/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/tavrin.1 ${CMAKE_SOURCE_DIR}/docs/man/setlark.1
                ${CMAKE_SOURCE_DIR}/docs/man/setlark-pack.1 DESTINATION share/man/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/win16.7 DESTINATION share/man/man7)
  install(CODE [[
    set(app "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
    file(MAKE_DIRECTORY "${app}")
    file(WRITE "${app}/tavrin.desktop"
"[Desktop Entry]
Type=Application
Name=Tandrel
GenericName=Directory reconciler
Comment=Keep two directories in step
Exec=${CMAKE_INSTALL_PREFIX}/bin/tavrin
Icon=${CMAKE_INSTALL_PREFIX}/share/pixmaps/tavrin.xpm
Terminal=false
Categories=Utility;FileTools;
Keywords=backup;synchronize;directories;
")
    message(STATUS "Installing: ${app}/tavrin.desktop")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${app}/tavrin.desktop")
  ]])
endif()
