/*
 * Joins a program's terminal output to the emulator by way of a pseudo-terminal. A background
 * thread reads the master, so that a program drawing a lot is not stuck on a full buffer, and
 * leaves the bytes in `received` under `lock`. The thread that calls sync or waitForScreen takes
 * them from there and feeds the emulator, so the emulator, the mode flags and `typed` belong to
 * that thread and have no lock. Keys go the other way: the emulator encodes them into `typed`, and
 * flushTyped writes them to the master. Cells show only what has been fed so far.
 */
#include "tests/support/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void die(const char* what) {
  std::perror(what);
  std::abort();
}

// A write may take only part of the bytes, or be interrupted before it takes any; the loop carries
// on from where it got to, and any other error aborts the process.
void writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t done = write(fd, bytes, length);
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      die("Terminal: write");
    }
    bytes += done;
    length -= static_cast<size_t>(done);
  }
}

}  // namespace

Terminal::Terminal(int columnCount, int rowCount)
    : cols(columnCount),
      rows(rowCount),
      master(-1),
      slave(-1),
      vt(nullptr),
      screen(nullptr),
      callbacks(),
      cursorShown(true),
      alternate(false),
      mouse(false),
      closing(false),
      discarding(false),
      syncCount(0),
      bytesRead(0),
      markerBytes(0) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    die("Terminal: openpty");
  }
  // libvterm 0.1.4 mishandles the repeat-character sequence that the xterm entries use.
  setenv("TERM", "screen-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // curses lets these two override the size the terminal reports, so values inherited from the
  // calling shell would beat the size given to openpty.
  unsetenv("COLUMNS");
  unsetenv("LINES");

  vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, &Terminal::output, this);
  screen = vterm_obtain_screen(vt);
  callbacks.settermprop = &Terminal::settermprop;
  vterm_screen_set_callbacks(screen, &callbacks, this);
  vterm_screen_reset(screen, 1);

  // Started last, once the master is open and the members the thread uses have their values.
  drainer = std::thread([this] { drain(); });
}

Terminal::~Terminal() {
  {
    std::lock_guard<std::mutex> guard(lock);
    closing = true;
  }
  // The lock is released before the join, because drain takes it to see `closing`. The emulator
  // and the descriptors go only after the thread has ended.
  if (drainer.joinable()) {
    drainer.join();
  }
  vterm_free(vt);
  close(master);
  close(slave);
}

void Terminal::attach() {
  if (dup2(slave, STDIN_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0) {
    die("Terminal: dup2");
  }
}

void Terminal::drain() {
  char chunk[4096];
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock);
      if (closing) {
        return;
      }
    }
    // Polling and reading hold no lock, so sync and waitForScreen can take bytes meanwhile. The 20
    // ms limit brings the thread of a quiet terminal back to look at `closing`.
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) {
      continue;
    }
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) {
      continue;
    }
    std::lock_guard<std::mutex> guard(lock);
    // Counted ahead of the discard test, so that bytesWritten includes output thrown away.
    bytesRead += got;
    if (discarding) {
      continue;
    }
    received.append(chunk, static_cast<size_t>(got));
    arrived.notify_all();
  }
}

std::string Terminal::sync() {
  // A marker written behind everything curses has written: once it comes out of the master,
  // so has all that went before it.
  char marker[64];
  // The count makes each marker new, and the byte that ends it keeps sync-1 from matching inside
  // sync-12.
  std::snprintf(marker, sizeof marker, "\033]777;sync-%d\007", ++syncCount);
  // Text still in stdio's buffer would otherwise reach the terminal behind the marker and miss
  // this sync.
  std::fflush(stdout);
  {
    std::lock_guard<std::mutex> guard(lock);
    // Added before the write, since the drainer may read and count the marker before writeAll
    // returns.
    markerBytes += static_cast<long>(std::strlen(marker));
  }
  writeAll(slave, marker, std::strlen(marker));

  std::unique_lock<std::mutex> guard(lock);
  size_t at = std::string::npos;
  const bool found = arrived.wait_for(guard, std::chrono::seconds(10), [&] {
    at = received.find(marker);
    return at != std::string::npos;
  });
  if (!found) {
    std::fprintf(stderr, "Terminal::sync: no marker after 10 s\n");
    std::abort();
  }
  // The marker itself is cut out and never reaches the emulator; bytes behind it stay in
  // `received` for the next call. The feed waits for the unlock, so the drainer is not held up by
  // the emulator.
  std::string ready = received.substr(0, at);
  received.erase(0, at + std::strlen(marker));
  guard.unlock();
  feed(ready);
  return ready;
}

void Terminal::feed(const std::string& bytes) {
  // The emulator copies each write's text onto its stack, four bytes a character: a long
  // stretch of output fed at once took 800 KB, more than a game played on a small stack has.
  const size_t piece = 4096;
  // Marks where answers begin in `typed`. With 3 key bytes waiting and a 6-byte answer, the answer
  // is copied from offset 3 when answers are kept, and `typed` is cut back to 3 bytes either way.
  const size_t typedBefore = typed.size();
  for (size_t done = 0; done < bytes.size(); done += piece) {
    vterm_input_write(vt, bytes.data() + done, std::min(piece, bytes.size() - done));
  }
  vterm_screen_flush_damage(screen);
  // Whatever the emulator sent back while reading the program's output answers the program.
  if (keepingAnswers) {
    answers.append(typed, typedBefore, std::string::npos);
  }
  typed.resize(typedBefore);
}

void Terminal::keepAnswers(bool on) {
  keepingAnswers = on;
  if (!on) {
    answers.clear();
  }
}

std::string Terminal::sendAnswers() {
  std::string sent = answers;
  answers.clear();
  const std::string keys = typed;
  // flushTyped sends whatever `typed` holds, so the answers borrow its place while any unsent keys
  // are set aside and then put back.
  typed = sent;
  flushTyped();
  typed = keys;
  return sent;
}

pid_t Terminal::spawn(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory) {
  // Built before the fork: the child of a threaded process may only call what is safe in a
  // signal handler until it execs.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Only a session leader without a controlling terminal can take one, so setsid has to come
    // before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(master);
    if (chdir(directory.c_str()) != 0) {
      // The status tells the failures apart: 126 for the directory, 127 for the program.
      _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

bool Terminal::waitForScreen(const std::vector<std::string>& texts, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::string arrivedBytes;
    {
      std::unique_lock<std::mutex> guard(lock);
      arrivedBytes.swap(received);
    }
    feed(arrivedBytes);
    // Rows are joined by newlines here, so a text that wraps from one row to the next is not
    // found.
    const std::string shown = dump();
    bool all = true;
    for (const std::string& text : texts) {
      all = all && shown.find(text) != std::string::npos;
    }
    if (all) {
      return true;
    }
    std::unique_lock<std::mutex> guard(lock);
    // Tested after the screen, so even a timeout of 0 gets one look at what has arrived.
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    arrived.wait_for(guard, std::chrono::milliseconds(5), [this] { return !received.empty(); });
  }
}

Terminal::Cell Terminal::cell(int x, int y) {
  VTermScreenCell raw{};
  VTermPos pos{y, x};
  // What a position outside the screen gives: a blank in the default colours. The colours stay -1
  // below unless the emulator holds a palette index.
  Cell result{' ', -1, false};
  if (!vterm_screen_get_cell(screen, pos, &raw)) {
    return result;
  }
  const uint32_t ch = raw.chars[0];
  // The emulator stores 0 for a cell nothing was written to, which reads as a space.
  result.ch = ch == 0 ? ' ' : (ch < 128 ? static_cast<char>(ch) : '?');
  if (VTERM_COLOR_IS_INDEXED(&raw.fg)) {
    result.color = raw.fg.indexed.idx;
  }
  if (VTERM_COLOR_IS_INDEXED(&raw.bg)) {
    result.background = raw.bg.indexed.idx;
  }
  result.bold = raw.attrs.bold != 0;
  result.reverse = raw.attrs.reverse != 0;
  result.underline = raw.attrs.underline != 0;
  return result;
}

std::vector<Terminal::Cell> Terminal::cells() {
  std::vector<Cell> all;
  all.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < cols; x++) {
      all.push_back(cell(x, y));
    }
  }
  return all;
}

std::string Terminal::row(int y) {
  std::string text;
  for (int x = 0; x < cols; x++) {
    text += cell(x, y).ch;
  }
  return text;
}

std::string Terminal::dump() {
  std::string text;
  for (int y = 0; y < rows; y++) {
    text += row(y) + "\n";
  }
  return text;
}

void Terminal::discardOutput() {
  std::lock_guard<std::mutex> guard(lock);
  discarding = true;
  received.clear();
}

long Terminal::bytesWritten() {
  std::lock_guard<std::mutex> guard(lock);
  return bytesRead - markerBytes;
}

bool Terminal::cursorVisible() {
  return cursorShown;
}

bool Terminal::altScreen() {
  return alternate;
}

bool Terminal::mouseReports() {
  return mouse;
}

// Runs inside feed, on the thread that called it, as the emulator meets a mode change; returning 1
// tells the emulator the change was accepted.
int Terminal::settermprop(VTermProp prop, VTermValue* value, void* user) {
  Terminal* self = static_cast<Terminal*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    self->cursorShown = value->boolean != 0;
  } else if (prop == VTERM_PROP_ALTSCREEN) {
    self->alternate = value->boolean != 0;
  } else if (prop == VTERM_PROP_MOUSE) {
    self->mouse = value->number != VTERM_PROP_MOUSE_NONE;
  }
  return 1;
}

// The emulator encodes keys by the modes curses has set (keypad, mouse), which is why every
// typing operation syncs first.
void Terminal::output(const char* bytes, size_t length, void* user) {
  static_cast<Terminal*>(user)->typed.append(bytes, length);
}

void Terminal::typeKey(VTermKey key) {
  sync();
  vterm_keyboard_key(vt, key, VTERM_MOD_NONE);
  flushTyped();
}

void Terminal::typeChar(char ch) {
  sync();
  vterm_keyboard_unichar(vt, static_cast<unsigned char>(ch), VTERM_MOD_NONE);
  flushTyped();
}

void Terminal::click(int x, int y, int button) {
  sync();
  // With mouse reports off a terminal keeps the click for its own selection; this emulator
  // would report it anyway.
  if (!mouse) {
    return;
  }
  // The emulator takes the row first, then the column. The move comes first because the button
  // reports carry the last position it was given.
  vterm_mouse_move(vt, y, x, VTERM_MOD_NONE);
  vterm_mouse_button(vt, button, true, VTERM_MOD_NONE);
  vterm_mouse_button(vt, button, false, VTERM_MOD_NONE);
  flushTyped();
}

void Terminal::typeBytes(const std::string& bytes) {
  typed += bytes;
  flushTyped();
}

void Terminal::flushTyped() {
  // Bytes already waiting count towards the target: with 2 unread and 3 typed, the loop waits
  // until 5 can be read. Nothing may read the slave meanwhile, as that would lower the count.
  int waiting = 0;
  ioctl(slave, FIONREAD, &waiting);
  const std::string bytes = typed;
  typed.clear();
  writeAll(master, bytes.data(), bytes.size());
  const int expected = waiting + static_cast<int>(bytes.size());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    ioctl(slave, FIONREAD, &waiting);
    if (waiting >= expected) {
      return;
    }
    usleep(200);
  }
  std::fprintf(stderr, "Terminal: typed bytes did not arrive\n");
  std::abort();
}
