// Making the PDF the drawing library writes smaller on its way out: the indentation of its
// dictionaries and the transparency group it gives every page (these pages use no
// transparency) are left out, and the table of where each object starts is made anew for the
// shorter file. Page contents, fonts and every other stream pass unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace paper {

class PdfCompactor {
 public:
  using Sink = bool (*)(void* closure, const unsigned char* data, unsigned int length);
  PdfCompactor(Sink sink, void* closure) : sink_(sink), closure_(closure) {}

  // Takes the next bytes of the document; false when the sink did not take them.
  bool write(const unsigned char* data, unsigned int length);
  // After the last bytes: false when the document did not end as expected or the sink failed.
  bool finish();

  // Whether documents from the drawing library in use have the layout this relies on (a table
  // of objects at the end, not one compressed into a stream).
  static bool suits_drawing_library();

 private:
  bool line(std::string& text);
  bool put(const std::string& text);
  bool put_object_table();

  enum class State { Text, Stream, ObjectTable, Group, StartOffset };
  Sink sink_;
  void* closure_;
  State state_ = State::Text;
  std::string pending_;              // a line not yet ended
  std::string stream_tail_;          // the last bytes of a stream, for its end to be seen
  std::size_t written_ = 0;          // bytes handed to the sink so far
  std::vector<std::size_t> starts_;  // where object N starts (0 for none)
  std::size_t table_start_ = 0;
  bool table_written_ = false;
};

}  // namespace paper
