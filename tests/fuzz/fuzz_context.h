// The platform context of fuzz targets that call the layer's API: one for
// the whole run, on the memory file system, with its prefix in a temporary
// directory that goes when the run ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/context.h"
#include "startup/run.h"

namespace fuzz {

inline w16::Context& MemoryContext() {
  struct Run {
    std::string prefix;
    std::unique_ptr<w16::Context> context;
    Run() {
      std::string tmpl = std::filesystem::temp_directory_path() / "w16-fuzz-XXXXXX";
      if (!::mkdtemp(tmpl.data())) std::abort();  // never the real prefix
      prefix = tmpl;
      w16::Options o;
      o.memoryFileSystem = true;
      o.programName = "FUZZ";
      o.prefix = prefix;
      w16::InstallModules();
      context = std::make_unique<w16::Context>(o);
    }
    ~Run() {
      context.reset();
      std::error_code ec;
      std::filesystem::remove_all(prefix, ec);
    }
  };
  static Run run;
  return *run.context;
}

}  // namespace fuzz
