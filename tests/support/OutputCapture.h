#pragma once

#include <string>

// Sends everything this process writes to standard output and standard error (its own lines,
// Qt's messages, the debug channel) into an anonymous file, until finish() restores both and
// returns what was written; without finish(), the end of the capture writes it out.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    std::string finish();

private:
    void restore();

    int file_ = -1;
    int savedOut_ = -1;
    int savedErr_ = -1;
};
