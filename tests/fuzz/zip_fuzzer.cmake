brio_fuzzer(zip_fuzzer zip_fuzzer.cpp brio_storage)
