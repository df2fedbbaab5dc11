// How the paper moves under the head, and what each byte leaves on it.
#include "paper/paper_model.h"

#include <algorithm>

#include "platform/scan_codes.h"

namespace paper {

namespace {
using ascii::BACKSPACE, ascii::LINE_FEED, ascii::FORM_FEED, ascii::CARRIAGE_RETURN;
constexpr std::uint8_t BLANK = ascii::SPACE;
const Sheet blank_sheet{};
constexpr std::size_t MAX_SPARE_SHEETS = 2;
}  // namespace

Sheet& PaperModel::head_sheet() {
  while (first_ + static_cast<int>(sheets_.size()) <= head_.sheet) {
    if (spare_.empty()) {
      sheets_.emplace_back();
      continue;
    }
    sheets_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  return sheets_[head_.sheet - first_];
}

void PaperModel::line_feed() {
  if (++head_.line < SHEET_LINES) return;
  // A continuous form: the line after the last one is the first of the next sheet.
  head_sheet().fed_past = true;
  ++head_.sheet;
  head_.line = 0;
}

void PaperModel::strike(std::uint8_t byte) {
  Sheet& sheet = head_sheet();
  std::vector<Strikes>& cells = sheet.lines[head_.line].cells;
  if (static_cast<int>(cells.size()) <= head_.column) {
    // Most lines are struck up to the page's width, grown to it in one step.
    if (cells.capacity() == 0) cells.reserve(PAGE_COLUMNS);
    cells.resize(head_.column + 1);
  }
  cells[head_.column].push_back(byte);
  sheet.inked = true;
}

void PaperModel::feed(std::uint8_t byte) {
  switch (byte) {
    case CARRIAGE_RETURN:
      head_.column = 0;
      break;
    case LINE_FEED:
      line_feed();
      break;
    case BACKSPACE:
      if (head_.column > 0) --head_.column;
      break;
    case FORM_FEED:
      head_sheet().fed_past = true;
      ++head_.sheet;
      head_.line = 0;
      head_.column = 0;
      break;
    default:
      if (byte < BLANK) {
        ++stray_count_;
        if (keep_strays_) stray_.push_back({offset_, byte});
        break;
      }
      if (byte != BLANK) strike(byte);
      ++head_.column;
      break;
  }
  ++offset_;
}

void PaperModel::feed(std::string_view bytes) {
  for (char c : bytes) feed(static_cast<std::uint8_t>(c));
}

int PaperModel::sheet_count() const {
  // Every forgotten sheet was fed past.
  int count = first_;
  for (int i = 0; i < static_cast<int>(sheets_.size()); ++i)
    if (sheets_[i].inked || sheets_[i].fed_past) count = first_ + i + 1;
  return count;
}

void PaperModel::forget_finished_sheets() {
  const int finished = std::min(head_.sheet - first_, static_cast<int>(sheets_.size()));
  if (finished <= 0) return;
  // A forgotten sheet is wiped and kept for a sheet to come, its lines' room with it.
  for (int i = 0; i < finished; ++i) {
    Sheet& sheet = sheets_[i];
    for (PaperLine& line : sheet.lines) line.cells.clear();
    sheet.inked = sheet.fed_past = false;
    if (spare_.size() < MAX_SPARE_SHEETS) spare_.push_back(std::move(sheet));
  }
  sheets_.erase(sheets_.begin(), sheets_.begin() + finished);
  first_ += finished;
}

const Sheet& PaperModel::sheet(int index) const {
  if (index < first_ || index >= first_ + static_cast<int>(sheets_.size())) return blank_sheet;
  return sheets_[index - first_];
}

int widest_line(const Sheet& sheet) {
  int widest = 0;
  for (const PaperLine& line : sheet.lines)
    widest = std::max(widest, static_cast<int>(line.cells.size()));
  return widest;
}

}  // namespace paper
