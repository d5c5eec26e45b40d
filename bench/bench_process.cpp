// The game executable as a user starts it: time from process start to the first drawn frame (the main
// menu) in a window, peak memory (max RSS) of a window run and of headless careers, and the simulation
// speed of a headless career (whether a long career slows its frames is bench_career's question: it
// compares one level with itself). Prints `name: value unit` lines.
// Usage: bench_process [CAREER_LEVELS]   (60 unless told)   (window figures need a display: xvfb-run -a)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#ifndef TD_GAME_EXE
#define TD_GAME_EXE "timber_dash"
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Line {
  double ms;  // since the process was started
  std::string text;
};

struct Outcome {
  std::vector<Line> lines;  // stdout and stderr, as they arrived
  double wallMs = 0;
  long maxRssKb = 0;
  int status = -1;
};

// Runs the game with `args`, stopped (SIGTERM) after `limitSeconds` when that is positive. Output is
// read line by line.
Outcome RunGame(std::vector<std::string> args, double limitSeconds = 0) {
  Outcome out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    static std::string exe = TD_GAME_EXE;
    argv.push_back(exe.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::atomic<bool> finished{false};
  std::thread watchdog([&] {
    while (limitSeconds > 0 && !finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (std::chrono::duration<double>(Clock::now() - start).count() > limitSeconds) {
        kill(pid, SIGTERM);
        return;
      }
    }
  });
  FILE* in = fdopen(fds[0], "r");
  char buf[4096];
  while (in && std::fgets(buf, sizeof buf, in)) {
    Line l{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), buf};
    if (!l.text.empty() && l.text.back() == '\n') l.text.pop_back();
    out.lines.push_back(l);
  }
  if (in) std::fclose(in);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  finished = true;
  watchdog.join();
  out.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  out.maxRssKb = usage.ru_maxrss;
  out.status = status;
  return out;
}

const Line* Find(const Outcome& o, const char* fragment) {
  for (const Line& l : o.lines)
    if (l.text.find(fragment) != std::string::npos) return &l;
  return nullptr;
}

double Field(const std::string& line, const char* key) {
  const auto at = line.find(std::string(" ") + key + "=");
  return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + std::strlen(key) + 2);
}

void Print(const char* name, double value, const char* unit) { std::printf("%s: %.3f %s\n", name, value, unit); }

std::string FreshDir(const char* what) {
  const std::string dir = "/tmp/td_bench_" + std::string(what) + "_" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A headless career from a fresh save: speed over its first ten levels won and over all of it, and
// peak memory.
void Career(int levels) {
  const std::string dir = FreshDir("career");
  const Outcome o = RunGame({"--headless", "--levels", std::to_string(levels), "--data-dir", dir});
  std::filesystem::remove_all(dir);
  const Line* summary = Find(o, "career result=");
  if (!summary) {
    std::printf("career: no summary line (exit status %d)\n", o.status);
    return;
  }
  std::printf("career_of_%d: %s\n", levels, summary->text.c_str());
  struct Attempt {
    int level;
    double wallMs, gameSeconds;
  };
  std::vector<Attempt> attempts;
  double previous = 0, tenGame = 0, tenWall = 0;
  int won = 0;
  for (const Line& l : o.lines) {
    if (l.text.rfind("level=", 0) != 0) continue;
    attempts.push_back({std::atoi(l.text.c_str() + 6), l.ms - previous, Field(l.text, "seconds")});
    previous = l.ms;
    if (won < 10) {
      tenGame += attempts.back().gameSeconds;
      tenWall = l.ms;
      won += l.text.find("outcome=won") != std::string::npos ? 1 : 0;
    }
  }
  std::printf("career_first_levels_won: %d\n", won);
  Print("career_10_game_seconds_per_wall_second", tenWall > 0 ? tenGame / (tenWall / 1000) : 0.0, "x");
  Print("career_game_seconds_per_wall_second", Field(summary->text, "game_seconds") / (o.wallMs / 1000), "x");
  Print("career_max_rss", o.maxRssKb / 1024.0, "MiB");
}

// "Start-up: STAGE at MS ms" lines: the game's own clock from main(); the first line's arrival
// against its own time gives what came before main (loading the executable and its libraries).
void PrintStages(const Outcome& o) {
  constexpr const char* kTag = "Start-up: ";
  bool first = true;
  for (const Line& l : o.lines) {
    if (l.text.rfind(kTag, 0) != 0) continue;
    const std::string rest = l.text.substr(std::strlen(kTag));
    const auto at = rest.rfind(" at ");
    if (at == std::string::npos) continue;
    const double ms = std::atof(rest.c_str() + at + 4);
    if (first) Print("cold_start_stage_before_main_ms", std::max(0.0, l.ms - ms), "ms");
    first = false;
    std::string name = rest.substr(0, at);
    for (char& c : name)
      if (c == ' ') c = '_';
    Print(("cold_start_stage_" + name + "_ms").c_str(), ms, "ms");
  }
}

void Window() {
  if (!std::getenv("DISPLAY")) {
    std::printf("window: skipped, no display (run under xvfb-run -a)\n");
    return;
  }
  // Cold start: the best of five, each from a fresh data folder, with the stages of that run.
  double best = 0;
  Outcome bestRun;
  for (int i = 0; i < 5; ++i) {
    const std::string dir = FreshDir("start");
    Outcome o = RunGame({"--data-dir", dir, "--frames", "2", "--trace-start"});
    std::filesystem::remove_all(dir);
    const Line* drawn = Find(o, "first frame drawn (opengl)");
    if (!drawn) {
      std::printf("cold start: no window frame was drawn (exit status %d)\n", o.status);
      return;
    }
    if (i == 0 || drawn->ms < best) {
      best = drawn->ms;
      bestRun = std::move(o);
    }
  }
  Print("cold_start_to_first_frame_ms", best, "ms");
  PrintStages(bestRun);
  // A window run with the bot: 30 s of wall time, then stopped.
  const std::string dir = FreshDir("window");
  const Outcome o = RunGame({"--autoplay", "--data-dir", dir}, 30.0);
  std::filesystem::remove_all(dir);
  Print("window_max_rss", o.maxRssKb / 1024.0, "MiB");
}

}  // namespace

int main(int argc, char** argv) {
  const int longCareer = argc > 1 ? std::atoi(argv[1]) : 60;
  Window();
  {
    const std::string dir = FreshDir("frames");
    const Outcome o = RunGame({"--headless", "--levels", "1", "--data-dir", dir});
    std::filesystem::remove_all(dir);
    Print("headless_one_level_max_rss", o.maxRssKb / 1024.0, "MiB");
  }
  Career(longCareer);
  return 0;
}
