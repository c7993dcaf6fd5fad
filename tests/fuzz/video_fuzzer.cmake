brio_fuzzer(video_fuzzer video_fuzzer.cpp brio_video)
