#ifndef BENCH_RECORDER_H
#define BENCH_RECORDER_H

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <vterm.h>

// A pseudo-terminal that keeps every byte a program writes to it and feeds them to a terminal
// emulator, for figures about the output itself: how many bytes, what escape sequences, and how
// many screen cells changed. The program is either this process (attach, then sync after each
// frame) or one started on the terminal (spawn).
class Recorder {
 public:
  struct Cell {
    uint32_t ch;
    int foreground;
    bool bold;
    bool operator!=(const Cell& other) const {
      return ch != other.ch || foreground != other.foreground || bold != other.bold;
    }
  };

  Recorder(int columns = 80, int rows = 24);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder();

  // Makes the terminal this process's standard input and output.
  void attach();
  // Waits until everything this process wrote to the terminal has been read, brings the
  // emulator up to date and returns the bytes written since the previous sync.
  std::string sync();

  // Starts the program in `directory` with the terminal as its controlling terminal; returns
  // its process id, or -1.
  pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& directory);
  // Waits, up to the deadline in microseconds of wallMicros(), until the screen shows every one
  // of the texts; returns the wall clock when it did, or -1.
  double waitForScreen(const std::vector<std::string>& texts, double deadline);
  // Bytes read from the terminal so far.
  long bytesRead();

  // The screen as the emulator shows it now.
  std::vector<Cell> screen();
  std::string text();

  int columns() const { return cols; }
  int rowCount() const { return rows; }

 private:
  void drain();
  // The screen's characters, rows ended by newlines; the caller holds the lock.
  std::string screenText();
  bool shows(const std::vector<std::string>& texts);

  int cols;
  int rows;
  int master;
  int slave;
  VTerm* vt;
  VTermScreen* vtScreen;

  std::thread reader;
  std::mutex lock;
  std::condition_variable arrived;
  std::string pending;  // read but not yet handed out by sync()
  long total;
  bool closing;
  bool feeding;  // spawned programs are fed to the emulator as their bytes arrive
  int syncCount;
};

// Counts the times a sequence occurs in the text.
int occurrences(const std::string& text, const std::string& sequence);

#endif  // BENCH_RECORDER_H
