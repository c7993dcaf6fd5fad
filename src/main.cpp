// The process entry of the brio executable.
int main(int argc, char** argv) { return 0; }
