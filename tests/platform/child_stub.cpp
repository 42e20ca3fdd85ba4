// A stand-in for a started program: appends one line to the file named by
// CHILD_STUB_LOG with its parent's process id and its arguments, then exits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* log = std::getenv("CHILD_STUB_LOG");
    if (log == nullptr) return 2;
    std::FILE* file = std::fopen(log, "a");
    if (file == nullptr) return 3;
    std::fprintf(file, "%d", static_cast<int>(::getppid()));
    for (int i = 1; i < argc; ++i) std::fprintf(file, " [%s]", argv[i]);
    std::fprintf(file, "\n");
    std::fclose(file);
    return 0;
}
