/*
 * Turns the command line into DesktopOptions in a single pass. Each argument is either a known
 * flag, whose value comes inline after "=" or from the next argument, or a tel: link. The first
 * mistake stops parsing and leaves its reason in error. A check that involves more than one flag
 * runs once all arguments are read.
 */
#include "DesktopOptions.h"

#include "conference/DialLink.h"

namespace dialbridge {

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& args, std::string& error) {
  DesktopOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Only arguments beginning with "--" are split at the first "=": "--home=/tmp/x" gives flag
    // "--home" and value "/tmp/x", while "-h=x" stays whole.
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag.resize(eq);
    }
    auto value = [&](std::string& into) {
      if (inlineValue) {
        into = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Without an inline value, the next argument is consumed whatever it is, so "--home
        // --verbose" sets home to "--verbose".
        into = args[++i];
      } else {
        error = flag + " needs a value";
        return false;
      }
      // An empty value, as in "--home=", is refused just like a missing one.
      if (into.empty()) {
        error = flag + " needs a value";
        return false;
      }
      return true;
    };
    auto noValue = [&](bool& into) {
      if (inlineValue) {
        error = flag + " takes no value";
        return false;
      }
      into = true;
      return true;
    };
    bool ok = false;
    if (flag == "--gateway") {
      ok = value(options.gateway);
      if (ok && options.gateway.rfind("http://", 0) != 0 && options.gateway.rfind("https://", 0) != 0) {
        error = "--gateway needs an http:// or https:// address";
        ok = false;
      }
    } else if (flag == "--home") {
      ok = value(options.home);
    } else if (flag == "--contacts") {
      ok = value(options.contacts);
    } else if (flag == "--screenshot") {
      ok = value(options.screenshot);
    } else if (flag == "--large-conference") {
      std::string text, reason;
      ok = value(text);
      if (ok) {
        // The reason filled in by LargeConference::parse is put into error after the flag name.
        auto large = sim::LargeConference::parse(text, reason);
        if (large) {
          options.largeConference = *large;
        } else {
          error = "--large-conference: " + reason;
          ok = false;
        }
      }
    } else if (flag == "--verbose") {
      ok = noValue(options.verbose);
    } else if (flag == "--help" || flag == "-h") {
      ok = noValue(options.help);
    } else if (DialLink::looksLikeLink(args[i]) && options.link.empty()) {
      options.link = args[i];
      ok = true;
    } else if (DialLink::looksLikeLink(args[i])) {
      error = "give one tel: link at a time";
    } else {
      error = "unknown argument " + args[i];
    }
    if (!ok) return std::nullopt;
  }
  // Members above 0 mean --large-conference was given, and it cannot be combined with an external
  // gateway.
  if (options.largeConference.members > 0 && !options.gateway.empty()) {
    error = "--large-conference runs on the embedded gateway; leave out --gateway";
    return std::nullopt;
  }
  return options;
}

std::optional<DesktopOptions> DesktopOptions::parse(int argc, char** argv, std::string& error) {
  std::vector<std::string> args;
  // argv[0], the program name, is skipped.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args, error);
}

// The text names the program exactly as passed in.
std::string DesktopOptions::usage(const std::string& program) {
  return "Usage: " + program +
         " [options] [tel:LINK]\n"
         "Dialbridge: join and host telephone conferences.\n"
         "A conference's dial link (tel:ACCESS,,CODE#) asks to call you back, dial in or add the code;\n"
         "a running Dialbridge on the same home takes the link over and comes to the front.\n"
         "\n"
         "  --gateway URL          base address of the conference gateway, e.g. http://gw.example.com:8080\n"
         "                         (without it the app starts its own simulated gateway on 127.0.0.1)\n"
         "  --home DIR             keep settings and codes in DIR instead of ~/.local/share/dialbridge\n"
         "  --contacts FILE.vcf    read the address book from a vCard file\n"
         "  --screenshot FILE.png  draw the first screen offscreen, save it as FILE.png and exit\n"
         "                         (from a fresh home that is then removed, unless --home is given)\n"
         "  --large-conference CODE:MEMBERS:CHURN\n"
         "                         the built-in gateway also runs conference CODE with MEMBERS members\n"
         "                         (up to 20000; chairperson password 1234); every 5 s CHURN of them\n"
         "                         leave and as many join, e.g. --large-conference 90001:10000:50\n"
         "  --verbose              write the debug log to stderr\n"
         "  --help                 show this text\n";
}

}  // namespace dialbridge
