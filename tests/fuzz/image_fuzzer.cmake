brio_fuzzer(image_fuzzer image_fuzzer.cpp brio_render)
