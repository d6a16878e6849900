#pragma once

#include <functional>
#include <string>

namespace dialbridge {

// Saves bytes to a file the user names: the platform shows its save dialog with a
// suggested name and a file-type filter, writes the file whole or not at all, and says how
// it went. The desktop installs one; without it every save fails. Main thread only.
class SavePanel {
 public:
  struct Request {
    std::string title;          // the dialog's title
    std::string suggestedName;  // e.g. "conference-80003.ics"
    std::string filter;         // e.g. "iCalendar (*.ics)"
    std::string bytes;          // what the file will hold
  };
  enum class Outcome { kSaved, kCancelled, kFailed };
  struct Result {
    Outcome outcome = Outcome::kFailed;
    std::string path;   // the file chosen (saved or failed); empty when cancelled
    std::string error;  // why it failed, for people
  };
  using Finished = std::function<void(const Result& result)>;

  virtual ~SavePanel() = default;

  // Shows the dialog. finished runs once, on the main loop, after the dialog has gone.
  virtual void present(Request request, Finished finished) = 0;

  // Letters, digits and '-' of a text from elsewhere (at most 40), for a suggested name.
  static std::string fileNamePart(const std::string& text);

  // Presents through the installed panel; without one, finished reports a failure.
  static void save(Request request, Finished finished);

  // The installed panel, or nullptr.
  static SavePanel* shared();
  // Installs the process-wide panel (not owned; start-up, tests); nullptr removes it.
  static void setShared(SavePanel* panel);
};

}  // namespace dialbridge
