#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace sim {

// Bytes as a JSON string body: printable ASCII stays, '"' and '\' are escaped, every other byte
// becomes \u00xx, so that decoding the text as Latin-1 gives the exact bytes back.
std::string JsonEscape(std::string_view bytes);
std::string HexText(std::string_view bytes);

// One JSON object per line, flushed per line, to a file or standard output:
//   {"dir":"ready","local":"0.0.0.0:27374","appliances":3}
//   {"dir":"recv","peer":"10.77.0.2:40000","dst":"255.255.255.255:27374","len":19,"hex":"...",
//    "text":"..."}
//   {"dir":"send"|"drop","peer":"255.255.255.255:27374","len":...,"hex":...,"text":...}
//   {"dir":"send-error","peer":...,"len":...,"hex":...,"text":...,"errno":101,"error":"..."}
//   {"dir":"stop"}
class DatagramLog {
public:
    explicit DatagramLog(const std::string& path);  // empty: standard output
    ~DatagramLog();
    DatagramLog(const DatagramLog&) = delete;
    DatagramLog& operator=(const DatagramLog&) = delete;

    void Ready(const std::string& local, std::size_t appliances);
    void Received(const std::string& peer, const std::string& destination, std::string_view bytes);
    // "send" or "drop".
    void Datagram(std::string_view dir, const std::string& peer, std::string_view bytes);
    void SendError(const std::string& peer, std::string_view bytes, int error);
    void Stop();

private:
    static std::string DatagramFields(std::string_view dir, const std::string& peer,
                                      std::string_view bytes, const std::string& destination = "");
    void WriteLine(const std::string& json);

    std::FILE* file_;
    bool owned_;
};

}  // namespace sim
