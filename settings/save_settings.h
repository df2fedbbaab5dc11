// Keeping the printer settings in the program's own file, for the next start.
#pragma once

inline constexpr const char* SETTINGS_FILE_NAME = "RIBBONET.EXE";

// Where byte `block_offset` of the settings block lies in the program's file; -1 if unknown.
long settings_file_offset(int block_offset);
void save_settings();
