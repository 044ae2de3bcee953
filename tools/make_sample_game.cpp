// make-sample-game [--debug-keys] OUTPUT_DIR: writes the data kit's sample game into OUTPUT_DIR;
// with --debug-keys its game.ini turns the developer keys on. --help prints the usage.
#include <cstdio>
#include <cstring>

#include "tests/fixtures/sample_game.h"

namespace {

constexpr const char* usage =
    "usage: make-sample-game [--debug-keys] OUTPUT_DIR\n"
    "  writes the sample game into OUTPUT_DIR; --debug-keys turns its developer keys on\n";

// What the command line asks for; a bad line is refused before anything is written.
struct Request {
  enum { write, help, bad } what = bad;
  bool debug_keys = false;
  const char* dir = nullptr;
};

Request parse(int argc, char** argv) {
  Request r;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      r.what = Request::help;
      return r;
    }
    if (std::strcmp(a, "--debug-keys") == 0 && !r.dir && !r.debug_keys) {
      r.debug_keys = true;
      continue;
    }
    // An option it does not know, or a second folder: nothing is written.
    if (a[0] == '-' || r.dir) {
      std::fprintf(stderr, "make-sample-game: unknown or extra argument %s\n", a);
      return Request{};
    }
    r.dir = a;
  }
  if (r.dir) r.what = Request::write;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const Request r = parse(argc, argv);
  if (r.what == Request::help) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (r.what == Request::bad) {
    std::fputs(usage, stderr);
    return 2;
  }
  if (!fixtures::write_sample_game(r.dir, r.debug_keys)) {
    std::fprintf(stderr, "make-sample-game: cannot write the sample game into %s\n", r.dir);
    return 1;
  }
  return 0;
}
