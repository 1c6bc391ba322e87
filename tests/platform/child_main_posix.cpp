/*
 * Passes the arguments on byte for byte and returns the child's status.
 */
#include "tests/platform/child_program.h"

int main(int argc, char** argv) { return run_child_program(std::vector<std::string>(argv, argv + argc)); }
