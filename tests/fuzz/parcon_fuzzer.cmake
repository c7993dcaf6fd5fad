brio_fuzzer(parcon_fuzzer parcon_fuzzer.cpp brio_formats)
