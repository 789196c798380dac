# The program's English texts and Qt's own Korean ones, compiled to .qm files
# and embedded as the resource folder :/i18n, so the build tree and the
# installed program find them alike. lupdate and lrelease come from Debian's
# qt6-l10n-tools, Qt's catalogues from qt6-translations-l10n.
find_program(ORVALEN_LUPDATE lupdate HINTS /usr/lib/qt6/bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}" REQUIRED)
find_program(ORVALEN_LRELEASE lrelease HINTS /usr/lib/qt6/bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}" REQUIRED)
# The Windows cross-build's Qt has no catalogues of its own: it takes Debian's
# (the same Qt version), outside the cross-compiler's root.
find_file(ORVALEN_QTBASE_KO qtbase_ko.qm
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" /usr/share/qt6/translations REQUIRED NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)

# The texts marked with QT_TRANSLATE_NOOP live in the tables of src/res.
set(ORVALEN_TRANSLATED_SOURCES_DIR "${PROJECT_SOURCE_DIR}/src/res")
set(ORVALEN_TS_FILES "${PROJECT_SOURCE_DIR}/src/app/translations/orvalen_en.ts")

# Embeds the catalogues into `target` (a static library's resources reach
# every program that links it).
function(orvalen_add_translations target)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/i18n")
  file(MAKE_DIRECTORY "${dir}")
  set(qm_files "")
  foreach(ts IN LISTS ORVALEN_TS_FILES)
    get_filename_component(name "${ts}" NAME_WE)
    add_custom_command(OUTPUT "${dir}/${name}.qm"
      COMMAND "${ORVALEN_LRELEASE}" -silent "${ts}" -qm "${dir}/${name}.qm"
      DEPENDS "${ts}" VERBATIM)
    list(APPEND qm_files "${dir}/${name}.qm")
  endforeach()
  configure_file("${ORVALEN_QTBASE_KO}" "${dir}/qtbase_ko.qm" COPYONLY)
  list(APPEND qm_files "${dir}/qtbase_ko.qm")
  qt_add_resources(${target} orvalen_translations PREFIX /i18n BASE "${dir}" FILES ${qm_files})
endfunction()

# Brings the .ts files up to the tables after a text was added or changed:
# cmake --build build --target orvalen_lupdate, then translate what it marks
# unfinished.
add_custom_target(orvalen_lupdate
  COMMAND "${ORVALEN_LUPDATE}" -silent -no-obsolete -locations none -source-language ko -target-language en
          "${ORVALEN_TRANSLATED_SOURCES_DIR}" -ts ${ORVALEN_TS_FILES}
  VERBATIM)
