#pragma once

namespace frame {
// Runs the program: start-up, main window, event loop, shutdown. Returns the exit code.
int programmStarten(int argc, char** argv);
}
