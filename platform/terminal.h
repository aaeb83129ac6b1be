#pragma once

namespace platform {

// Whether standard output is a terminal that shows ANSI colour sequences. On Windows
// that is a console that takes virtual-terminal sequences, which this turns on for it;
// an older console, a file or a pipe gets no colours.
bool StandardOutputIsTerminal();

}  // namespace platform
