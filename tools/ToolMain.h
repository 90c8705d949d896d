// What both command-line tools do around their run.
#pragma once

#include <csignal>
#include <new>
#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace tools {

// Runs `run` on the program's arguments (argument 0, the program, included) and returns its
// exit code; running out of memory returns what `outOfMemory` reports instead. A file-size
// limit fails the write, which the run reports, instead of ending the process.
template <class Run, class OutOfMemory>
int ToolMain(int argc, char** argv, Run&& run, OutOfMemory&& outOfMemory) {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    return run(platform::CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

}  // namespace tools
