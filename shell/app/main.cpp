#include <cstdio>

int main() {
    std::puts("tarnwick: the main window is not built yet; the core libraries and their tests are.");
    return 0;
}
