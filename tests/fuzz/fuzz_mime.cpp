// The MIME package of an association, for any key and value a program may
// set: only a key EXT\shell\open\command with a plain extension makes one,
// and its text holds nothing but that extension in fixed XML; the type and
// launcher it names then make a well-formed mimeapps.list line.
#include "fuzz.h"
#include "shell/mime_text.h"
#include "shell/registry_db.h"

namespace {

bool Plain(const std::string& s) {
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string all = fuzz::Text(data, size);
  std::string key = fuzz::Piece(all, 0), list = fuzz::Piece(all, 1);
  std::string ext = w16::shell::AssociatedExtension(w16::shell::SplitKeyPath(key));
  if (ext.empty()) return 0;
  if (ext.size() > 8 || !Plain(ext)) __builtin_trap();
  std::string type = "application/x-win16-" + ext, id = "win16-open-" + ext + ".desktop";
  std::string package = w16::shell::MimePackage(type, ext);
  for (unsigned char c : package)
    if ((c < 0x20 && c != '\n') || c >= 0x7F || c == '&') __builtin_trap();
  if (package.find("<glob pattern=\"*." + ext + "\"/>\n") == std::string::npos ||
      package.find("<mime-type type=\"" + type + "\">") == std::string::npos)
    __builtin_trap();

  std::string out;
  w16::shell::MimeAppsEdit edit(type, id, [&](std::string_view t) {
    out.append(t);
    return 0;
  });
  edit.Text(list);
  edit.End();
  if (out.find("\n" + type + "=" + id + ";") == std::string::npos &&
      out.compare(0, type.size() + id.size() + 2, type + "=" + id + ";") != 0)
    __builtin_trap();
  return 0;
}
