// The port code ('0'..'5') and the port it selects.
#pragma once

namespace ribbonet {

void apply_port_code(int code);

}  // namespace ribbonet
