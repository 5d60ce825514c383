// The console driver's questions: a waiting dialog asked at the terminal,
// its texts, then its fields, then its buttons.
#include "console.h"

#include <windows.h>

#include "base/ansi.h"
#include "base/codepage.h"
#include "console_internal.h"
#include "user/driver.h"

namespace w16 {

using namespace console_detail;

bool ConsoleDriver::DialogWaits(HWND dlg) {
  // A dialog with a timer of its own still to come is busy: it finishes
  // setting itself up (filling its lists) or does its work from that timer
  // (a panel that reads, checks or copies after a pause), so it is let run
  // rather than asked. It is asked once it waits with none pending.
  return !user::HasOwnTimer(dlg);
}

bool ConsoleDriver::AskDialog(HWND dlg) {
  std::vector<DialogField> fields = FieldsOf(dlg);
  DialogParts parts = PartsOf(dlg, FieldWindows(fields));
  if (parts.buttons.empty()) return false;
  user::WindowView dv;
  user::GetWindowView(dlg, dv);
  std::string header = "-- " + AnsiToUtf8(dv.text) + " --";
  // What the progress lines showed of this dialog already is not repeated.
  if (!dv.text.empty() && !printedForModal_.count(header)) {
    Print(header);
    NotePrinted(header);
  }
  for (const user::WindowView& t : parts.texts) {
    std::string shown = ShownText(t);
    if (shown.empty() || printedForModal_.count(shown)) continue;
    Print(shown);
    NotePrinted(shown);
  }
  // A document is printed as its lines, blank ones included (they part its
  // paragraphs), once.
  for (const user::WindowView& doc : parts.documents) {
    if (printedForModal_.count(doc.text)) continue;
    std::vector<std::string> lines = w16::SplitLines(doc.text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines) Print(AnsiToUtf8(line));
    NotePrinted(doc.text);
  }

  // Then its fields, one for each wait, so that the dialog sees each change
  // (and may answer it, enabling or filling others) before the next is
  // asked.
  for (const DialogField& f : fields) {
    if (askedFields_.count(f.controls.front())) continue;
    askedFields_.insert(f.controls.front());
    if (!AskField(f)) {
      CountCloseRequest(dlg);
      PostMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return true;
  }
  // A dialog that stays open after its button was pressed (a text it
  // refused) asks its fields again.
  askedFields_.clear();

  std::vector<std::string> labels;
  for (const user::WindowView& b : parts.buttons) labels.push_back(b.text);
  std::vector<char> letters = console::DialogLetters(labels);
  // Enter: the default push button; without one (or with it disabled) the
  // dialog's Cancel, as its Close command gives.
  int enter = -1;
  LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID)
    for (size_t i = 0; i < parts.buttons.size(); ++i)
      if (parts.buttons[i].id == LOWORD(def)) enter = (int)i;
  std::string enterLabel = "Cancel";
  if (enter >= 0) {
    enterLabel = WithoutPrefixes(labels[(size_t)enter]);
  } else {
    for (size_t i = 0; i < parts.buttons.size(); ++i)
      if (parts.buttons[i].id == IDCANCEL) enterLabel = WithoutPrefixes(labels[i]);
  }
  enterLabel = AnsiToUtf8(enterLabel);
  std::string buttons = AnsiToUtf8(console::DialogPrompt(labels, letters));
  std::string prompt = buttons + " (Enter: " + enterLabel + ")? ";

  int chosen = -1;
  bool byDefault = false;
  for (;;) {
    Write(prompt);
    std::string answer;
    if (!ReadAnswer(answer)) {
      if (closeAsked_) {  // the host asked the program to close: so is the dialog
        std::fputs("Close\n", out_);
        std::fflush(out_);
        chosen = -1;
        break;
      }
      Write(enterLabel);
      std::fputc('\n', out_);
      std::fflush(out_);
      chosen = enter;
      byDefault = true;
      break;
    }
    if (console::Answered(answer).empty()) {
      chosen = enter;
      break;
    }
    chosen = console::DialogButtonForAnswer(labels, letters, answer);
    if (chosen >= 0) break;
    Print("Please answer " + buttons + ", or Enter for " + enterLabel + ".");
  }

  // Pressed without anyone answering, the same dialog may stay open (its
  // button checks something and asks again): after a few presses it is
  // closed instead, which ends the program when it refuses.
  if (byDefault) {
    repeatedPresses_ = dlg == pressed_ ? repeatedPresses_ + 1 : 0;
    pressed_ = dlg;
    if (repeatedPresses_ >= 3) chosen = -1;
  } else {
    pressed_ = 0;
    repeatedPresses_ = 0;
  }
  if (chosen < 0) {
    CountCloseRequest(dlg);
    PostMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  // As a click on the button tells its dialog; posted, so that the dialog
  // procedure runs from its own message loop and not inside this wait.
  const user::WindowView& b = parts.buttons[(size_t)chosen];
  PostMessage(dlg, WM_COMMAND, (WPARAM)b.id, MAKELPARAM(b.hwnd, BN_CLICKED));
  return true;
}

namespace {

// A click on a control, as the mouse gives it: pressed and let go over its
// middle; posted, so that the control and its dialog take it from their
// own message loop.
void Click(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(control, WM_LBUTTONUP, 0, at);
}

bool IsChecked(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0) != 0; }

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, (WPARAM)i, 0);
    std::string item(length > 0 ? (size_t)length : 0, '\0');
    if (length > 0) SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)item.data());
    items.push_back(item.c_str());
  }
  return items;
}

// A choice's number: digits only, from 1 to `count`; -1 for anything else.
int ChoiceNumber(const std::string& answer, size_t count) {
  if (answer.empty() || answer.size() > 4 || answer.find_first_not_of("0123456789") != std::string::npos) return -1;
  int n = std::stoi(answer);
  return n >= 1 && (size_t)n <= count ? n - 1 : -1;
}

}  // namespace

bool ConsoleDriver::AskField(const DialogField& f) {
  HWND control = f.controls.front();
  user::WindowView v;
  user::GetWindowView(control, v);
  if (f.label) {
    // Not twice in a row: a progress line may have shown it just now, when
    // the field was not yet one (a list still empty).
    user::WindowView l;
    user::GetWindowView(f.label, l);
    std::string label = LowerClass(f.label) == "static" ? ShownText(l) : AnsiToUtf8(OneLine(WithoutPrefixes(l.text)));
    if (label != lastLine_) Print(label);
  }
  std::string prompt, keep;  // keep: what Enter keeps, as it would be typed
  std::string please;        // what a wrong answer is told
  size_t count = 0;
  int current = -1;
  bool checked = false;
  if (f.kind == DialogField::kText) {
    // A password field shows what a window shows of it.
    std::string text = v.style & ES_PASSWORD ? std::string(v.text.size(), '*') : AnsiToUtf8(v.text);
    if (!text.empty()) Print(text);
    prompt = text.empty() ? "Text (Enter leaves it empty)? " : "New text (Enter keeps it)? ";
    if (!(v.style & ES_PASSWORD)) keep = text;
    please = "Please type only characters of code page 1252, or Enter to keep the text.";
  } else if (f.kind == DialogField::kChoice) {
    std::vector<std::string> choices;
    if (LowerClass(control) == "listbox") {
      for (const std::string& item : ListItems(control)) choices.push_back(AnsiToUtf8(OneLine(item)));
      LRESULT sel = SendMessage(control, LB_GETCURSEL, 0, 0);
      if (sel != LB_ERR && sel >= 0 && (size_t)sel < choices.size()) current = (int)sel;
    } else {
      for (HWND radio : f.controls) {
        user::WindowView r;
        user::GetWindowView(radio, r);
        if (current < 0 && IsChecked(radio)) current = (int)choices.size();
        choices.push_back(AnsiToUtf8(OneLine(WithoutPrefixes(r.text))));
      }
    }
    count = choices.size();
    for (size_t i = 0; i < count; ++i) Print("  " + std::to_string(i + 1) + ". " + choices[i]);
    if (current >= 0) keep = std::to_string(current + 1);
    prompt = "Number (Enter: " + (current >= 0 ? keep : "none") + ")? ";
    please = "Please answer a number from 1 to " + std::to_string(count) +
             (current >= 0 ? ", or Enter for " + keep + "." : ", or Enter to choose none.");
  } else {
    checked = IsChecked(control);
    keep = checked ? "y" : "n";
    prompt = AnsiToUtf8(OneLine(WithoutPrefixes(v.text))) + " (y/n, Enter: " + keep + ")? ";
    please = "Please answer y or n, or Enter for " + keep + ".";
  }

  for (;;) {
    Write(prompt);
    std::string line;
    if (!ReadAnswer(line)) {
      // The host asked the program to close; or nobody answers any more,
      // and the field keeps what it holds.
      Write(closeAsked_ ? "Close" : keep);
      std::fputc('\n', out_);
      std::fflush(out_);
      return !closeAsked_;
    }
    std::string answer = console::Answered(line);
    if (answer.empty()) return true;
    if (f.kind == DialogField::kText) {
      std::string ansi;
      if (Utf8ToAnsi(answer, ansi)) {
        // Typed over the whole text, as a person selects it and types: the
        // field takes what its limit lets in and tells its dialog.
        PostMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        for (char c : ansi)
          if ((unsigned char)c >= 0x20 && c != 0x7F) PostMessage(control, WM_CHAR, (WPARAM)(BYTE)c, 1);
        return true;
      }
    } else if (f.kind == DialogField::kChoice) {
      int chosen = ChoiceNumber(answer, count);
      if (chosen >= 0) {
        if (chosen == current) return true;
        if (LowerClass(control) == "listbox") {
          // As a click on the item: it is selected, and a list that
          // notifies tells its dialog.
          PostMessage(control, LB_SETCURSEL, (WPARAM)chosen, 0);
          if (v.style & LBS_NOTIFY)
            PostMessage(GetParent(control), WM_COMMAND, v.id, MAKELPARAM(control, LBN_SELCHANGE));
        } else {
          Click(f.controls[(size_t)chosen]);
        }
        return true;
      }
    } else {
      std::string a = AnsiLowerText(answer);
      if (a == "y" || a == "yes" || a == "n" || a == "no") {
        if ((a[0] == 'y') != checked) Click(control);
        return true;
      }
    }
    Print(please);
  }
}

}  // namespace w16
