// Where the source tree, the build tree and the tools are, for the tests and
// benchmarks. The paths are compiled into one generated source of the build
// (veil_paths), so no other object depends on where the clone is and the
// compiler cache serves them to any clone.
#pragma once

#include <string>

namespace veilpaths {

const std::string& SourceDir();
const std::string& BinaryDir();
const std::string& DevserverExe();
const std::string& VeilclientExe();
const std::string& DatadumpExe();
const std::string& RoletoolExe();
const std::string& SrclistgenExe();

}  // namespace veilpaths

#define VEIL_SOURCE_DIR (::veilpaths::SourceDir())
#define VEIL_BINARY_DIR (::veilpaths::BinaryDir())
#define DEVSERVER_EXE (::veilpaths::DevserverExe())
#define VEILCLIENT_EXE (::veilpaths::VeilclientExe())
#define DATADUMP_EXE (::veilpaths::DatadumpExe())
#define ROLETOOL_EXE (::veilpaths::RoletoolExe())
#define SRCLISTGEN_EXE (::veilpaths::SrclistgenExe())
