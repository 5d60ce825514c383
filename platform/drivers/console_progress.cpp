// The console driver's progress lines: the changing texts of the modal
// dialog, a line for each change, at most a few a second.
#include "console.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include "base/codepage.h"
#include "console_internal.h"
#include "user/driver.h"

namespace w16 {

using namespace console_detail;

namespace {

// The text under a label that answers it: the next text in reading order,
// when it starts below the label within its own height, overlaps the
// label's columns and is no label itself (a sentence that asks for a
// directory, and the field that holds it); -1 for none.
int ValueBelow(const std::vector<user::WindowView>& shown, const std::vector<bool>& used, size_t label) {
  size_t j = label + 1;
  if (j >= shown.size() || used[j]) return -1;
  const RECT& r = shown[label].screenRect;
  const RECT& o = shown[j].screenRect;
  std::string text = ShownText(shown[j]);
  if (o.top < r.bottom - 2 || o.top - r.bottom > o.bottom - o.top || o.left >= r.right || o.right <= r.left ||
      (!text.empty() && text.back() == ':'))
    return -1;
  return (int)j;
}

// The fields of a dialog's changing texts in reading order: a static text
// that ends in ":" labels the text to its right on the same row, else the
// text right under it.
std::vector<console::Field> DialogFields(const std::vector<user::WindowView>& shown) {
  std::vector<console::Field> fields;
  std::vector<bool> used(shown.size(), false);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (used[i]) continue;
    std::string text = ShownText(shown[i]);
    const RECT& r = shown[i].screenRect;
    int value = -1;
    bool below = false;
    if (!text.empty() && text.back() == ':') {
      for (size_t j = 0; j < shown.size(); ++j) {
        const RECT& o = shown[j].screenRect;
        if (j == i || used[j] || o.left < r.right - 2 || o.top >= r.bottom || o.bottom <= r.top) continue;
        if (value < 0 || o.left < shown[(size_t)value].screenRect.left) value = (int)j;
      }
      if (value < 0) below = (value = ValueBelow(shown, used, i)) >= 0;
    }
    if (value >= 0) {
      used[(size_t)value] = true;
      fields.push_back({text, ShownText(shown[(size_t)value]), below});
    } else {
      fields.push_back({"", text});
    }
  }
  return fields;
}

// Progress lines come at most this often; changes in between are summed up
// by the next line.
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

}  // namespace

void ConsoleDriver::PrintProgress() { PrintProgress(false); }

void ConsoleDriver::PrintProgress(bool flush) {
  HWND modal = user::TopModal();
  if (modal != modal_) {
    // The last state of the dialog before, when a line is still owed.
    FlushProgress();
    modal_ = modal;
    printedForModal_.clear();
    askedFields_.clear();
    checkedGeneration_ = ~0ull;
    progressLine_.clear();
    progressFirst_.clear();
    lastProgressPrinted_.clear();
    lastProgressCounted_.clear();
    if (modal) {
      user::WindowView v;
      if (user::GetWindowView(modal, v) && !v.text.empty()) {
        Print("-- " + AnsiToUtf8(v.text) + " --");
        NotePrinted(lastLine_);
      }
    }
  }
  if (!modal) return;
  // Nothing new to see while the screen and the texts stay the same.
  uint64_t g = gdi::Screen().generation, texts = user::TextChanges();
  if (g != checkedGeneration_ || texts != checkedTexts_) {
    checkedGeneration_ = g;
    checkedTexts_ = texts;
    std::vector<HWND> controls;
    Descendants(modal, controls);
    // A field and its label are no news of the work: they are asked.
    std::set<HWND> fieldWindows = FieldWindows(FieldsOf(modal));
    std::vector<user::WindowView> shown;
    for (HWND c : controls) {
      user::WindowView v;
      if (user::GetWindowView(c, v) && v.visible && ShowsProgress(c) && !fieldWindows.count(c)) shown.push_back(v);
    }
    std::stable_sort(shown.begin(), shown.end(), ReadingOrder);
    std::vector<console::Field> fields = DialogFields(shown);
    std::string line = console::ProgressText(fields);
    // Into a log, a bar's step is no news: only the rest of the line counts.
    bool news = outTerminal_ || console::ProgressText(fields, false) != lastProgressCounted_;
    if (!line.empty() && line != progressLine_ && news) {
      // A new first text (the dialog's action, its phase) is news of its
      // own: printed at once, after the last state of the phase before.
      std::string first = console::ProgressText({fields.front()});
      if (first != progressFirst_) {
        FlushProgress();
        flush = true;
      }
      progressFirst_ = first;
      progressLine_ = line;
      pendingFields_ = fields;
      progressPending_ = true;
    }
  }
  if (progressPending_ && (flush || std::chrono::steady_clock::now() - lastProgress_ >= kProgressEvery))
    FlushProgress();
}

void ConsoleDriver::FlushProgress() {
  if (!progressPending_) return;
  progressPending_ = false;
  if (progressLine_ == lastProgressPrinted_) return;
  lastProgressPrinted_ = progressLine_;
  lastProgressCounted_ = console::ProgressText(pendingFields_, false);
  Print(progressLine_);
  lastProgress_ = std::chrono::steady_clock::now();
  // A question that follows does not repeat what the line said.
  NotePrinted(progressLine_);
  for (const console::Field& f : pendingFields_) {
    if (!f.label.empty()) NotePrinted(f.label);
    NotePrinted(f.value);
  }
}

void ConsoleDriver::PumpEvents() { PrintProgress(); }

}  // namespace w16
