/*
 * Writes the simulator's events as one JSON object per line to a file or standard output, flushing
 * each line. Every public event method builds its object text and hands it to WriteLine. The
 * datagram events share DatagramFields for their dir, peer, optional dst, len, hex and text
 * members. The FILE is closed by the destructor only when the constructor opened it.
 */
#include "DatagramLog.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "base/AsciiText.h"

namespace sim {
namespace {}  // namespace

std::string JsonEscape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\u00";
            base::AppendHexByte(out, byte, base::kLowerHexDigits);
        }
    }
    return out;
}

std::string HexText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        base::AppendHexByte(out, static_cast<unsigned char>(c), base::kLowerHexDigits);
    }
    return out;
}

DatagramLog::DatagramLog(const std::string& path)
    : file_(path.empty() ? stdout : std::fopen(path.c_str(), "w")), owned_(!path.empty()) {
    // Only a failed fopen can get here; the message carries the errno text.
    if (file_ == nullptr) {
        throw std::runtime_error("cannot write log file " + path + ": " + std::strerror(errno));
    }
}

DatagramLog::~DatagramLog() {
    if (owned_) {
        std::fclose(file_);
    }
}

void DatagramLog::Ready(const std::string& local, std::size_t appliances) {
    WriteLine(R"({"dir":"ready","local":")" + JsonEscape(local) + R"(","appliances":)" +
              std::to_string(appliances) + "}");
}

void DatagramLog::Received(const std::string& peer, const std::string& destination,
                           std::string_view bytes) {
    WriteLine(DatagramFields("recv", peer, bytes, destination) + "}");
}

void DatagramLog::Datagram(std::string_view dir, const std::string& peer, std::string_view bytes) {
    WriteLine(DatagramFields(dir, peer, bytes) + "}");
}

void DatagramLog::SendError(const std::string& peer, std::string_view bytes, int error) {
    WriteLine(DatagramFields("send-error", peer, bytes) + R"(,"errno":)" + std::to_string(error) +
              R"(,"error":")" + JsonEscape(std::strerror(error)) + "\"}");
}

void DatagramLog::Stop() {
    WriteLine(R"({"dir":"stop"})");
}

std::string DatagramLog::DatagramFields(std::string_view dir, const std::string& peer,
                                        std::string_view bytes, const std::string& destination) {
    // The string opens with a quote that closes the peer value, so "dst" appears only when a
    // destination is given.
    const std::string dst = destination.empty() ? "" : R"(","dst":")" + JsonEscape(destination);
    // The object is left open after the text member so that callers can append members and the
    // closing brace.
    return R"({"dir":")" + std::string(dir) + R"(","peer":")" + JsonEscape(peer) + dst +
           R"(","len":)" + std::to_string(bytes.size()) + R"(,"hex":")" + HexText(bytes) +
           R"(","text":")" + JsonEscape(bytes) + "\"";
}

void DatagramLog::WriteLine(const std::string& json) {
    std::fputs(json.c_str(), file_);
    std::fputc('\n', file_);
    // The flush puts each line in the file before the call returns, so a reader following the log
    // sees every event as it happens.
    std::fflush(file_);
}

}  // namespace sim
