// Gives the test programs' precompiled header a target to belong to.
int main() { return 0; }
