brio_fuzzer(zip_fuzzer zip_fuzzer.cpp brio_storage)
# The target writes each input to a scratch file; none may outlive the run.
add_test(NAME fuzz_zip_fuzzer_leaves_no_scratch
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/leaves_no_scratch.sh $<TARGET_FILE:zip_fuzzer>)
set_tests_properties(fuzz_zip_fuzzer_leaves_no_scratch PROPERTIES LABELS fuzz TIMEOUT 120 SKIP_RETURN_CODE 77)
