// Keeping the printer settings in the program's own file, for the next start.
#pragma once

namespace ribbonet {

// Where byte `block_offset` of the settings block lies in the program's file; -1 if unknown.
long settings_file_offset(int block_offset);
void save_settings();

}  // namespace ribbonet
