brio_fuzzer(wave_fuzzer wave_fuzzer.cpp brio_audio)
target_sources(wave_fuzzer PRIVATE sound_fuzz_support.cpp)
