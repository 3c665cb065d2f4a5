#pragma once

// The program: single-instance check, start-up, message loop. Returns the exit code.
int RunApplication(int& argc, char** argv);
