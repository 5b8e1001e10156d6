# The golden sessions of tests/scripts as tests, for every build that has ferrule-host
# (tests/app/run, and the Microsoft-ABI build's tests/windows/msvc). The caller sets
# script_emulator (a|b|..., how to start a program of the build) and may set script_host.
set(script_driver ${CMAKE_CURRENT_LIST_DIR}/run_script_test.cmake)

# ferrule_script_test(NAME SCRIPT file [ARGS a b ...] [EXPECTED file] [EXPECTED_STDERR file]
#                     [PROGRAM target]): one session of ferrule-host (or of the program
# PROGRAM, for a command line alone: "# argv:"; without it, the program `script_host` names
# when set). A script that is missing stops the configuration.
function(ferrule_script_test name)
  cmake_parse_arguments(ARG "" "SCRIPT;EXPECTED;EXPECTED_STDERR;PROGRAM" "ARGS" ${ARGN})
  if(NOT EXISTS ${ARG_SCRIPT})
    message(FATAL_ERROR "no session script ${ARG_SCRIPT}")
  endif()
  if(ARG_PROGRAM)
    set(program $<TARGET_FILE:${ARG_PROGRAM}>)
  elseif(DEFINED script_host)
    set(program ${script_host})
  else()
    set(program $<TARGET_FILE:ferrule-host>)
  endif()
  set(options -DHOST=${program} -DSCRIPT=${ARG_SCRIPT}
              "-DEMULATOR=${script_emulator}")
  if(ARG_ARGS)
    list(JOIN ARG_ARGS "|" joined_args)
    list(APPEND options "-DARGS=${joined_args}")
  endif()
  if(ARG_EXPECTED)
    list(APPEND options -DEXPECTED=${ARG_EXPECTED})
  endif()
  if(ARG_EXPECTED_STDERR)
    list(APPEND options -DEXPECTED_STDERR=${ARG_EXPECTED_STDERR})
  endif()
  add_test(NAME script.${name} COMMAND ${CMAKE_COMMAND} ${options} -P ${script_driver})
endfunction()

# The golden sessions of tests/scripts: NAME.txt, with NAME.expected and NAME.stderr.
set(session_scripts
  apply_settings aspect_lock_16x9 aspect_lock_4x3 close_and_create compressor_clears_packetizer
  default_record ghosting help json_session layout_of_lines no_script packetizer_dialog
  packetizer_mode1 radio_groups set_properties stdin_script version views
  error_apply_malformed_file error_apply_missing_file error_bad_create_flags
  error_bad_flags_option error_bad_index error_bad_slider_value error_missing_argument
  error_missing_text error_no_panel error_no_view_choose error_no_view_click error_no_view_set
  error_no_view_slide error_no_view_type error_option_without_value error_plugin_missing
  error_script_missing error_set_name error_settings_unreadable error_stdin_script
  error_too_many_arguments error_two_scripts error_unknown_action error_unknown_option
  error_wrong_kind)
# A message that quotes the platform's XML reader has a Windows version, NAME.windows.stderr.
foreach(case_name IN LISTS session_scripts)
  set(platform_stderr ${CMAKE_SOURCE_DIR}/tests/scripts/${case_name}.windows.stderr)
  if(WIN32 AND EXISTS ${platform_stderr})
    ferrule_script_test(${case_name} SCRIPT ${CMAKE_SOURCE_DIR}/tests/scripts/${case_name}.txt
      EXPECTED_STDERR ${platform_stderr})
  else()
    ferrule_script_test(${case_name} SCRIPT ${CMAKE_SOURCE_DIR}/tests/scripts/${case_name}.txt)
  endif()
endforeach()
