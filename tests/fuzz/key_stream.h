// Arbitrary bytes read as a user's session: how the program starts, the keys struck, and when
// the printer refuses. Both the fuzzer and the regression tests run sessions through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

// From this key on, the printer refuses offer n (counted from here) when bit n % 8 of the
// pattern is set; pattern 0 takes everything.
struct RefusalChange {
  std::size_t key_index;
  std::uint8_t pattern;
};

struct KeyStream {
  char port_code = '0';         // the settings block's port code, '0'..'5'
  char printer_type = 'D';      // the settings block's printer kind
  std::uint8_t video_mode = 3;  // the adapter's mode when the program starts
  bool program_files = true;    // RIBBONET.EXE and RIBBONET.PRN lie in the working folder
  std::vector<platform::Keystroke> keys;
  std::vector<RefusalChange> refusals;  // in key order
};

// Byte 0 chooses the start (port code, printer kind, video mode, the program's files present
// or not; the fuzzer acts on the last). After it:
//   0x00 s   the extended key with scan code s (0x00 0x00 is the key that gives code 0)
//   0xFF p   from here the printer refuses by pattern p; 0xFF 0xFF is the plain key 255
//   b        the plain key b
KeyStream decode_key_stream(const std::uint8_t* data, std::size_t size);

// The stream as a reader would write it down: "start 3 L mode 7 | a b F4 ESC refuse:0x0f ...";
// " no files" after the mode when the working folder holds neither file.
std::string describe(const KeyStream& stream);

struct SessionOutcome {
  std::string broken;  // the first rule broken (with the key after which it was seen), or a
                       // way out other than code 0 with a blank screen
  bool ended = false;  // the program ended its process
  int exit_code = -1;
  std::size_t keys_used = 0;  // keys handed to the program
  long bytes_offered = 0;     // bytes offered to the ports
};

// Runs the whole program single-threaded on a scripted machine. Keys are handed over one at a
// time as the program asks for them; while the manual prints, a key arrives every 256 bytes
// offered, as if the user were typing meanwhile. The rules between keys, and the typing screen
// against the state, are checked after the start and after every key of the typing screen.
SessionOutcome run_key_stream(const KeyStream& stream);
