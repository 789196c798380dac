# What `cmake --install` lays out (and what CPack packs): the programs, their
# man pages, bash completion for orvalenctl, the licence and notices, and for
# the desktop program its .desktop file, hicolor icons and AppStream metainfo.
# The desktop files carry ORVALEN_APP_ID (src/version) as their name.
include(GNUInstallDirs)
# Named after the package, as Debian places a package's documents.
set(ORVALEN_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/orvalen")

set(ORVALEN_DIST_DIR "${PROJECT_SOURCE_DIR}/dist")
set(ORVALEN_DIST_OUT "${PROJECT_BINARY_DIR}/dist")

# --- programs --------------------------------------------------------------
set(ORVALEN_PROGRAMS orvalenctl orvalen-sim)
if(ORVALEN_WITH_GUI)
  list(PREPEND ORVALEN_PROGRAMS orvalen)
endif()
install(TARGETS ${ORVALEN_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# --- man pages, from each program's --help -------------------------------
find_program(ORVALEN_HELP2MAN help2man REQUIRED)
find_program(ORVALEN_GZIP gzip REQUIRED)
set(ORVALEN_MAN_NAME_orvalen "configure, monitor and update the Orvalen CAN repeater (desktop program)")
set(ORVALEN_MAN_NAME_orvalenctl "configure, monitor and update the Orvalen CAN repeater from the command line")
set(ORVALEN_MAN_NAME_orvalen-sim "virtual Orvalen CAN repeater on a pseudo-terminal")
set(ORVALEN_MAN_PAGES)
foreach(program IN LISTS ORVALEN_PROGRAMS)
  set(page "${ORVALEN_DIST_OUT}/man/${program}.1")
  # SEE ALSO names the other programs' pages, never the page itself.
  set(see_also "${ORVALEN_DIST_OUT}/man/${program}-see-also.h2m")
  set(others orvalen orvalenctl orvalen-sim)
  list(REMOVE_ITEM others ${program})
  list(TRANSFORM others APPEND " (1)")
  list(TRANSFORM others PREPEND ".BR ")
  list(JOIN others ",\n" others_text)
  file(WRITE "${see_also}" "[SEE ALSO]\n${others_text}\n")
  # Examples and notes beyond --help, for the programs that have them.
  set(includes "${ORVALEN_DIST_DIR}/man_common.h2m" "${see_also}")
  if(EXISTS "${ORVALEN_DIST_DIR}/${program}.h2m")
    list(APPEND includes "${ORVALEN_DIST_DIR}/${program}.h2m")
  endif()
  list(TRANSFORM includes PREPEND "--include=" OUTPUT_VARIABLE include_options)
  add_custom_command(
    OUTPUT "${page}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${ORVALEN_DIST_OUT}/man"
    COMMAND "${ORVALEN_HELP2MAN}" --no-info --section=1 "--version-string=${PROJECT_VERSION}"
            "--name=${ORVALEN_MAN_NAME_${program}}" ${include_options}
            "--output=${page}" "$<TARGET_FILE:${program}>"
    # -n: no time stamp in the archive, so the page is the same on every build.
    COMMAND "${ORVALEN_GZIP}" -9nf "${page}"
    DEPENDS ${program} ${includes}
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  list(APPEND ORVALEN_MAN_PAGES "${page}.gz")
endforeach()
add_custom_target(orvalen_man_pages ALL DEPENDS ${ORVALEN_MAN_PAGES})
install(FILES ${ORVALEN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- shell completion, licence ---------------------------------------------
install(FILES "${ORVALEN_DIST_DIR}/orvalenctl.bash-completion"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME orvalenctl)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/THIRD_PARTY_NOTICES.md"
              "${ORVALEN_DIST_DIR}/copyright" DESTINATION ${ORVALEN_DOC_DIR})
# Debian's place for a package's history: changelog.gz, compressed without a
# time stamp so every build packs the same bytes.
set(ORVALEN_CHANGELOG "${ORVALEN_DIST_OUT}/changelog.gz")
add_custom_command(
  OUTPUT "${ORVALEN_CHANGELOG}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${ORVALEN_DIST_OUT}"
  COMMAND sh -c "${ORVALEN_GZIP} -9nc \"$1\" > \"$2\"" _ "${ORVALEN_DIST_DIR}/changelog" "${ORVALEN_CHANGELOG}"
  DEPENDS "${ORVALEN_DIST_DIR}/changelog"
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(orvalen_changelog ALL DEPENDS "${ORVALEN_CHANGELOG}")
install(FILES "${ORVALEN_CHANGELOG}" DESTINATION ${ORVALEN_DOC_DIR})

if(NOT ORVALEN_WITH_GUI)
  return()
endif()

# --- the desktop program's entry, icon and metainfo -------------------------
set(ORVALEN_DESKTOP_FILE "${ORVALEN_DIST_OUT}/${ORVALEN_APP_ID}.desktop")
set(ORVALEN_METAINFO_FILE "${ORVALEN_DIST_OUT}/${ORVALEN_APP_ID}.metainfo.xml")
configure_file("${ORVALEN_DIST_DIR}/orvalen.desktop.in" "${ORVALEN_DESKTOP_FILE}" @ONLY)
configure_file("${ORVALEN_DIST_DIR}/orvalen.metainfo.xml.in" "${ORVALEN_METAINFO_FILE}" @ONLY)
install(FILES "${ORVALEN_DESKTOP_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${ORVALEN_METAINFO_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The PNG sizes come from the same drawing as the window's icon; the SVG is
# its vector twin.
set(ORVALEN_ICON_SIZES 16 24 32 48 64 128 256)
add_executable(orvalen_render_icon "${ORVALEN_DIST_DIR}/render_icon.cpp")
target_link_libraries(orvalen_render_icon PRIVATE orvalen_widgets Qt6::Gui orvalen_warnings)
set(ORVALEN_ICON_DIR "${ORVALEN_DIST_OUT}/icons/hicolor")
set(ORVALEN_ICON_PNGS)
foreach(size IN LISTS ORVALEN_ICON_SIZES)
  list(APPEND ORVALEN_ICON_PNGS "${ORVALEN_ICON_DIR}/${size}x${size}/apps/${ORVALEN_APP_ID}.png")
endforeach()
add_custom_command(
  OUTPUT ${ORVALEN_ICON_PNGS}
  COMMAND orvalen_render_icon "${ORVALEN_ICON_DIR}" "${ORVALEN_APP_ID}" ${ORVALEN_ICON_SIZES}
  DEPENDS orvalen_render_icon
  COMMENT "Drawing the icon into the hicolor theme"
  VERBATIM)
add_custom_target(orvalen_icons ALL DEPENDS ${ORVALEN_ICON_PNGS})
install(DIRECTORY "${ORVALEN_ICON_DIR}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES "${ORVALEN_DIST_DIR}/orvalen.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME "${ORVALEN_APP_ID}.svg")

# The icon of the Windows build (orvalen.exe's resource and the installer's
# shortcut), drawn here since the cross-build cannot run its own programs;
# built on demand by scripts/windows.sh.
add_executable(orvalen_windows_icon EXCLUDE_FROM_ALL "${ORVALEN_DIST_DIR}/windows_icon.cpp")
target_link_libraries(orvalen_windows_icon PRIVATE orvalen_widgets Qt6::Gui orvalen_warnings)
