/*
 * Entry point: runs the updater application object and returns its exit code.
 */
#include "updater/gui/updater_app.h"

int main(int argc, char** argv) { return theApp.InitInstance(argc, argv); }
