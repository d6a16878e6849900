#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/ConferenceService.h"

namespace dialbridge {

// The program's command line. Every flag is optional:
//   --gateway URL         base address of a real gateway (else the build's default, else the
//                         simulator starts embedded on a free loopback port)
//   --home DIR            the app home (settings, documents)
//   --contacts FILE.vcf   the address book source
//   --screenshot FILE.png render offscreen, save the first screen once drawn, exit (without
//                         --home, main() gives it a throwaway home)
//   --large-conference CODE:MEMBERS:CHURN
//                         the embedded simulator also runs a conference of thousands
//   --verbose             debug log on stderr
//   --help                explains the flags
// and at most one "tel:" link, which the app offers to join (a conference's dial link) or
// to copy (any other number).
struct DesktopOptions {
  std::string gateway;
  std::string home;
  std::string contacts;
  std::string screenshot;
  std::string link;                      // a "tel:" link to open
  sim::LargeConference largeConference;  // none when its members are 0
  bool verbose = false;
  bool help = false;

  // Parses argv[1..]; "--flag value" and "--flag=value" both work. On a mistake returns
  // nothing and puts the reason into error.
  static std::optional<DesktopOptions> parse(const std::vector<std::string>& args, std::string& error);
  static std::optional<DesktopOptions> parse(int argc, char** argv, std::string& error);

  static std::string usage(const std::string& program);
};

}  // namespace dialbridge
