brio_fuzzer(ogg_fuzzer ogg_fuzzer.cpp brio_audio)
target_sources(ogg_fuzzer PRIVATE sound_fuzz_support.cpp)
# stb_vorbis asks malloc for whatever a damaged header claims and handles a null answer as "out of
# memory"; the sanitizer's allocator must answer null as the real one does, not abort. Its leaks
# on failure paths are suppressed (see the file).
set_tests_properties(fuzz_ogg_fuzzer PROPERTIES ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ogg_fuzzer.supp")
