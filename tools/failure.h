// Exit codes of the kiv program and the failure that carries one.
#pragma once

#include <stdexcept>
#include <string>

namespace kiv::tool {

enum ExitCode : int {
  kOk = 0,
  kUsage = 64,       // the command line is wrong
  kBadData = 65,     // the input is there but cannot be used
  kNoInput = 66,     // an input is missing or unreadable
  kCantCreate = 73,  // an output cannot be created
  kSoftware = 70,    // a fault of the program: one of its threads stopped answering
  kIoError = 74,     // reading or writing failed on the way
};

// A failure reported as one line on stderr, with its exit code.
class Failure : public std::runtime_error {
 public:
  Failure(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ExitCode code() const { return code_; }

 private:
  ExitCode code_;
};

}  // namespace kiv::tool
