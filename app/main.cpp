#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) std::printf("haulage %s\n", HAULAGE_VERSION);
    return 0;
}
