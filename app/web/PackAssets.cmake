# cmake -DSOURCE=assets -DDESTINATION=dir -DOGGENC=oggenc -P PackAssets.cmake
# Copies the assets for the page, every WAV sound encoded to Ogg Vorbis beside the others (the
# game finds a sound by name, .wav or .ogg). The stream serial is fixed so that a build of the
# same sounds gives the same bytes.
file(REMOVE_RECURSE "${DESTINATION}")
file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}" PATTERN "*.wav" EXCLUDE)
file(GLOB_RECURSE sounds RELATIVE "${SOURCE}" "${SOURCE}/*.wav")
foreach(sound IN LISTS sounds)
  string(REGEX REPLACE "\\.wav$" ".ogg" ogg "${sound}")
  execute_process(
    COMMAND "${OGGENC}" --quiet --quality 3 --serial 1 --output "${DESTINATION}/${ogg}"
            "${SOURCE}/${sound}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "oggenc could not encode ${SOURCE}/${sound}")
  endif()
endforeach()
