brio_fuzzer(bstore_fuzzer bstore_fuzzer.cpp brio_formats)
