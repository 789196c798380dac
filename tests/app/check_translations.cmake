# Runs lupdate over the tables into a copy of each .ts file: the copy must
# come out unchanged (no text added, changed or dropped since the .ts was
# last brought up to date) and hold no unfinished translation.
# -DLUPDATE=... -DSOURCES=<folder> -DWORK=<folder> -DTS_FILES=<a;b>
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME)
  file(MAKE_DIRECTORY "${WORK}")
  configure_file("${ts}" "${WORK}/${name}" COPYONLY)
  execute_process(
    COMMAND "${LUPDATE}" -silent -no-obsolete -locations none -source-language ko -target-language en
            "${SOURCES}" -ts "${WORK}/${name}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}")
  endif()
  file(READ "${ts}" before)
  file(READ "${WORK}/${name}" after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "${name} is behind the tables: build the target orvalen_lupdate and translate what it marks")
  endif()
  string(FIND "${after}" "type=\"unfinished\"" unfinished)
  if(NOT unfinished EQUAL -1)
    message(FATAL_ERROR "${name} holds an unfinished translation")
  endif()
endforeach()
message(STATUS "translations complete")
