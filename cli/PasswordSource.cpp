/*
 * Finds the login password in a fixed order: a named file or standard input, then an environment
 * lookup through CliIo, then a prompt through CliIo's askSecret. The caller gets a Result holding
 * either a password or an error text. askTerminal is the prompt the real program uses. It opens
 * the terminal, turns echo off and reads one line. While echo is off, the terminal descriptor and
 * its saved settings sit in file-level globals so the signal handler can put echo back before the
 * process ends.
 */
#include "PasswordSource.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/Files.h"

namespace dialbridge::cli {

namespace {

// The terminal and its settings while echo is off, for the interrupt handler.
int g_ttyFd = -1;
// Holds meaningful settings only while g_ttyFd is not -1; askTerminal sets both before installing
// the handler.
termios g_ttySaved{};

// Ctrl-C at the prompt: echo back on, then end as the signal would have.
void restoreAndRaise(int signal) {
  // Echo comes back first because the default action ends the process, and a shell left without
  // echo would hide what the user types next. SIG_DFL is restored before raise so the re-raised
  // signal takes its default effect instead of entering this handler again.
  if (g_ttyFd >= 0) ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_ttySaved);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Removes at most one "\n" and then one "\r", so "secret\r\n" becomes "secret"; other blanks stay
// part of the password.
std::string withoutLineBreak(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

// The first source present wins even when it yields an empty value: an empty file or an empty
// variable ends in the empty-password error and does not fall through to the next source.
PasswordSource::Result PasswordSource::read(CliIo& io, const std::string& passwordFile, const std::string& account) {
  Result result;
  if (!passwordFile.empty()) {
    std::optional<std::string> text;
    if (passwordFile == "-") {
      // Reads standard input to its end, so this blocks until the input is closed.
      text = std::string(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
    } else {
      text = Files::read(passwordFile);
      if (!text) {
        result.error = "cannot read the password file " + passwordFile;
        return result;
      }
    }
    // Only the first line counts, so a file may hold a comment after it.
    std::string first = text->substr(0, text->find('\n'));
    result.password = withoutLineBreak(first);
  } else if (auto variable = io.environment ? io.environment(kVariable) : std::nullopt) {
    result.password = *variable;
  } else if (auto typed = io.askSecret ? io.askSecret("Password for " + account + ": ") : std::nullopt) {
    result.password = withoutLineBreak(*typed);
  } else {
    result.error =
        "no password: there is no terminal to ask on; give --password-file FILE or set " + std::string(kVariable);
    return result;
  }
  // Reached from all three sources, so an empty value is never returned as a password; a file
  // holding just "\n" ends here.
  if (result.password->empty()) {
    result.password.reset();
    result.error = "the password is empty";
  }
  return result;
}

std::optional<std::string> PasswordSource::askTerminal(const std::string& prompt) {
  // /dev/tty reaches the terminal even when standard input and output are redirected; without a
  // controlling terminal the open fails and the caller gets no prompt.
  int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  termios saved{};
  bool haveTerminal = ::tcgetattr(fd, &saved) == 0;
  if (!haveTerminal) {
    ::close(fd);
    return std::nullopt;
  }
  termios quiet = saved;
  // Echo is off, but ECHONL still echoes the Enter key, so the cursor moves past the prompt.
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  quiet.c_lflag |= ECHONL;
  (void)!::write(fd, prompt.data(), prompt.size());
  // Set before the handlers go in, so a signal that arrives after sigaction always finds settings
  // to restore.
  g_ttyFd = fd;
  g_ttySaved = saved;
  struct sigaction restore {};
  restore.sa_handler = restoreAndRaise;
  sigemptyset(&restore.sa_mask);
  struct sigaction previousInt {
  }, previousTerm{};
  ::sigaction(SIGINT, &restore, &previousInt);
  ::sigaction(SIGTERM, &restore, &previousTerm);
  ::tcsetattr(fd, TCSAFLUSH, &quiet);
  std::string line;
  char c;
  bool complete = false;
  // Reads one byte at a time up to the newline; end of input or a read error leaves complete
  // false.
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n') {
      complete = true;
      break;
    }
    line += c;
  }
  ::tcsetattr(fd, TCSAFLUSH, &saved);
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  g_ttyFd = -1;
  ::close(fd);
  // End of input with nothing typed, as with Ctrl-D at the prompt, counts as no answer; a partial
  // line without a newline is still returned.
  if (!complete && line.empty()) return std::nullopt;
  return line;
}

}  // namespace dialbridge::cli
