// The document is read a line at a time outside its streams; a stream's bytes pass as they
// come, watched only for the line that ends it.
#include "paper/pdf_compact.h"

#include <cairo.h>

#include <cstdio>
#include <string_view>

namespace paper {

namespace {
// The leading newline makes the keyword count only as a whole line, so "endstream" in the middle
// of a stream's bytes does not end it.
constexpr std::string_view STREAM_END = "\nendstream\n";
constexpr std::string_view GROUP_BEGIN = "/Group <<";
constexpr std::string_view GROUP_END = ">>";

// "12 0 obj": the object's number, else -1.
long object_number(std::string_view text) {
  // Only generation 0 is recognised. The suffix is six characters, and at most nine digits may
  // stand before it, so the number fits even a 32-bit long.
  if (!text.ends_with(" 0 obj")) return -1;
  text.remove_suffix(6);
  if (text.empty() || text.size() > 9) return -1;
  long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}
}  // namespace

// Asks the library loaded at run time, not the headers this was built with.
bool PdfCompactor::suits_drawing_library() {
  // Later versions write their objects compressed into streams already.
  return cairo_version() < CAIRO_VERSION_ENCODE(1, 17, 6);
}

// Text counts into written_ as it goes out, since written_ is the offset in the shortened file
// that the new object table is built from.
bool PdfCompactor::put(const std::string& text) {
  written_ += text.size();
  return sink_(closure_, reinterpret_cast<const unsigned char*>(text.data()),
               static_cast<unsigned int>(text.size()));
}

bool PdfCompactor::write(const unsigned char* data, unsigned int length) {
  const char* bytes = reinterpret_cast<const char*>(data);
  std::size_t at = 0;
  while (at < length) {
    if (state_ == State::Stream) {
      // Pass the stream through up to the end of its "endstream" line, if it is in view.
      std::size_t end = at;
      bool ended = false;
      while (end < length && !ended) {
        // A sliding window of the last 11 bytes, kept in a member so that an end line split
        // between two calls is still recognised.
        stream_tail_.push_back(bytes[end++]);
        if (stream_tail_.size() > STREAM_END.size()) stream_tail_.erase(0, 1);
        ended = stream_tail_ == STREAM_END;
      }
      written_ += end - at;
      if (!sink_(closure_, data + at, static_cast<unsigned int>(end - at))) return false;
      at = end;
      if (ended) {
        stream_tail_.clear();
        state_ = State::Text;
      }
      continue;
    }
    const char c = bytes[at++];
    pending_.push_back(c);
    // The line is handed over with its newline, which line() relies on when it takes one character
    // off.
    if (c == '\n' && !line(pending_)) return false;
    if (c == '\n') pending_.clear();
  }
  return true;
}

bool PdfCompactor::line(std::string& text) {
  std::string_view body(text);
  body.remove_suffix(1);  // the newline
  std::size_t indent = 0;
  while (indent < body.size() && body[indent] == ' ') ++indent;
  body.remove_prefix(indent);
  switch (state_) {
    case State::Group:
      // The group closes at the indentation it opened with; a ">>" at another depth is dropped
      // with the rest.
      if (indent == 3 && body == GROUP_END) state_ = State::Text;
      return true;
    case State::ObjectTable:
      if (body != "trailer") return true;
      state_ = State::Text;
      return put_object_table() && put("trailer\n");
    case State::StartOffset:
      state_ = State::Text;
      // The old offset is replaced by the one put_object_table() noted, so the table has to come
      // before this line.
      return put(std::to_string(table_start_) + "\n");
    default:
      break;
  }
  if (indent == 3 && body == GROUP_BEGIN) {
    state_ = State::Group;
    return true;
  }
  if (body == "xref") {
    state_ = State::ObjectTable;
    return true;
  }
  if (body == "startxref") {
    state_ = State::StartOffset;
    return put("startxref\n");
  }
  const long number = object_number(body);
  // Noted before the line is put, so written_ is still the offset of its first character.
  if (number >= 0) {
    if (starts_.size() <= static_cast<std::size_t>(number)) starts_.resize(number + 1, 0);
    starts_[number] = written_;
  }
  if (body == "stream") state_ = State::Stream;
  return put(std::string(body) + "\n");
}

bool PdfCompactor::put_object_table() {
  table_start_ = written_;
  table_written_ = true;
  // The count includes entry 0: objects 1 to 12 make starts_ 13 long and give "0 13".
  std::string table = "xref\n0 " + std::to_string(starts_.empty() ? 1 : starts_.size()) + "\n";
  table += "0000000000 65535 f \n";
  char entry[32];
  for (std::size_t number = 1; number < starts_.size(); ++number) {
    if (starts_[number] == 0)
      std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
    else
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", starts_[number]);
    table += entry;
  }
  return put(table);
}

// A last line without a newline goes out as it is, indentation included. A document that stops
// inside a stream, a group or the old table gives false.
bool PdfCompactor::finish() {
  if (!pending_.empty() && !put(pending_)) return false;
  pending_.clear();
  return table_written_ && state_ == State::Text;
}

}  // namespace paper
