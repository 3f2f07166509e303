#ifndef TESTS_SUPPORT_SHELLSESSION_H
#define TESTS_SUPPORT_SHELLSESSION_H

#include <string>

#include "tests/support/Tmux.h"

// The built game run from a shell in tmux, and what the shell finds of the terminal once the
// game has gone.

// An interactive shell with job control, as a player runs the game from: Ctrl-C and Ctrl-Z
// reach the game alone, and fg brings a suspended game back.
extern const char SHELL[];

// Types the game's command line into the session's shell, with `prefix` before it and `suffix`
// after it.
void startGameFromShell(Tmux& session, const std::string& prefix = "",
                        const std::string& suffix = "");

// The pane's text, the rows that scrolled off the top included.
std::string paneText(Tmux& session);

// Polls the pane until it shows the text; returns whether it did in time.
bool paneShows(Tmux& session, const std::string& wanted, int timeoutMs = 5000);

// Once the game started by startGameFromShell has gone, asks the shell how it left the
// terminal: its exit status, canonical input and echo back on, the main screen, a cursor, no
// keypad or mouse mode.
void expectRestoredAfter(Tmux& session, const std::string& wantedStatus);

// A command that runs the game from a plain shell (sh -c, not interactive), which leaves the
// terminal however the game left it. The shell shows the terminal's modes before and after and
// the status; `before` runs first, on the shell's line.
std::string plainShell(const std::string& before = "");

// In a screen that starts with a line end, the lines after the first line that starts with
// `from` (after the line end itself when `from` is empty) and before the next line that starts
// with `to`.
std::string between(const std::string& screen, const std::string& from, const std::string& to);

// Once the game run by plainShell has ended: its status, the terminal's modes exactly as they
// were before it started, and the pane's flags back to a plain terminal's.
void expectAsItWas(Tmux& session, const std::string& wantedStatus);

// The pane's terminal as `stty -a` shows it, read from outside the pane, through the shell
// pipeline `filter` when one is given (it starts with " | ").
std::string paneTerminalModes(Tmux& session, const std::string& filter = "");

// The game's process id: the child of the shell that runs it.
int gamePid(Tmux& session);

// A word for the shell, in single quotes.
std::string quoted(const std::string& word);

#endif  // TESTS_SUPPORT_SHELLSESSION_H
