// The printer model: the sheets an impact printer makes of a byte stream, with every strike kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace paper {

inline constexpr int SHEET_LINES = 66;   // a sheet of continuous form
inline constexpr int PAGE_COLUMNS = 80;  // the width of the page as drawn; a line may run past it

// Every byte struck at one column of a line, the first strike first. The first few are held in
// place, as a column is seldom struck more than twice; any more go on the heap.
class Strikes {
 public:
  Strikes() = default;
  Strikes(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) push_back(byte);
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::uint8_t operator[](std::size_t i) const {
    return i < IN_PLACE ? in_place_[i] : more_[i - IN_PLACE];
  }
  std::uint8_t back() const { return (*this)[count_ - 1]; }
  void push_back(std::uint8_t byte) {
    if (count_ < IN_PLACE)
      in_place_[count_] = byte;
    else
      more_.push_back(byte);
    ++count_;
  }
  friend bool operator==(const Strikes& a, const Strikes& b) {
    if (a.count_ != b.count_) return false;
    for (std::size_t i = 0; i < a.count_; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

 private:
  static constexpr std::size_t IN_PLACE = 4;
  std::uint32_t count_ = 0;
  std::array<std::uint8_t, IN_PLACE> in_place_{};
  std::vector<std::uint8_t> more_;
};

// One printed line: cell c holds the strikes at column c (0-based); it is only as long as the
// rightmost strike needs.
struct PaperLine {
  std::vector<Strikes> cells;
};

struct Sheet {
  PaperLine lines[SHEET_LINES];
  bool inked = false;     // something was struck on it
  bool fed_past = false;  // the paper moved on to the next sheet
};

// The columns the longest line of the sheet needs (0 for a blank sheet).
int widest_line(const Sheet& sheet);

// A control byte the printer does not act on, kept out of the sheet.
struct StrayControl {
  std::size_t offset;  // its place in the stream, 0 for the first byte
  std::uint8_t byte;
};

struct HeadPosition {
  int sheet;   // 0-based
  int line;    // 0..SHEET_LINES-1
  int column;  // 0-based, never below 0
};

class PaperModel {
 public:
  void feed(std::uint8_t byte);
  void feed(std::string_view bytes);

  // Sheets that carry ink or that the paper was fed past: blank paper the head merely stands
  // on at the end of the stream is not a sheet yet.
  int sheet_count() const;
  // Any sheet up to the one the head stands on; a sheet not reached yet reads as blank.
  const Sheet& sheet(int index) const;
  HeadPosition head() const { return head_; }
  std::size_t bytes_fed() const { return offset_; }
  // The control bytes left out, listed unless keep_stray_list(false) was called; always counted.
  const std::vector<StrayControl>& stray_controls() const { return stray_; }
  std::size_t stray_count() const { return stray_count_; }
  void keep_stray_list(bool keep) { keep_strays_ = keep; }
  // Lets go of the sheets the head has left (they read as blank afterwards), so a model fed
  // for a long session holds only the sheet being printed.
  void forget_finished_sheets();

 private:
  Sheet& head_sheet();
  void line_feed();
  void strike(std::uint8_t byte);

  std::vector<Sheet> sheets_;  // from sheet number first_ on
  int first_ = 0;              // the sheets before this one are forgotten
  std::vector<Sheet> spare_;   // forgotten sheets, wiped, for the sheets to come
  HeadPosition head_{0, 0, 0};
  std::size_t offset_ = 0;
  std::vector<StrayControl> stray_;
  std::size_t stray_count_ = 0;
  bool keep_strays_ = true;
};

}  // namespace paper
