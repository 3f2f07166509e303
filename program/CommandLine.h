#ifndef PROGRAM_COMMANDLINE_H
#define PROGRAM_COMMANDLINE_H

// Answers the command line before anything touches the terminal: --help (-h) prints the keys,
// files and exit statuses, --version (-V) the name and version, on the standard output. Returns
// -1 when there are no arguments and the game is to start, otherwise the exit status: 0 when
// answered, 1 when the answer could not be written, 2 for an unknown argument (said on the
// standard error).
int answerCommandLine(int argc, char** argv);

#endif  // PROGRAM_COMMANDLINE_H
