#pragma once
// Starting other programs: a command, a file or folder with the program
// associated with it, a command as another local user.
#include <string>
#include <vector>

namespace quillon::platform {

// A started process, or why none was started. Texts are native (UTF-8).
struct Started {
  int pid = 0;        // > 0 when started
  std::string error;  // a short reason otherwise
  explicit operator bool() const { return pid > 0; }
};

// What opening a file or folder came to.
struct Opened {
  // A program was started for it (or the opener is still at it after a
  // moment); false when the opener found no way to open it or could not run.
  bool started = false;
  int pid = 0;  // the process started for it (the opener itself for a document)
};

// Paths and words are native (UTF-8). Started programs are on their own: they
// share no descriptors with this program except standard input and outputs,
// lead a session of their own, and are reaped when they end.
class Processes {
 public:
  virtual ~Processes() = default;

  // Runs words[0] (looked up in PATH when it has no "/") with the other words
  // as its arguments, in `folder` when it is not empty.
  virtual Started launch(const std::vector<std::string>& words, const std::string& folder) = 0;

  // Opens a file, folder or URL as a file manager would: an executable file
  // runs with `arguments`, anything else goes to the program associated with
  // it (xdg-open, whose verdict is waited for a moment). `folder` is the
  // working folder when not empty.
  virtual Opened open(const std::string& target, const std::vector<std::string>& arguments,
                      const std::string& folder) = 0;

  // Runs the words as `user`, who is authenticated with `password`, through a
  // login of that user (so in the user's home unless `folder` is given). The
  // password goes to the authentication only, never to a command line, the
  // environment or a log; it is overwritten with zeros before this returns.
  virtual Started launchAsUser(const std::vector<std::string>& words, const std::string& folder,
                               const std::string& user, std::string& password) = 0;

  // Whether the process `pid` is `root` or was started by it (at any depth).
  virtual bool startedBy(int pid, int root) = 0;
  // Whether `pid` still runs (not ended, not waiting to be reaped).
  virtual bool running(int pid) = 0;
};

}  // namespace quillon::platform
