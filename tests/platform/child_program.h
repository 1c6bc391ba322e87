#pragma once

// A small program the platform tests start, to see what a started program
// receives and whether it was stopped:
//   child_program write FILE ARG...   writes each ARG on a line of its own to FILE
//   child_program own-arguments FILE ARG...
//                                     writes the arguments the system holds
//                                     for the process, but the first, to FILE
//   child_program replace FILE ARG... replaces itself by a new run of
//                                     "child_program write FILE ARG..."
//   child_program sleep MS FILE       sleeps MS milliseconds, then creates FILE
//   child_program hold-scratch FOLDER makes a scratch file in FOLDER, fills
//                                     it and holds it for a minute
// Arguments arrive as UTF-8, whatever the system's own encoding.

#include <string>
#include <vector>

int run_child_program(const std::vector<std::string>& arguments);
