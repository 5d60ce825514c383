#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/mime_text.h"

using w16::shell::AssociatedExtension;
using w16::shell::MimeAppsEdit;

namespace {

const std::string kType = "application/x-win16-smp", kId = "win16-open-smp.desktop";

// The edit of `text` handed over in pieces of `piece` bytes.
std::string Edit(const std::string& text, size_t piece, const std::string& id = kId, bool* bare = nullptr) {
  std::string out;
  MimeAppsEdit edit(kType, id, [&](std::string_view t) {
    out.append(t);
    return 0;
  });
  for (size_t i = 0; i < text.size(); i += piece) edit.Text(std::string_view(text).substr(i, piece));
  EXPECT_EQ(edit.End(), 0);
  if (bare) *bare = edit.Bare();
  return out;
}

}  // namespace

// The type's line is put first or added, in the first of each section and
// before its trailing blank lines; missing sections come at the end;
// everything else stays, whatever pieces the text comes in.
TEST(MimeAppsEdit, TheTypesLinesAndNothingElseChange) {
  const std::string both =
      "[Default Applications]\n" + kType + "=" + kId + ";\n\n[Added Associations]\n" + kType + "=" + kId + ";\n";
  const struct {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"empty file", "", both},
      {"only blank lines", "\n \n\t\n", both},
      {"both sections, type in neither",
       "[Default Applications]\r\ntext/plain=a.desktop;\r\n\r\n[Added Associations]\ntext/plain=a.desktop;\n\n\n",
       "[Default Applications]\r\ntext/plain=a.desktop;\r\n" + kType + "=" + kId +
           ";\n\r\n[Added Associations]\n"
           "text/plain=a.desktop;\n" +
           kType + "=" + kId + ";\n\n\n"},
      {"type listed with others, spaced, CR LF",
       "[Added Associations]\r\n " + kType + " = old.desktop ; " + kId + ";;next.desktop\r\n[Default Applications]\n",
       "[Added Associations]\r\n" + kType + "=" + kId + ";old.desktop;next.desktop;\n[Default Applications]\n" + kType +
           "=" + kId + ";\n"},
      {"later duplicates and other sections untouched",
       "[Removed Associations]\n" + kType + "=x;\n[Default Applications]\n" + kType + "=y;\n" + kType +
           "=z;\n[Default Applications]\n" + kType + "=w;",
       "[Removed Associations]\n" + kType + "=x;\n[Default Applications]\n" + kType + "=" + kId + ";y;\n" + kType +
           "=z;\n[Default Applications]\n" + kType + "=w;\n\n[Added Associations]\n" + kType + "=" + kId + ";\n"},
      {"headers that only look like ours", "[Default Applications0\n" + kType + "=x;\n [Added Associations] x\n",
       "[Default Applications0\n" + kType + "=x;\n [Added Associations] x\n\n[Default Applications]\n" + kType + "=" +
           kId + ";\n\n[Added Associations]\n" + kType + "=" + kId + ";\n"},
      {"last line without a line feed, comments kept", "# mine\n[Added Associations]\n#" + kType + "=c;\ntext/plain=a;",
       "# mine\n[Added Associations]\n#" + kType + "=c;\ntext/plain=a;\n" + kType + "=" + kId + ";\n\n" +
           "[Default Applications]\n" + kType + "=" + kId + ";\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Edit(c.in, 1 << 20), c.out) << c.what;
    EXPECT_EQ(Edit(c.in, 1), c.out) << c.what << " (byte by byte)";
    EXPECT_EQ(Edit(c.out, 7), c.out) << c.what << " (edited again)";
  }
}

// A failed write ends the edit with its code, and nothing more is written.
TEST(MimeAppsEdit, AFailedWriteEndsTheEdit) {
  int calls = 0;
  MimeAppsEdit edit(kType, kId, [&](std::string_view) {
    ++calls;
    return 39;
  });
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "text/x-" + std::to_string(i) + "=a.desktop;\n";
  edit.Text(many);
  EXPECT_EQ(edit.rc(), 39);
  edit.Text(many);
  EXPECT_EQ(edit.End(), 39);
  EXPECT_EQ(calls, 1);
}

// Only a key EXT\shell\open\command associates, for an extension of one
// to eight letters and digits, named in lower case.
TEST(AssociatedExtension, OnlyTheOpenCommandOfAPlainExtension) {
  const struct {
    std::vector<std::string> path;
    const char* ext;
  } cases[] = {
      {{".txt", "shell", "open", "command"}, "txt"},
      {{"SMP", "Shell", "OPEN", "Command"}, "smp"},
      {{".abcdefgh", "shell", "open", "command"}, "abcdefgh"},
      {{".abcdefghi", "shell", "open", "command"}, ""},
      {{".a-b", "shell", "open", "command"}, ""},
      {{".", "shell", "open", "command"}, ""},
      {{".txt", "shell", "open", "command", "extra"}, ""},
      {{".txt", "shell", "open"}, ""},
      {{".txt", "shell", "print", "command"}, ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& p : c.path) joined += p + "\\";
    EXPECT_EQ(AssociatedExtension(c.path), c.ext) << joined;
  }
}

// Removing takes the type's lines out of both sections, wherever they are
// and however often; a line of the type elsewhere, and every other line,
// stays. What an association made from nothing is bare afterwards.
TEST(MimeAppsEdit, RemovingTakesOnlyTheTypesLines) {
  const std::string ours = kType + "=" + kId + ";\n";
  const struct {
    const char* what;
    std::string in, out;
    bool bare;
  } cases[] = {
      {"made by an association", Edit("", 1 << 20), "[Default Applications]\n\n[Added Associations]\n", true},
      {"among other lines",
       "[Default Applications]\r\ntext/plain=a.desktop;\r\n" + ours + "\r\n[Added Associations]\n" + ours +
           "text/plain=a.desktop;\n",
       "[Default Applications]\r\ntext/plain=a.desktop;\r\n\r\n[Added Associations]\ntext/plain=a.desktop;\n", false},
      {"a second section of the name", "[Added Associations]\n" + ours + "[Added Associations]\n" + ours,
       "[Added Associations]\n[Added Associations]\n", true},
      {"another section keeps it", "[Removed Associations]\n" + ours, "[Removed Associations]\n" + ours, false},
      {"nothing of the type", "[Default Applications]\ntext/plain=a.desktop;\n",
       "[Default Applications]\ntext/plain=a.desktop;\n", false},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t(1) << 20, size_t(1)}) {
      SCOPED_TRACE(std::string(c.what) + (piece == 1 ? " (byte by byte)" : ""));
      bool bare = !c.bare;
      EXPECT_EQ(Edit(c.in, piece, "", &bare), c.out);
      EXPECT_EQ(bare, c.bare);
    }
  }
}
