brio_fuzzer(pack_fuzzer pack_fuzzer.cpp brio_storage)
