/*
 * Joins a pseudo-terminal pair to libvterm: programs write to the slave side, and a reader thread
 * drains the master side so that they do not block on a full buffer. `feeding` chooses the path of
 * the bytes: this process's output waits in `pending` until sync() cuts it at a marker and feeds
 * the emulator, while after spawn() the reader feeds it directly. `lock` guards the emulator,
 * `pending` and the total; `arrived` wakes waiters after each chunk.
 */
#include "bench/Recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/Harness.h"

namespace {

// One write may take only part of the bytes, so the rest is offered again; an interrupted write is
// retried.
void writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t done = write(fd, bytes, length);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      std::abort();
    }
    bytes += done;
    length -= static_cast<size_t>(done);
  }
}

}  // namespace

Recorder::Recorder(int columnCount, int rowCount)
    : cols(columnCount),
      rows(rowCount),
      master(-1),
      slave(-1),
      vt(nullptr),
      vtScreen(nullptr),
      total(0),
      closing(false),
      feeding(false),
      syncCount(0) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("Recorder: openpty");
    std::abort();
  }
  // The same terminal type as the tests' terminal: libvterm 0.1.4 misreads the xterm entries'
  // repeat-character sequence.
  setenv("TERM", "screen-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // Curses would prefer these variables to the size set on the terminal.
  unsetenv("COLUMNS");
  unsetenv("LINES");
  vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  vtScreen = vterm_obtain_screen(vt);
  vterm_screen_reset(vtScreen, 1);
  // Started in the body because `lock`, `arrived` and `pending` are declared after `reader` and
  // must exist before drain() uses them.
  reader = std::thread([this] { drain(); });
}

Recorder::~Recorder() {
  {
    std::lock_guard<std::mutex> guard(lock);
    closing = true;
  }
  // Joined with the lock released, since drain() needs it to see `closing`; only then can the
  // emulator and descriptors go.
  reader.join();
  vterm_free(vt);
  close(master);
  close(slave);
}

void Recorder::attach() {
  if (dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0) {
    std::abort();
  }
}

void Recorder::drain() {
  char chunk[8192];
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock);
      if (closing) {
        return;
      }
    }
    pollfd ready{master, POLLIN, 0};
    // The timeout brings the loop back to check `closing` even when nothing is written.
    if (poll(&ready, 1, 20) <= 0) {
      continue;
    }
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) {
      continue;
    }
    std::lock_guard<std::mutex> guard(lock);
    total += got;
    if (feeding) {
      vterm_input_write(vt, chunk, static_cast<size_t>(got));
    } else {
      pending.append(chunk, static_cast<size_t>(got));
    }
    arrived.notify_all();
  }
}

std::string Recorder::sync() {
  char marker[64];
  // The number tells this marker from earlier ones, and the closing \007 keeps bench-1 from
  // matching inside bench-10.
  std::snprintf(marker, sizeof marker, "\033]777;bench-%d\007", ++syncCount);
  // Buffered output must reach the terminal ahead of the marker.
  std::fflush(stdout);
  writeAll(slave, marker, std::strlen(marker));
  std::unique_lock<std::mutex> guard(lock);
  size_t at = std::string::npos;
  const bool found = arrived.wait_for(guard, std::chrono::seconds(10), [&] {
    at = pending.find(marker);
    return at != std::string::npos;
  });
  if (!found) {
    std::fprintf(stderr, "Recorder::sync: no marker after 10 s\n");
    std::abort();
  }
  std::string written = pending.substr(0, at);
  pending.erase(0, at + std::strlen(marker));
  // Only the program's bytes count: 500 bytes and the 14 of the first marker make 514, then 500
  // again.
  total -= static_cast<long>(std::strlen(marker));
  vterm_input_write(vt, written.data(), written.size());
  return written;
}

pid_t Recorder::spawn(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory) {
  {
    std::lock_guard<std::mutex> guard(lock);
    feeding = true;
  }
  // Built before the fork, because the child of a threaded process should not allocate; the
  // pointers borrow the callers' strings.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Only a session leader can take a controlling terminal, so this precedes the ioctl.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(master);
    if (chdir(directory.c_str()) != 0) {
      // _exit leaves the stdio buffers copied from the parent unflushed.
      _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

std::string Recorder::screenText() {
  std::string all;
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < cols; x++) {
      VTermScreenCell raw{};
      vterm_screen_get_cell(vtScreen, VTermPos{y, x}, &raw);
      const uint32_t ch = raw.chars[0];
      // One byte per cell keeps columns aligned: an empty cell gives a space, a non-ASCII
      // character '?'.
      all += ch == 0 ? ' ' : (ch < 128 ? static_cast<char>(ch) : '?');
    }
    all += '\n';
  }
  return all;
}

bool Recorder::shows(const std::vector<std::string>& texts) {
  const std::string all = screenText();
  for (const std::string& text : texts) {
    if (all.find(text) == std::string::npos) {
      return false;
    }
  }
  return true;
}

double Recorder::waitForScreen(const std::vector<std::string>& texts, double deadline) {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    if (shows(texts)) {
      return wallMicros();
    }
    if (wallMicros() > deadline) {
      return -1;
    }
    // Waiting releases the lock so that the reader can feed the emulator; the timeout rechecks the
    // deadline when no output comes.
    arrived.wait_for(guard, std::chrono::milliseconds(5));
  }
}

long Recorder::bytesRead() {
  std::lock_guard<std::mutex> guard(lock);
  return total;
}

std::vector<Recorder::Cell> Recorder::screen() {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<Cell> cells;
  cells.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < cols; x++) {
      VTermScreenCell raw{};
      vterm_screen_get_cell(vtScreen, VTermPos{y, x}, &raw);
      // A foreground of -1 stands for a colour that is not a palette index.
      Cell cell{raw.chars[0] == 0 ? ' ' : raw.chars[0], -1, raw.attrs.bold != 0};
      if (VTERM_COLOR_IS_INDEXED(&raw.fg)) {
        cell.foreground = raw.fg.indexed.idx;
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

std::string Recorder::text() {
  std::lock_guard<std::mutex> guard(lock);
  return screenText();
}

int occurrences(const std::string& text, const std::string& sequence) {
  int count = 0;
  for (size_t at = text.find(sequence); at != std::string::npos;
       at = text.find(sequence, at + sequence.size())) {
    count++;
  }
  return count;
}
