#pragma once
#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace test {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  std::string out;  // its standard output
};

// Runs a shell command line with its standard error dropped.
inline ProgramRun RunProgram(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace test
