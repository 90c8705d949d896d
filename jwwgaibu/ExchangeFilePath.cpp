// jww::ExchangeFilePath, in a file of its own: only a tool that calls it links the command-line
// reading (on Windows shell32's CommandLineToArgvW), so q820.exe imports no shell32.
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"

std::u16string jww::ExchangeFilePath(int argc, char** argv) {
  const std::vector<std::u16string> arguments = platform::CommandLineArguments(argc, argv);
  if (arguments.size() >= 2) return arguments[1];
  return platform::ProgramFolder() + u"JWC_TEMP.TXT";
}
