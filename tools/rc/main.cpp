// w16rc [-I DIR]... [-D NAME[=VALUE]]... [--module NAME] -o OUT.cpp
//       [--depfile FILE] SCRIPT.RC
// Compiles a resource script into a C++ source file. On an error it prints
// "FILE(LINE): error: REASON" and exits with status 1, writing nothing.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>

#include "rc.h"

namespace {

// Status 2 sets a wrong command line apart from status 1, an error in the script or in writing.
int Usage() {
  std::cerr << "usage: w16rc [-I DIR]... [-D NAME[=VALUE]]... [--module NAME] -o OUT.cpp [--depfile FILE] SCRIPT\n";
  return 2;
}

// Make-style escaping of a path in a dependency file.
std::string DepEscape(const std::string& p) {
  std::string out;
  for (char c : p) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Writes to a neighbour file and renames it over the target, so a failed write leaves an earlier
// output as it was.
bool WriteFile(const std::string& path, const std::string& data) {
  std::string tmp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !(out << data) || !out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> includes;
  std::vector<std::pair<std::string, std::string>> defines;
  std::string module, output, depfile, script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Finds the option's value attached ("-Idir", "--module=X") or in the next argument, which it
    // consumes by advancing i. With neither, the value is empty.
    auto value = [&](const char* opt) -> std::string {
      size_t n = std::strlen(opt);
      if (a.size() > n && a.compare(0, n, opt) == 0) return a.substr(n + (a[n] == '=' ? 1 : 0));
      if (a == opt && i + 1 < argc) return argv[++i];
      return "";
    };
    if (a.rfind("-I", 0) == 0)
      includes.push_back(value("-I"));
    else if (a.rfind("-D", 0) == 0) {
      std::string d = value("-D");
      // Splits at the first "=", so the value may contain more of them; a bare NAME is defined as
      // 1.
      size_t eq = d.find('=');
      defines.emplace_back(d.substr(0, eq), eq == std::string::npos ? "1" : d.substr(eq + 1));
    } else if (a.rfind("--module", 0) == 0)
      module = value("--module");
    else if (a.rfind("--depfile", 0) == 0)
      depfile = value("--depfile");
    else if (a.rfind("-o", 0) == 0)
      output = value("-o");
    else if (!a.empty() && a[0] == '-')
      return Usage();
    else if (script.empty())
      script = a;
    else
      return Usage();
  }
  if (script.empty() || output.empty()) return Usage();
  if (module.empty()) {
    // The default is the file name up to its first dot: "res/app.v2.rc" gives "app", then "APP".
    size_t s = script.find_last_of('/');
    module = script.substr(s == std::string::npos ? 0 : s + 1);
    module = module.substr(0, module.find('.'));
  }
  for (char& c : module) c = (char)std::toupper((unsigned char)c);

  try {
    rc::Preprocessor pp(includes);
    // Must come before Run, which replaces names while it reads.
    for (const auto& [n, v] : defines) pp.Define(n, v);
    pp.Run(script);
    rc::Script s = rc::Parse(pp.tokens(), pp);
    // Parse and Emit have finished before WriteFile is entered, so an error in the script never
    // touches the output.
    if (!WriteFile(output, rc::Emit(s, module, script))) {
      std::cerr << output << ": error: cannot write the output\n";
      return 1;
    }
    if (!depfile.empty()) {
      std::string deps = DepEscape(output) + ":";
      // Pictures count as dependencies beside the script and its includes. The set drops repeats,
      // such as a header included twice, and the list keeps the order of first use.
      std::vector<std::string> all = pp.files();
      all.insert(all.end(), s.pictureFiles.begin(), s.pictureFiles.end());
      std::set<std::string> seen;
      for (const std::string& f : all)
        if (seen.insert(f).second) deps += " \\\n  " + DepEscape(f);
      if (!WriteFile(depfile, deps + "\n")) {
        std::cerr << depfile << ": error: cannot write the dependency file\n";
        return 1;
      }
    }
  } catch (const rc::Error& e) {
    std::cerr << e.file << "(" << e.line << "): error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
